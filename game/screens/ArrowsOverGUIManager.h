#pragma once
// ArrowsOverGUIManager: the arrows-over panel, opened by CheckStats when the bow is empty while
// targets remain. A gem spend closes it again (TweenarrowsOverOff, then ArrowsRecieved gives the
// controls back); its retry and return buttons set the game-over manager's leaving flag and
// leave the level.
//
// What it shares with the other panel managers is PanelManager's.

#include "game/screens/PanelManager.h"

namespace game {

class ArrowsOverGUIManager : public PanelManager {
    ENGINE_COMPONENT(ArrowsOverGUIManager, PanelManager)
public:
    static void Reflect(engine::TypeBuilder<ArrowsOverGUIManager>& t);

    /// The level's arrows-over manager; set in the creation step.
    static engine::Ref<ArrowsOverGUIManager> Instance;

    /// The panel's retry button (authored; no behaviour reads it).
    engine::Ref<engine::SceneObject> RetryBtnObj;
    /// The active rig's touch buttons, collected at the first-frame step.
    RigButtons RigComponents;

    void OnCreate() override;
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

protected:
    void CollectControls() override;
};

}  // namespace game
