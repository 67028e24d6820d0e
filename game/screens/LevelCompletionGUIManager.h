#pragma once
// LevelCompletionGUIManager: the level-completed panel. The level-completed sequence, 2 s of
// real time after the last target broke, stops time, calls LevelCompleted (hides the in-level
// controls, the whole touch rig among them, and shows the celebration effect) and then
// TweenLevelCompletedGUI (opens the panel). Its buttons go back to the level select and, where a
// next level exists, on to that level; without one the return button takes the middle of the
// row alone.
//
// What it shares with the other panel managers is PanelManager's.

#include <string>

#include "game/screens/PanelManager.h"

namespace game {

class LevelCompletionGUIManager : public PanelManager {
    ENGINE_COMPONENT(LevelCompletionGUIManager, PanelManager)
public:
    static void Reflect(engine::TypeBuilder<LevelCompletionGUIManager>& t);

    /// The level's level-completed manager; set in the creation step.
    static engine::Ref<LevelCompletionGUIManager> Instance;

    /// The effect shown with the panel (authored; a particle effect).
    engine::Ref<engine::SceneObject> LightingParticleObj;
    /// The panel's next-level button (authored; may be empty): shown when a next level exists.
    engine::Ref<engine::SceneObject> NextBtnObj;

    void OnCreate() override;
    void OnRemove() override;

    /// Deactivates every object of ObjectsToHide, activates LightingParticleObj.
    void LevelCompleted();
    /// Activates the panel and fades it in.
    void TweenLevelCompletedGUI();
    /// Fades the panel out, loads "Menu", deactivates LightingParticleObj.
    void ReturnToLobbyButtonAction();
    /// Fades the panel out, loads the next level, deactivates LightingParticleObj; nothing on
    /// the last level.
    void NextLevelButtonAction();

    /// The level after this one in menu order; empty on the last level and in practice.
    static std::string NextLevel();

protected:
    /// Appends the active rig's own scene object to ObjectsToHide.
    void CollectControls() override;
};

}  // namespace game
