#pragma once
// Joint: ties the RigidBody on this object to a connected body (or to a fixed point of the world
// when `connectedBody` is empty), at an anchor point, for ragdolls.
//
// The joint's frames are taken the first time both bodies are in the world: the pose at that
// moment is the joint's rest pose, which its limits are measured from. A joint holds only while
// both bodies are dynamic: a joint of a kinematic body holds nothing until the body becomes
// dynamic (a ragdoll posed by animation, then released). The bodies a joint ties do not collide
// with each other. Assign `connectedBody`, the anchors and the axis before the joint is first
// active; limits are read each time the joint starts holding. Limit angles are of this body
// relative to the connected body (or the world), about `axis`, positive by the right-hand turn
// of the numbers (a positive angular velocity about `axis` increases them).

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

class btRigidBody;
class btTypedConstraint;
class btTransform;

namespace engine {

class RigidBody;
struct JointSlot;

class Joint : public Component {
    ENGINE_COMPONENT(Joint, Component)
public:
    static void Reflect(TypeBuilder<Joint>& t);
    Joint();
    ~Joint() override;

    /// The other body; empty ties the joint to the world.
    Ref<RigidBody> connectedBody;
    /// Joint point in this object's local space (scaled), metres.
    Vec3 anchor{0, 0, 0};
    /// Joint point in the connected body's local space (a world point without connected body);
    /// ignored while autoConfigureConnectedAnchor, which puts it where `anchor` is.
    Vec3 connectedAnchor{0, 0, 0};
    bool autoConfigureConnectedAnchor = true;
    /// The joint's main axis in this object's local space: a ball joint twists about it, a
    /// hinge turns about it.
    Vec3 axis{1, 0, 0};

    /// Whether the joint holds its bodies now (both dynamic and in the world).
    bool IsHolding() const;

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    /// Makes the Bullet constraint. `frameA` is in `a`'s centre-of-mass frame, `frameB` in `b`'s;
    /// both have their X axis along `axis` and coincide in the rest pose.
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;

private:
    friend class PhysicsWorld;
    std::unique_ptr<JointSlot> slot_;
};

}  // namespace engine
