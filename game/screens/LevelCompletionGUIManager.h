#pragma once
// LevelCompletionGUIManager: the level-completed panel. The level-completed sequence, 2 s of
// real time after the last target broke, stops time, calls LevelCompleted (hides the in-level
// controls, the whole touch rig among them, and shows the celebration effect) and then
// TweenLevelCompletedGUI (opens the panel). Its one button goes back to the level select.
//
// The manager sits on the panel's scene object, which carries the panel's widget and alpha
// tween. The object is authored active so the creation step runs; the first-frame step hides it.

#include "game/screens/PanelControls.h"
#include "platform/engine/core/Component.h"

namespace game {

class FPSPlayer;

class LevelCompletionGUIManager : public engine::Component {
    ENGINE_COMPONENT(LevelCompletionGUIManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<LevelCompletionGUIManager>& t);

    /// The level's level-completed manager; set in the creation step.
    static engine::Ref<LevelCompletionGUIManager> Instance;

    /// Taken at the first-frame step from the main camera's camera controller.
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    /// The effect shown with the panel (authored; a particle effect).
    engine::Ref<engine::SceneObject> LightingParticleObj;
    /// The panel's button (authored; no behaviour reads it).
    engine::Ref<engine::SceneObject> LobbyBtnObj;
    /// Deactivated while the panel is up (authored); the first-frame step appends the active
    /// rig's own scene object.
    HiddenObjects ObjectsToHide;

    void OnCreate() override;
    void OnFirstFrame() override;
    /// The back key while the panel is up (taken, no action).
    void OnFrame() override;
    void OnRemove() override;

    /// Deactivates every object of ObjectsToHide, activates LightingParticleObj.
    void LevelCompleted();
    /// Activates the panel and fades it in.
    void TweenLevelCompletedGUI();
    /// Fades the panel out, loads "Menu", deactivates LightingParticleObj.
    void ReturnToLobbyButtonAction();

private:
    panels::BackKey backKey_;
};

}  // namespace game
