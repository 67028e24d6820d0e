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

void ChooseMessage(SceneObject& panel) {
    Label* message = nullptr;
    for (Label* label : panel.GetComponentsInChildren<Label>(true)) {
        if (label->key == kMessageKey || label->key == kLastMessageKey) message = label;
    }
    if (!message) return;
    Engine& game = Game();
    const bool nextOpen = !NextLevelName(game.GetProject(), game.ActiveScene().Number()).empty();
    message->key = std::string(nextOpen ? kMessageKey : kLastMessageKey);
    message->Relabel();
}

}  // namespace

void LevelCompletionGUIManager::Reflect(TypeBuilder<LevelCompletionGUIManager>& t) {
    t.Field("LightingParticleObj", &LevelCompletionGUIManager::LightingParticleObj)
        .Method("LevelCompleted", &LevelCompletionGUIManager::LevelCompleted)
        .Method("TweenLevelCompletedGUI", &LevelCompletionGUIManager::TweenLevelCompletedGUI)
        .Method("ReturnToLobbyButtonAction", &LevelCompletionGUIManager::ReturnToLobbyButtonAction);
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
    ChooseMessage(Object());
    OpenPanel();
}

void LevelCompletionGUIManager::ReturnToLobbyButtonAction() {
    FadeOutAndLeave("Menu");
    LightingParticleObj->SetActive(false);
}

}  // namespace game
