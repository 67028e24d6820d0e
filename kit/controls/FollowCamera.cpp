/*
 * Keeps a rig trailing its target: Heading gives a flat direction, DesiredPosition turns it into a
 * place, and OnLateFrame eases towards that place while SnapToTarget jumps there. Both record the
 * target's position last, which is what the next Heading measures motion from.
 */
#include "kit/controls/FollowCamera.h"

#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& t) {
    t.Field("target", &FollowCamera::target)
        .Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("moveSpeed", &FollowCamera::moveSpeed)
        .Field("turnSpeed", &FollowCamera::turnSpeed)
        .Field("followVelocity", &FollowCamera::followVelocity)
        .Method("SnapToTarget", &FollowCamera::SnapToTarget);
}

void FollowCamera::SetTarget(Transform* targetTransform) {
    target = targetTransform ? Ref<SceneObject>(targetTransform->Object()) : Ref<SceneObject>();
    // Forgets the old target's position; otherwise the gap between the two targets would count as
    // motion and swing the heading.
    haveLast_ = false;
}

Transform* FollowCamera::Target() const {
    SceneObject* o = target.Get();
    return o ? &o->GetTransform() : nullptr;
}

Vec3 FollowCamera::Heading(const Transform& t) const {
    Vec3 dir = t.Forward();
    if (followVelocity && haveLast_) {
        const Vec3 moved = t.Position() - lastTargetPosition_;
        if (glm::length(moved) > 1e-4f) dir = moved;
    }
    dir.y = 0;
    const float len = glm::length(dir);
    // Straight up or down: keep trailing along the world's forward.
    return len > 1e-5f ? dir / len : axes::kForward;
}

Vec3 FollowCamera::DesiredPosition() const {
    const Transform* t = Target();
    if (!t) return GetTransform().Position();
    // With distance 1.6 and height 0.35, a target at (0, 1, 0) heading along (0, 0, 1) puts the
    // rig at (0, 1.35, -1.6).
    return t->Position() - Heading(*t) * distance + axes::kUp * height;
}

void FollowCamera::SnapToTarget() {
    const Transform* t = Target();
    if (!t) return;
    const Vec3 place = DesiredPosition();
    GetTransform().SetPositionAndRotation(place, LookRotation(t->Position() - place));
    lastTargetPosition_ = t->Position();
    haveLast_ = true;
}

void FollowCamera::OnLateFrame() {
    const Transform* t = Target();
    if (!t) return;
    const float dt = Engine::Current().Clock().realDelta;
    Transform& me = GetTransform();
    // The exponential makes the result independent of frame rate: at speed 12 and 1/60 s it covers
    // about 18% of the gap.
    const Vec3 place = Lerp(me.Position(), DesiredPosition(), 1.0f - std::exp(-moveSpeed * dt));
    const Vec3 toTarget = t->Position() - place;
    Quat rotation = me.Rotation();
    // A rig almost on top of its target has no usable view direction, so it keeps its rotation.
    if (glm::length(toTarget) > 1e-4f) {
        rotation = Slerp(rotation, LookRotation(toTarget), 1.0f - std::exp(-turnSpeed * dt));
    }
    me.SetPositionAndRotation(place, rotation);
    lastTargetPosition_ = t->Position();
    haveLast_ = true;
}

}  // namespace kit
