#include "game/screens/GameOverGUIManager.h"

#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "kit/controls/TouchButton.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

using namespace engine;

Ref<GameOverGUIManager> GameOverGUIManager::Instance;

void GameOverGUIManager::Reflect(TypeBuilder<GameOverGUIManager>& t) {
    t.Field("FPSPlayerComponent", &GameOverGUIManager::FPSPlayerComponent)
        .Field("LobbyBtnObj", &GameOverGUIManager::LobbyBtnObj)
        .Field("RetryBtnObj", &GameOverGUIManager::RetryBtnObj)
        .Field("ObjectsToHide", &GameOverGUIManager::ObjectsToHide)
        .Field("RigComponents", &GameOverGUIManager::RigComponents)
        .Field("returningToLobby", &GameOverGUIManager::returningToLobby)
        .Method("GirlDied", &GameOverGUIManager::GirlDied)
        .Method("TweenGameOver", &GameOverGUIManager::TweenGameOver)
        .Method("RetryButtonAction", &GameOverGUIManager::RetryButtonAction)
        .Method("ReturnToLobbyButtonAction", &GameOverGUIManager::ReturnToLobbyButtonAction);
}

void GameOverGUIManager::OnCreate() {
    Instance = this;
}

void GameOverGUIManager::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
    RigComponents = panels::CollectRigButtons();
    Object().SetActive(false);
}

void GameOverGUIManager::OnFrame() {
    // The panel's buttons all leave the level: the back key is taken so it reaches nothing
    // behind the panel, and the player chooses with the buttons.
    backKey_.Pressed();
}

void GameOverGUIManager::OnRemove() {
    if (Instance == this) Instance.Reset();
}

void GameOverGUIManager::GirlDied() {
    panels::SetButtonsEnabled(RigComponents, false);
    panels::SetObjectsActive(ObjectsToHide, false);
}

void GameOverGUIManager::TweenGameOver() {
    panels::Open(*this, backKey_);
}

void GameOverGUIManager::RetryButtonAction() {
    returningToLobby = true;
    panels::FadeOut(*this);
    panels::StopButtons(*this);
    FPSPlayerComponent->RestartMap(panels::ActiveSceneName());
}

void GameOverGUIManager::ReturnToLobbyButtonAction() {
    returningToLobby = true;
    panels::FadeOut(*this);
    panels::StopButtons(*this);
    FPSPlayerComponent->RestartMap("Menu");
}

}  // namespace game
