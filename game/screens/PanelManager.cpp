#include "game/screens/PanelManager.h"

#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

using namespace engine;

void PanelManager::Reflect(TypeBuilder<PanelManager>& t) {
    t.Field("FPSPlayerComponent", &PanelManager::FPSPlayerComponent)
        .Field("LobbyBtnObj", &PanelManager::LobbyBtnObj)
        .Field("ObjectsToHide", &PanelManager::ObjectsToHide);
}

void PanelManager::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
    CollectControls();
    Object().SetActive(false);
}

void PanelManager::OnFrame() {
    // The panel's buttons decide: the back key is taken so it reaches nothing behind the panel.
    backKey_.Pressed();
}

void PanelManager::OpenPanel() {
    panels::Open(*this, backKey_);
}

void PanelManager::FadeOutAndLeave(const std::string& sceneName) {
    panels::FadeOut(*this);
    panels::StopButtons(*this);
    FPSPlayerComponent->RestartMap(sceneName);
}

}  // namespace game
