#pragma once
// FollowCamera: the action camera's follow rig. Each late step it trails its target from behind
// and above: it moves its object towards the point `distance` behind the target (against the
// target's heading, or its motion when `followVelocity` and the target moves) and `height`
// above it, and turns to look at the target, both with exponential smoothing on real time
// (`moveSpeed`, `turnSpeed` per second), so the shot reads the same in slow motion. The heading
// is the target's forward flattened on the ground; the rig turns with the target as it turns.
// With no target it stays where it is.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Transform;
}

namespace kit {

using namespace engine;

class FollowCamera : public Component {
    ENGINE_COMPONENT(FollowCamera, Component)
public:
    static void Reflect(TypeBuilder<FollowCamera>& t);

    /// The object followed (an arrow); the fire sequence sets it with SetTarget.
    Ref<SceneObject> target;
    float distance = 1.6f;  ///< behind the target, m
    float height = 0.35f;   ///< above the target, m
    float moveSpeed = 12;   ///< 1/s of real time
    float turnSpeed = 14;   ///< 1/s of real time
    /// Trail the target's motion rather than its facing while it moves.
    bool followVelocity = false;

    /// Follows `targetTransform`'s object from now on (null: stop following).
    void SetTarget(Transform* targetTransform);
    /// The transform followed, or null.
    Transform* Target() const;
    /// Jumps to the trailing place and view at once.
    void SnapToTarget();
    /// Where the rig wants to be for the target as it is now (world, m).
    Vec3 DesiredPosition() const;

    void OnLateFrame() override;

private:
    Vec3 Heading(const Transform& t) const;
    Vec3 lastTargetPosition_{0, 0, 0};
    bool haveLast_ = false;
};

}  // namespace kit
