/*
 * Runs one panel from its own scene object: the first-frame step finds the player, adds the touch
 * rig to the hide list and then hides the panel itself. LevelCompleted has to come after that
 * step, because the rig joins the list only there.
 */
#include "game/screens/LevelCompletionGUIManager.h"

#include "game/core/PlayerLookup.h"
#include "game/player/FPSPlayer.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

using namespace engine;

Ref<LevelCompletionGUIManager> LevelCompletionGUIManager::Instance;

void LevelCompletionGUIManager::Reflect(TypeBuilder<LevelCompletionGUIManager>& t) {
    t.Field("FPSPlayerComponent", &LevelCompletionGUIManager::FPSPlayerComponent)
        .Field("LightingParticleObj", &LevelCompletionGUIManager::LightingParticleObj)
        .Field("LobbyBtnObj", &LevelCompletionGUIManager::LobbyBtnObj)
        .Field("ObjectsToHide", &LevelCompletionGUIManager::ObjectsToHide)
        .Method("LevelCompleted", &LevelCompletionGUIManager::LevelCompleted)
        .Method("TweenLevelCompletedGUI", &LevelCompletionGUIManager::TweenLevelCompletedGUI)
        .Method("ReturnToLobbyButtonAction", &LevelCompletionGUIManager::ReturnToLobbyButtonAction);
}

void LevelCompletionGUIManager::OnCreate() {
    Instance = this;
}

// In a level with no active rig the appended entry is null, and SetObjectsActive skips it.
void LevelCompletionGUIManager::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
    // The whole touch rig goes with the in-level controls while this panel is up.
    ObjectsToHide.emplace_back(panels::ActiveRigObject());
    Object().SetActive(false);
}

void LevelCompletionGUIManager::OnFrame() {
    // The one button leaves the level: the back key is taken and does nothing.
    backKey_.Pressed();
}

void LevelCompletionGUIManager::OnRemove() {
    // Another manager may have replaced Instance by now, so it is cleared only while it still
    // points here.
    if (Instance == this) Instance.Reset();
}

void LevelCompletionGUIManager::LevelCompleted() {
    panels::SetObjectsActive(ObjectsToHide, false);
    LightingParticleObj->SetActive(true);
}

void LevelCompletionGUIManager::TweenLevelCompletedGUI() {
    Object().SetActive(true);
    backKey_.Opened();
    panels::FadeIn(*this);
}

// The panel is not deactivated here: it keeps fading while "Menu" is requested, with its buttons
// already off so that a second click cannot request it again.
void LevelCompletionGUIManager::ReturnToLobbyButtonAction() {
    panels::FadeOut(*this);
    panels::StopButtons(*this);
    FPSPlayerComponent->RestartMap("Menu");
    LightingParticleObj->SetActive(false);
}

}  // namespace game
