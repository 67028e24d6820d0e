#include "game/screens/HudAndPanels.h"

#include <string>

#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/HUD.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Widget.h"

namespace game {

namespace {

/// The arrows-over panel is no result: it gives way to the result panel that opens (the last
/// target broken, or the girl hit, by an arrow still flying). Until then its buttons still
/// leave the level.
void CloseArrowsOver() {
    ArrowsOverGUIManager* arrowsOver = ArrowsOverGUIManager::Instance.Get();
    if (arrowsOver && arrowsOver->Object().ActiveSelf()) arrowsOver->TweenarrowsOverOff();
}

}  // namespace

HudAndPanels& HudAndPanels::Shared() {
    static HudAndPanels screens;
    return screens;
}

void HudAndPanels::ShowArrowCount(int arrows) {
    HUD::Instance->ArrowsLabel->SetText(std::to_string(arrows));
}

void HudAndPanels::ShowTargetCount(int targets) {
    HUD::Instance->TargetLabel->SetText(std::to_string(targets));
}

void HudAndPanels::OpenPausePanel() {
    // The pause panel is part of every level; a level without one still pauses.
    if (GamePauseGUIManager::Instance) GamePauseGUIManager::Instance->TweenGamePauseGui();
}

void HudAndPanels::OpenLevelCompletedPanel() {
    CloseArrowsOver();
    LevelCompletionGUIManager::Instance->LevelCompleted();
    LevelCompletionGUIManager::Instance->TweenLevelCompletedGUI();
    GamePauseGUIManager::Instance->PanelWidget().SetAlpha(0);
}

bool HudAndPanels::LeavingLevel() {
    return GameOverGUIManager::Instance->returningToLobby;
}

void HudAndPanels::OpenGameOverPanel() {
    CloseArrowsOver();
    GameOverGUIManager::Instance->TweenGameOver();
}

void HudAndPanels::OpenArrowsOverPanel() {
    ArrowsOverGUIManager::Instance->ArrowsOverd();
    ArrowsOverGUIManager::Instance->TweenArrowsOverOn();
}

}  // namespace game
