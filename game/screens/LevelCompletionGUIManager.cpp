#include "game/screens/LevelCompletionGUIManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

/// The next-level button shows only where there is a next level; the buttons left in its row
/// close up and take the middle of the row, keeping their order and spacing.
void PlaceButtons(SceneObject* next, SceneObject* lobby, bool nextOpen) {
    if (!next) return;
    next->SetActive(nextOpen);
    const Transform* row = next->GetTransform().Parent();
    if (nextOpen || !lobby || !row) return;
    const Vec3 nextAt = next->GetTransform().LocalPosition();
    const float step = std::abs(nextAt.x - lobby->GetTransform().LocalPosition().x);
    std::vector<Transform*> left;
    for (Transform* child : row->Children()) {
        if (child != &next->GetTransform() && child->LocalPosition().y == nextAt.y)
            left.push_back(child);
    }
    std::sort(left.begin(), left.end(), [](const Transform* a, const Transform* b) {
        return a->LocalPosition().x < b->LocalPosition().x;
    });
    for (size_t i = 0; i < left.size(); ++i) {
        Vec3 at = left[i]->LocalPosition();
        at.x = (static_cast<float>(i) - static_cast<float>(left.size() - 1) / 2) * step;
        left[i]->SetLocalPosition(at);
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
    // Another manager may have replaced Instance by now, so it is cleared only while it still
    // points here.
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
