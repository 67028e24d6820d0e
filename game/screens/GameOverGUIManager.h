#pragma once
// GameOverGUIManager: the game-over panel, shown when the girl was hit. The hit hides the
// in-level controls at once (GirlDied, from the girl's Kill); the game-over sequence opens the
// panel 4 s of real time later with time stopped (TweenGameOver), unless a leaving button was
// pressed first: `returningToLobby` is the level's leaving flag, set by the retry and return
// buttons of this panel and of the arrows-over panel.
//
// The manager sits on the panel's scene object, which carries the panel's widget and alpha
// tween. The object is authored active so the creation step runs; the first-frame step hides it.

#include "game/screens/PanelControls.h"
#include "platform/engine/core/Component.h"

namespace game {

class FPSPlayer;

class GameOverGUIManager : public engine::Component {
    ENGINE_COMPONENT(GameOverGUIManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<GameOverGUIManager>& t);

    /// The level's game-over manager; set in the creation step.
    static engine::Ref<GameOverGUIManager> Instance;

    /// Taken at the first-frame step from the main camera's camera controller.
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    /// The panel's buttons (authored; no behaviour reads them).
    engine::Ref<engine::SceneObject> LobbyBtnObj;
    engine::Ref<engine::SceneObject> RetryBtnObj;
    /// Deactivated while the panel is up (authored).
    HiddenObjects ObjectsToHide;
    /// The active rig's touch buttons, collected at the first-frame step.
    RigButtons RigComponents;
    /// Set by a leaving button; a pending game-over sequence then does nothing.
    bool returningToLobby = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    /// The back key while the panel is up (taken, no action).
    void OnFrame() override;
    void OnRemove() override;

    /// Disables every rig button, deactivates every object of ObjectsToHide.
    void GirlDied();
    /// Activates the panel and fades it in.
    void TweenGameOver();
    /// Sets returningToLobby, fades the panel out, reloads the level.
    void RetryButtonAction();
    /// Sets returningToLobby, fades the panel out, loads "Menu".
    void ReturnToLobbyButtonAction();

private:
    panels::BackKey backKey_;
};

}  // namespace game
