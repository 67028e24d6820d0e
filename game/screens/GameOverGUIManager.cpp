/*
 * Splits the game over into two stages: GirlDied takes the controls away and shows the message,
 * and TweenGameOver later swaps the message for the panel. No method here gives the controls back,
 * since both buttons leave the level. The leaving flag is only stored here; the sequence that
 * opens the panel has to check it, as TweenGameOver itself does not.
 */
#include "game/screens/GameOverGUIManager.h"

#include "kit/controls/TouchButton.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

using namespace engine;

Ref<GameOverGUIManager> GameOverGUIManager::Instance;

void GameOverGUIManager::Reflect(TypeBuilder<GameOverGUIManager>& t) {
    t.Field("RetryBtnObj", &GameOverGUIManager::RetryBtnObj)
        .Field("RigComponents", &GameOverGUIManager::RigComponents)
        .Field("returningToLobby", &GameOverGUIManager::returningToLobby)
        .Field("GirlHitMessage", &GameOverGUIManager::GirlHitMessage)
        .Method("GirlDied", &GameOverGUIManager::GirlDied)
        .Method("TweenGameOver", &GameOverGUIManager::TweenGameOver)
        .Method("RetryButtonAction", &GameOverGUIManager::RetryButtonAction)
        .Method("ReturnToLobbyButtonAction", &GameOverGUIManager::ReturnToLobbyButtonAction);
}

void GameOverGUIManager::OnCreate() {
    Instance = this;
}

void GameOverGUIManager::OnRemove() {
    // A successor may have registered already, and its entry must stay.
    if (Instance == this) Instance.Reset();
}

void GameOverGUIManager::CollectControls() {
    RigComponents = panels::CollectRigButtons();
}

void GameOverGUIManager::GirlDied() {
    panels::SetButtonsEnabled(RigComponents, false);
    panels::SetObjectsActive(ObjectsToHide, false);
    // A level without a message still loses its controls here.
    if (SceneObject* message = GirlHitMessage.Get()) message->SetActive(true);
}

void GameOverGUIManager::TweenGameOver() {
    if (SceneObject* message = GirlHitMessage.Get()) message->SetActive(false);
    OpenPanel();
}

void GameOverGUIManager::RetryButtonAction() {
    // Set ahead of the fade, so a game-over sequence that falls due during it knows the level is
    // being left.
    returningToLobby = true;
    FadeOutAndLeave(panels::ActiveSceneName());
}

void GameOverGUIManager::ReturnToLobbyButtonAction() {
    returningToLobby = true;
    FadeOutAndLeave("Menu");
}

}  // namespace game
