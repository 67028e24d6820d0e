/*
 * Runs the arrows-over panel in two independent halves: one pair of methods takes away and gives
 * back the in-level controls, the other opens and closes the panel. Callers combine them, as a gem
 * spend does with TweenarrowsOverOff followed by ArrowsRecieved. The leaving buttons raise the
 * flag kept by the game-over manager, so that manager must exist when they are pressed.
 */
#include "game/screens/ArrowsOverGUIManager.h"

#include "game/screens/GameOverGUIManager.h"
#include "kit/controls/TouchButton.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Widget.h"

namespace game {

using namespace engine;

Ref<ArrowsOverGUIManager> ArrowsOverGUIManager::Instance;

void ArrowsOverGUIManager::Reflect(TypeBuilder<ArrowsOverGUIManager>& t) {
    t.Field("RetryBtnObj", &ArrowsOverGUIManager::RetryBtnObj)
        .Field("RigComponents", &ArrowsOverGUIManager::RigComponents)
        .Method("ArrowsOverd", &ArrowsOverGUIManager::ArrowsOverd)
        .Method("TweenArrowsOverOn", &ArrowsOverGUIManager::TweenArrowsOverOn)
        .Method("TweenarrowsOverOff", &ArrowsOverGUIManager::TweenarrowsOverOff)
        .Method("ArrowsRecieved", &ArrowsOverGUIManager::ArrowsRecieved)
        .Method("RetryButtonAction", &ArrowsOverGUIManager::RetryButtonAction)
        .Method("ReturnToLobbyButtonAction", &ArrowsOverGUIManager::ReturnToLobbyButtonAction);
}

void ArrowsOverGUIManager::OnCreate() {
    Instance = this;
}

void ArrowsOverGUIManager::OnRemove() {
    // Only the registered manager clears the reference; one that has been replaced leaves its
    // successor's entry alone.
    if (Instance == this) Instance.Reset();
}

void ArrowsOverGUIManager::CollectControls() {
    RigComponents = panels::CollectRigButtons();
}

void ArrowsOverGUIManager::ArrowsOverd() {
    panels::SetButtonsEnabled(RigComponents, false);
    panels::SetObjectsActive(ObjectsToHide, false);
}

void ArrowsOverGUIManager::TweenArrowsOverOn() {
    OpenPanel();
}

void ArrowsOverGUIManager::TweenarrowsOverOff() {
    panels::PanelWidget(*this).alpha = 0;
    Object().SetActive(false);
}

// Earlier states are not remembered: every collected button ends up enabled, including one that
// was already disabled before ArrowsOverd.
void ArrowsOverGUIManager::ArrowsRecieved() {
    panels::SetButtonsEnabled(RigComponents, true);
    panels::SetObjectsActive(ObjectsToHide, true);
}

void ArrowsOverGUIManager::RetryButtonAction() {
    // Raised before the fade begins, so a pending game-over sequence already finds it set while
    // the panel fades.
    GameOverGUIManager::Instance->returningToLobby = true;
    FadeOutAndLeave(panels::ActiveSceneName());
}

void ArrowsOverGUIManager::ReturnToLobbyButtonAction() {
    GameOverGUIManager::Instance->returningToLobby = true;
    FadeOutAndLeave("Menu");
}

}  // namespace game
