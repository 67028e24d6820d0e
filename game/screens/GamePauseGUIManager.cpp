/*
 * Shows the pause panel and undoes the pause on resume. Opening takes the controls away and shows
 * the panel, while stopping time is left to the player. ResumeGame gives the controls back and
 * returns to the time scale the player saved. The leaving buttons hand a scene name to the
 * player's RestartMap and do not fade the panel, unlike those of the arrows-over and game-over
 * panels.
 */
#include "game/screens/GamePauseGUIManager.h"

#include "game/player/FPSPlayer.h"
#include "kit/controls/TouchButton.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Widget.h"

namespace game {

using namespace engine;

Ref<GamePauseGUIManager> GamePauseGUIManager::Instance;

void GamePauseGUIManager::Reflect(TypeBuilder<GamePauseGUIManager>& t) {
    t.Field("RetryBtnObj", &GamePauseGUIManager::RetryBtnObj)
        .Field("ResumeBtnObj", &GamePauseGUIManager::ResumeBtnObj)
        .Field("RigComponents", &GamePauseGUIManager::RigComponents)
        .Method("TweenGamePauseGui", &GamePauseGUIManager::TweenGamePauseGui)
        .Method("ResumeGame", &GamePauseGUIManager::ResumeGame)
        .Method("RetryButtonAction", &GamePauseGUIManager::RetryButtonAction)
        .Method("ReturnToLobbyButtonAction", &GamePauseGUIManager::ReturnToLobbyButtonAction);
}

void GamePauseGUIManager::OnCreate() {
    Instance = this;
}

void GamePauseGUIManager::OnFrame() {
    // A panel made transparent (the level-completed panel opened over it) no longer resumes.
    if (PanelWidget().alpha <= 0) return;
    if (backKey_.Pressed() || backKey_.PausePressed()) ResumeGame();
}

void GamePauseGUIManager::OnRemove() {
    // The check keeps a manager that registered later from being cleared by the removal of this
    // one.
    if (Instance == this) Instance.Reset();
}

void GamePauseGUIManager::CollectControls() {
    RigComponents = panels::CollectRigButtons();
}

Widget& GamePauseGUIManager::PanelWidget() const {
    return panels::PanelWidget(*this);
}

void GamePauseGUIManager::TweenGamePauseGui() {
    panels::SetObjectsActive(ObjectsToHide, false);
    panels::SetButtonsEnabled(RigComponents, false);
    Object().SetActive(true);
    backKey_.Opened();
    // Needed at every opening: ResumeGame leaves the alpha at 0, where the panel is invisible and
    // OnFrame ignores the back key.
    PanelWidget().alpha = 1;
}

void GamePauseGUIManager::ResumeGame() {
    panels::SetObjectsActive(ObjectsToHide, true);
    panels::SetButtonsEnabled(RigComponents, true);
    PanelWidget().alpha = 0;
    FPSPlayer& player = *FPSPlayerComponent;
    player.paused = false;
    // A pause taken at scale 0.5 resumes at 0.5, not at 1, so `pauseTime` must still hold the
    // scale from before the pause.
    Time::SetScale(player.pauseTime);
    Object().SetActive(false);
}

void GamePauseGUIManager::RetryButtonAction() {
    // The controls stay hidden and `paused` is not cleared here, because the level is being left.
    FPSPlayerComponent->RestartMap(panels::ActiveSceneName());
    Object().SetActive(false);
}

void GamePauseGUIManager::ReturnToLobbyButtonAction() {
    FPSPlayerComponent->RestartMap("Menu");
    Object().SetActive(false);
}

}  // namespace game
