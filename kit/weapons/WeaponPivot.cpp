/*
 * Turns the look input into a small rotation of the weapon's child object and publishes the
 * dead-zone mode to the player and look component. OnCreate records the child's rest rotation, and
 * OnFrame rebuilds the child's rotation from it each frame using the stored sway. Aiming reads the
 * child's forward, so it follows the sway applied last.
 */
#include "kit/weapons/WeaponPivot.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "kit/Player.h"
#include "kit/characters/PlayerLink.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace kit {

void WeaponPivot::Reflect(TypeBuilder<WeaponPivot>& t) {
    t.Field("deadzoneLooking", &WeaponPivot::deadzoneLooking)
        .Field("deadzoneZooming", &WeaponPivot::deadzoneZooming)
        .Field("swayLeadingMode", &WeaponPivot::swayLeadingMode)
        .Field("swayAmount", &WeaponPivot::swayAmount)
        .Field("maxSway", &WeaponPivot::maxSway)
        .Field("swayReturn", &WeaponPivot::swayReturn)
        .Field("pivotChild", &WeaponPivot::pivotChild)
        .Field("FPSPlayerComponent", &WeaponPivot::FPSPlayerComponent);
}

SceneObject* WeaponPivot::Child() const {
    if (SceneObject* child = pivotChild.Get()) return child;
    const auto& children = GetTransform().Children();
    return children.empty() ? nullptr : &children.front()->Object();
}

void WeaponPivot::OnCreate() {
    // Taken before any sway is applied; captured later, the sway of that moment would become part
    // of the rest pose.
    if (SceneObject* child = Child()) childRest_ = child->GetTransform().LocalRotation();
}

void WeaponPivot::OnFirstFrame() {
    if (!FPSPlayerComponent) FPSPlayerComponent = FindLevelPlayer();
}

Vec3 WeaponPivot::AimForward() const {
    if (const SceneObject* child = Child()) return child->GetTransform().Forward();
    return GetTransform().Forward();
}

// Without a player the view counts as not zoomed, so `deadzoneZooming` alone gives false.
bool WeaponPivot::DeadZoneAiming() const {
    const Player* player = FPSPlayerComponent.Get();
    const bool zoomed = player && player->zoomed;
    return deadzoneLooking || (deadzoneZooming && zoomed);
}

void WeaponPivot::OnFrame() {
    Player* player = FPSPlayerComponent.Get();
    const bool deadZone = DeadZoneAiming();
    if (player) {
        // Written every frame, so a value set elsewhere on these fields lasts only until the next
        // update here.
        player->dzAiming = deadZone;
        player->raycastCrosshair = deadZone;
        if (LookController* look = player->MouseLookComponent.Get()) look->dzAiming = deadZone;
    }

    const InputReader* input = player ? player->InputComponent.Get() : nullptr;
    const float dt = Time::Delta();
    // With no player or input reader the look is zero, and any remaining sway just eases out.
    const Vec2 look = input ? Vec2{input->lookX, input->lookY} : Vec2{0, 0};
    const float sign = swayLeadingMode ? 1.0f : -1.0f;
    // The look pushes the sway; it then eases back, frame-rate independent.
    sway_ += look * (swayAmount * sign);
    // At the default rate of 6 and a 1/60 s frame the factor is exp(-0.1), about 0.905. A look of
    // 10 degrees pushes the sway to -3, which this eases to about -2.7.
    sway_ *= std::exp(-swayReturn * dt);
    // Clamping the stored value keeps a long fast turn from building up hidden sway that would
    // delay the return. Each axis is limited separately, so a diagonal sway can exceed `maxSway`
    // in total.
    sway_.x = Clamp(sway_.x, -maxSway, maxSway);
    sway_.y = Clamp(sway_.y, -maxSway, maxSway);

    SceneObject* child = Child();
    if (!child) return;
    // Positive pitch about X tips the view down, so looking up is a negative X angle.
    const Quat offset = glm::angleAxis(sway_.x * kDeg2Rad, axes::kUp) *
                        glm::angleAxis(-sway_.y * kDeg2Rad, axes::kRight);
    // Composed from the rest rotation, not the current one, so offsets don't add up from frame to
    // frame.
    child->GetTransform().SetLocalRotation(childRest_ * offset);
}

}  // namespace kit
