#include "game/screens/LevelCompletionGUIManager.h"

#include "game/core/LevelScenes.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Label.h"

namespace game {

using namespace engine;

Ref<LevelCompletionGUIManager> LevelCompletionGUIManager::Instance;

namespace {

/// The panel's message says the next level is open only when there is one: not after the last
/// level of the list, nor in practice.
constexpr std::string_view kMessageKey = "panel.completed.message";
constexpr std::string_view kLastMessageKey = "panel.completed.message_last";

void ChooseMessage(SceneObject& panel, bool nextOpen) {
    Label* message = nullptr;
    for (Label* label : panel.GetComponentsInChildren<Label>(true)) {
        if (label->key == kMessageKey || label->key == kLastMessageKey) message = label;
    }
    if (!message) return;
    message->key = std::string(nextOpen ? kMessageKey : kLastMessageKey);
    message->Relabel();
}

/// The next-level button shows only where there is a next level; the return button alone
/// takes the middle of the row.
void PlaceButtons(SceneObject* next, SceneObject* lobby, bool nextOpen) {
    if (next) next->SetActive(nextOpen);
    if (lobby && next && !nextOpen) {
        Vec3 at = lobby->GetTransform().LocalPosition();
        at.x = 0;
        lobby->GetTransform().SetLocalPosition(at);
    }
}

}  // namespace

void LevelCompletionGUIManager::Reflect(TypeBuilder<LevelCompletionGUIManager>& t) {
    t.Field("LightingParticleObj", &LevelCompletionGUIManager::LightingParticleObj)
        .Method("LevelCompleted", &LevelCompletionGUIManager::LevelCompleted)
        .Method("TweenLevelCompletedGUI", &LevelCompletionGUIManager::TweenLevelCompletedGUI)
        .Field("NextBtnObj", &LevelCompletionGUIManager::NextBtnObj)
        .Method("ReturnToLobbyButtonAction", &LevelCompletionGUIManager::ReturnToLobbyButtonAction)
        .Method("NextLevelButtonAction", &LevelCompletionGUIManager::NextLevelButtonAction);
}

std::string LevelCompletionGUIManager::NextLevel() {
    Engine& game = Game();
    return NextLevelName(game.GetProject(), game.ActiveScene().Number());
}

void LevelCompletionGUIManager::OnCreate() {
    Instance = this;
}

void LevelCompletionGUIManager::OnRemove() {
    if (Instance == this) Instance.Reset();
}

void LevelCompletionGUIManager::CollectControls() {
    // The whole touch rig goes with the in-level controls while this panel is up.
    ObjectsToHide.emplace_back(panels::ActiveRigObject());
}

void LevelCompletionGUIManager::LevelCompleted() {
    panels::SetObjectsActive(ObjectsToHide, false);
    LightingParticleObj->SetActive(true);
}

void LevelCompletionGUIManager::TweenLevelCompletedGUI() {
    const bool nextOpen = !NextLevel().empty();
    ChooseMessage(Object(), nextOpen);
    PlaceButtons(NextBtnObj.Get(), LobbyBtnObj.Get(), nextOpen);
    OpenPanel();
}

void LevelCompletionGUIManager::ReturnToLobbyButtonAction() {
    FadeOutAndLeave("Menu");
    LightingParticleObj->SetActive(false);
}

void LevelCompletionGUIManager::NextLevelButtonAction() {
    const std::string next = NextLevel();
    if (next.empty()) return;
    FadeOutAndLeave(next);
    LightingParticleObj->SetActive(false);
}

}  // namespace game
