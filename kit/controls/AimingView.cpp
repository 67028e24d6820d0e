/*
 * Eases one camera's field of view towards a target chosen afresh each late step from the player's
 * zoom state. Creation finds the player, and the first frame settles the camera and the resting
 * field of view that the later steps rely on.
 */
#include "kit/controls/AimingView.h"

#include <cmath>

#include "kit/Player.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"

namespace kit {

void AimingView::Reflect(TypeBuilder<AimingView>& t) {
    t.Field("zoomMode", &AimingView::zoomMode)
        .Field("reloading", &AimingView::reloading)
        .Field("defaultFov", &AimingView::defaultFov)
        .Field("zoomSpeed", &AimingView::zoomSpeed)
        .Field("FPSPlayerComponent", &AimingView::FPSPlayerComponent)
        .Field("playerCamera", &AimingView::playerCamera)
        .Method("ResetView", &AimingView::ResetView);
}

void AimingView::OnCreate() {
    if (!FPSPlayerComponent) FPSPlayerComponent = Object().GetComponentInParent<Player>();
}

void AimingView::OnFirstFrame() {
    if (!playerCamera) playerCamera = Camera::Main();
    // Read before the first easing step changes the camera, so the resting value is the untouched
    // one.
    if (defaultFov <= 0 && playerCamera) defaultFov = playerCamera->fieldOfView;
}

float AimingView::TargetFov() const {
    const Player* player = FPSPlayerComponent.Get();
    if (player && player->zoomed) {
        if (const Weapon* bow = player->WeaponBehaviorComponent.Get()) return bow->zoomFOV;
    }
    return defaultFov;
}

// This leaves the player's `zoomed` alone: if it is still set, the next late step eases towards
// the bow's value again.
void AimingView::ResetView() {
    reloading = false;
    if (Camera* camera = playerCamera.Get(); camera && defaultFov > 0)
        camera->fieldOfView = defaultFov;
}

void AimingView::OnLateFrame() {
    Camera* camera = playerCamera.Get();
    if (!camera) return;
    const float target = TargetFov();
    if (target <= 0 || target >= 180) return;
    const float dt = Engine::Current().Clock().realDelta;
    float fov = camera->fieldOfView;
    // The exponential makes the easing independent of frame rate. With `zoomSpeed` 10 and a 0.1 s
    // step the factor is about 0.63, so 60 heading for 40 becomes about 47.4.
    fov += (target - fov) * (1.0f - std::exp(-zoomSpeed * dt));
    if (std::abs(target - fov) < 0.01f) fov = target;
    camera->fieldOfView = fov;
}

}  // namespace kit
