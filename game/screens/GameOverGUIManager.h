#pragma once
// GameOverGUIManager: the game-over panel, shown when the girl was hit. The hit hides the
// in-level controls at once (GirlDied, from the girl's Kill); the game-over sequence opens the
// panel 4 s of real time later with time stopped (TweenGameOver), unless a leaving button was
// pressed first: `returningToLobby` is the level's leaving flag, set by the retry and return
// buttons of this panel and of the arrows-over panel.
//
// The hit also shows the girl-hit message at once (`GirlHitMessage`, an object of the level's
// screens outside the panel, authored inactive); it gives way to the panel when that opens.
//
// What it shares with the other panel managers is PanelManager's.

#include "game/screens/PanelManager.h"

namespace game {

class GameOverGUIManager : public PanelManager {
    ENGINE_COMPONENT(GameOverGUIManager, PanelManager)
public:
    static void Reflect(engine::TypeBuilder<GameOverGUIManager>& t);

    /// The level's game-over manager; set in the creation step.
    static engine::Ref<GameOverGUIManager> Instance;

    /// The panel's retry button (authored; no behaviour reads it).
    engine::Ref<engine::SceneObject> RetryBtnObj;
    /// The active rig's touch buttons, collected at the first-frame step.
    RigButtons RigComponents;
    /// Set by a leaving button; a pending game-over sequence then does nothing.
    bool returningToLobby = false;
    /// Says at once that the girl was hit (authored; may be empty).
    engine::Ref<engine::SceneObject> GirlHitMessage;

    void OnCreate() override;
    void OnRemove() override;

    /// Disables every rig button, deactivates every object of ObjectsToHide, shows the
    /// girl-hit message.
    void GirlDied();
    /// Hides the girl-hit message, activates the panel and fades it in.
    void TweenGameOver();
    /// Sets returningToLobby, fades the panel out, reloads the level.
    void RetryButtonAction();
    /// Sets returningToLobby, fades the panel out, loads "Menu".
    void ReturnToLobbyButtonAction();

protected:
    void CollectControls() override;
};

}  // namespace game
