/*
 * Exposes the view switch's objects and flags by name, and keeps the component registered with
 * `RigInput` for as long as it is active. Activation and deactivation form a pair.
 */
#include "kit/controls/CameraMover.h"

#include "kit/Player.h"
#include "kit/controls/RigInput.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void CameraMover::Reflect(TypeBuilder<CameraMover>& t) {
    t.Field("actionCamObj", &CameraMover::actionCamObj)
        .Field("weaponViewObj", &CameraMover::weaponViewObj)
        .Field("playerObj", &CameraMover::playerObj)
        .Field("cameraRigObj", &CameraMover::cameraRigObj)
        .Field("mainCamObj", &CameraMover::mainCamObj)
        .Field("rigComponents", &CameraMover::rigComponents)
        .Field("noCrosshair", &CameraMover::noCrosshair)
        .Field("FPSPlayerComponent", &CameraMover::FPSPlayerComponent)
        .Field("actionCamActive", &CameraMover::actionCamActive)
        .Field("crosshairHidden", &CameraMover::crosshairHidden);
}

void CameraMover::OnCreate() {
    // An authored player is kept. `ToggleCinemaCamera` dereferences this reference, so it must be
    // filled before the first switch.
    if (!FPSPlayerComponent) FPSPlayerComponent = Object().GetComponentInParent<Player>();
}

void CameraMover::OnActivate() {
    RigInput::Get().Register(*this);
}

void CameraMover::OnDeactivate() {
    // Both lookups can give null, so deactivating with no engine or no `RigInput` service simply
    // skips the unregistering.
    if (Engine* engine = Engine::TryCurrent()) {
        if (auto* rigInput = engine->FindService<RigInput>()) rigInput->Unregister(*this);
    }
}

}  // namespace kit
