#include "game/screens/ArrowsOverGUIManager.h"

#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/screens/GameOverGUIManager.h"
#include "kit/controls/TouchButton.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Widget.h"

namespace game {

using namespace engine;

Ref<ArrowsOverGUIManager> ArrowsOverGUIManager::Instance;

void ArrowsOverGUIManager::Reflect(TypeBuilder<ArrowsOverGUIManager>& t) {
    t.Field("FPSPlayerComponent", &ArrowsOverGUIManager::FPSPlayerComponent)
        .Field("LobbyBtnObj", &ArrowsOverGUIManager::LobbyBtnObj)
        .Field("RetryBtnObj", &ArrowsOverGUIManager::RetryBtnObj)
        .Field("ObjectsToHide", &ArrowsOverGUIManager::ObjectsToHide)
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

void ArrowsOverGUIManager::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
    RigComponents = panels::CollectRigButtons();
    Object().SetActive(false);
}

void ArrowsOverGUIManager::OnFrame() {
    // A gem or a leaving button decides: the back key is taken and does nothing.
    backKey_.Pressed();
}

void ArrowsOverGUIManager::OnRemove() {
    if (Instance == this) Instance.Reset();
}

void ArrowsOverGUIManager::ArrowsOverd() {
    panels::SetButtonsEnabled(RigComponents, false);
    panels::SetObjectsActive(ObjectsToHide, false);
}

void ArrowsOverGUIManager::TweenArrowsOverOn() {
    panels::Open(*this, backKey_);
}

void ArrowsOverGUIManager::TweenarrowsOverOff() {
    panels::PanelWidget(*this).alpha = 0;
    Object().SetActive(false);
}

void ArrowsOverGUIManager::ArrowsRecieved() {
    panels::SetButtonsEnabled(RigComponents, true);
    panels::SetObjectsActive(ObjectsToHide, true);
}

void ArrowsOverGUIManager::RetryButtonAction() {
    GameOverGUIManager::Instance->returningToLobby = true;
    panels::FadeOut(*this);
    panels::StopButtons(*this);
    FPSPlayerComponent->RestartMap(panels::ActiveSceneName());
}

void ArrowsOverGUIManager::ReturnToLobbyButtonAction() {
    GameOverGUIManager::Instance->returningToLobby = true;
    panels::FadeOut(*this);
    panels::StopButtons(*this);
    FPSPlayerComponent->RestartMap("Menu");
}

}  // namespace game
