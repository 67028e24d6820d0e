#pragma once
// ArrowsOverGUIManager: the arrows-over panel, opened by CheckStats when the bow is empty while
// targets remain. A gem spend closes it again (TweenarrowsOverOff, then ArrowsRecieved gives the
// controls back); its retry and return buttons set the game-over manager's leaving flag and
// leave the level.
//
// The manager sits on the panel's scene object, which carries the panel's widget and alpha
// tween. The object is authored active so the creation step runs; the first-frame step hides it.

#include "game/screens/PanelControls.h"
#include "platform/engine/core/Component.h"

namespace game {

class FPSPlayer;

class ArrowsOverGUIManager : public engine::Component {
    ENGINE_COMPONENT(ArrowsOverGUIManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ArrowsOverGUIManager>& t);

    /// The level's arrows-over manager; set in the creation step.
    static engine::Ref<ArrowsOverGUIManager> Instance;

    /// Taken at the first-frame step from the main camera's camera controller.
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    /// The panel's buttons (authored; no behaviour reads them).
    engine::Ref<engine::SceneObject> LobbyBtnObj;
    engine::Ref<engine::SceneObject> RetryBtnObj;
    /// Deactivated while the panel is up (authored).
    HiddenObjects ObjectsToHide;
    /// The active rig's touch buttons, collected at the first-frame step.
    RigButtons RigComponents;

    void OnCreate() override;
    void OnFirstFrame() override;
    /// The back key while the panel is up (taken, no action).
    void OnFrame() override;
    void OnRemove() override;

    /// Disables every rig button, deactivates every object of ObjectsToHide.
    void ArrowsOverd();
    /// Activates the panel and fades it in.
    void TweenArrowsOverOn();
    /// Alpha 0 at once, hides the panel.
    void TweenarrowsOverOff();
    /// Enables every rig button, activates every object of ObjectsToHide.
    void ArrowsRecieved();
    /// Sets the game-over manager's returningToLobby, fades out, reloads the level.
    void RetryButtonAction();
    /// Sets the game-over manager's returningToLobby, fades out, loads "Menu".
    void ReturnToLobbyButtonAction();

private:
    panels::BackKey backKey_;
};

}  // namespace game
