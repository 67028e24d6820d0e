#pragma once
// GamePauseGUIManager: the pause panel. The player's pause input calls TweenGamePauseGui (then
// stops time itself); the panel shows at once at full alpha, without a tween. Resume restores
// the controls and the time scale saved by the player (a pause taken in bullet time resumes at
// the bullet-time scale); retry and return leave the level through the player's RestartMap.
// The back key acts as the resume button while the panel is up.
//
// What it shares with the other panel managers is PanelManager's; its panel has no alpha tween.

#include "game/screens/PanelManager.h"

namespace engine {
class Widget;
}

namespace game {

class GamePauseGUIManager : public PanelManager {
    ENGINE_COMPONENT(GamePauseGUIManager, PanelManager)
public:
    static void Reflect(engine::TypeBuilder<GamePauseGUIManager>& t);

    /// The level's pause manager; set in the creation step.
    static engine::Ref<GamePauseGUIManager> Instance;

    /// The panel's retry and resume buttons (authored; no behaviour reads them).
    engine::Ref<engine::SceneObject> RetryBtnObj;
    engine::Ref<engine::SceneObject> ResumeBtnObj;
    /// The active rig's touch buttons, collected at the first-frame step.
    RigButtons RigComponents;

    void OnCreate() override;
    /// The back key while the panel is up: resume.
    void OnFrame() override;
    void OnRemove() override;

    /// The panel's widget (its alpha shows or hides the whole panel; the level-completed
    /// sequence sets it to 0).
    engine::Widget& PanelWidget() const;

    /// Hides ObjectsToHide, disables the rig buttons, shows the panel at alpha 1.
    void TweenGamePauseGui();
    /// Restores ObjectsToHide and the rig buttons, alpha 0, clears the player's `paused`,
    /// restores the time scale to its `pauseTime`, hides the panel.
    void ResumeGame();
    /// Reloads the level, hides the panel.
    void RetryButtonAction();
    /// Loads "Menu", hides the panel.
    void ReturnToLobbyButtonAction();

protected:
    void CollectControls() override;
};

}  // namespace game
