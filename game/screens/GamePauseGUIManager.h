#pragma once
// GamePauseGUIManager: the pause panel. The player's pause input calls TweenGamePauseGui (then
// stops time itself); the panel shows at once at full alpha, without a tween. Resume restores
// the controls and the time scale saved by the player (a pause taken in bullet time resumes at
// the bullet-time scale); retry and return leave the level through the player's RestartMap.
// The back key acts as the resume button while the panel is up.
//
// The manager sits on the panel's scene object, which carries the panel's widget. The object
// is authored active so the creation step runs; the first-frame step hides it.

#include "game/screens/PanelControls.h"
#include "platform/engine/core/Component.h"

namespace engine {
class Widget;
}

namespace game {

class FPSPlayer;

class GamePauseGUIManager : public engine::Component {
    ENGINE_COMPONENT(GamePauseGUIManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<GamePauseGUIManager>& t);

    /// The level's pause manager; set in the creation step.
    static engine::Ref<GamePauseGUIManager> Instance;

    /// Taken at the first-frame step from the main camera's camera controller.
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    /// The panel's buttons (authored; no behaviour reads them).
    engine::Ref<engine::SceneObject> LobbyBtnObj;
    engine::Ref<engine::SceneObject> RetryBtnObj;
    engine::Ref<engine::SceneObject> ResumeBtnObj;
    /// Deactivated while the panel is up (authored).
    HiddenObjects ObjectsToHide;
    /// The active rig's touch buttons, collected at the first-frame step.
    RigButtons RigComponents;

    void OnCreate() override;
    void OnFirstFrame() override;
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

private:
    panels::BackKey backKey_;
};

}  // namespace game
