/*
 * Places the player camera on its rig each late step, relative to the local position and rotation
 * recorded at creation. Eye height and third-person pull-back ease on real time, while a rotation
 * kick recovers on game time. `PlayerMovedNow` runs the same placement with every easing factor at
 * 1, so the camera arrives in one call. The static lookup gives other code the controller on the
 * current main camera.
 */
#include "kit/controls/CameraController.h"

#include <cmath>

#include "kit/Player.h"
#include "kit/controls/MovementController.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"

namespace kit {

void CameraController::Reflect(TypeBuilder<CameraController>& t) {
    t.Field("FPSPlayerComponent", &CameraController::FPSPlayerComponent)
        .Field("weaponObj", &CameraController::weaponObj)
        .Field("thirdPersonActive", &CameraController::thirdPersonActive)
        .Field("zoomDistance", &CameraController::zoomDistance)
        .Field("currentDistance", &CameraController::currentDistance)
        .Field("thirdPersonDistance", &CameraController::thirdPersonDistance)
        .Field("followSpeed", &CameraController::followSpeed)
        .Field("kickRecovery", &CameraController::kickRecovery)
        .Method("PlayerMovedNow", &CameraController::PlayerMovedNow);
}

CameraController* CameraController::Main() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

Camera* CameraController::GetCamera() const {
    return GetComponent<Camera>();
}

void CameraController::OnCreate() {
    // Set here, before any first-frame step: that is when the level's components look for it.
    if (!FPSPlayerComponent) FPSPlayerComponent = Object().GetComponentInParent<Player>();
    if (!weaponObj) {
        if (WeaponHolder* holder = Object().GetComponentInChildren<WeaponHolder>(true))
            weaponObj = holder->Object();
    }
    // The authored pose is the reference for all later placement, so `Place` builds each position
    // from it and offsets never accumulate.
    basePosition_ = GetTransform().LocalPosition();
    baseRotation_ = GetTransform().LocalRotation();
}

// The player's own movement component wins; the parents are searched only when there is no player
// or its reference is empty.
MovementController* CameraController::Movement() const {
    if (const Player* player = FPSPlayerComponent.Get()) {
        if (MovementController* m = player->FPSWalkerComponent.Get()) return m;
    }
    return Object().GetComponentInParent<MovementController>();
}

void CameraController::PlayerMovedNow() {
    playerMovedTime = static_cast<float>(Engine::Current().Clock().game);
    Place(true);
}

void CameraController::Place(bool snap) {
    const TimeState& clock = Engine::Current().Clock();
    // With `followSpeed` 8 and a 0.1 s step this is about 0.55, so more than half of the remaining
    // gap closes in that step.
    const float follow = snap ? 1.0f : 1.0f - std::exp(-followSpeed * clock.realDelta);
    const MovementController* movement = Movement();
    const float eyeTarget = movement ? movement->playerHeightMod : 0.0f;
    eyeOffset_ += (eyeTarget - eyeOffset_) * follow;
    // Exponential easing only approaches its target, so the last fraction is closed by hand; the
    // position then stops changing and the write below is skipped.
    if (std::abs(eyeTarget - eyeOffset_) < 1e-4f) eyeOffset_ = eyeTarget;
    const float pullTarget = thirdPersonActive ? thirdPersonDistance : 0.0f;
    currentDistance += (pullTarget - currentDistance) * follow;
    if (std::abs(pullTarget - currentDistance) < 1e-3f) currentDistance = pullTarget;

    Transform& t = GetTransform();
    // Leaving third person drops `zoomDistance` at once while `currentDistance` eases: with 0.5
    // and 2.5 the pull is 3 m, then starts down from 2.5 m.
    const float pull = (thirdPersonActive ? zoomDistance : 0.0f) + currentDistance;
    // The direction comes from the authored rotation, not the current one, so a kick turns the
    // view without swinging the camera's position.
    const Vec3 back = baseRotation_ * axes::kForward * -pull;
    // Written only when it changes: a transform write counts as a move for the physics.
    const Vec3 position = basePosition_ + Vec3(0, eyeOffset_, 0) + back;
    if (position != t.LocalPosition()) t.SetLocalPosition(position);
    if (t.LocalRotation() == baseRotation_) return;
    // A kick of the view (a hit) eases out.
    const float recover = snap ? 1.0f : 1.0f - std::exp(-kickRecovery * clock.delta);
    Quat rotation = Slerp(t.LocalRotation(), baseRotation_, recover);
    // A quaternion and its negative are the same rotation, hence the absolute value. Settling
    // exactly lets the equality test above end the recovery.
    if (std::abs(glm::dot(rotation, baseRotation_)) > 1 - 1e-7f) rotation = baseRotation_;
    t.SetLocalRotation(rotation);
}

void CameraController::OnLateFrame() {
    Place(false);
}

}  // namespace kit
