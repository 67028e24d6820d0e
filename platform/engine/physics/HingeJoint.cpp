/*
 * Builds the Bullet hinge from the two frames it is handed: both are turned so that Bullet's hinge
 * axis falls on the joint axis, then the optional angle limits are applied.
 */
#include "platform/engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t) {
    t.Field("useLimits", &HingeJoint::useLimits)
        .Field("limitMin", &HingeJoint::limitMin)
        .Field("limitMax", &HingeJoint::limitMax);
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const {
    // Bullet hinges about the frames' Z axis; ours come with the joint axis along X.
    const btMatrix3x3 zAlongX(0, 0, 1, 1, 0, 0, 0, 1, 0);
    btTransform hingeA = frameA, hingeB = frameB;
    // The matrix cycles the axes: new Z is old X, new X is old Y, new Y is old Z.
    hingeA.setBasis(frameA.getBasis() * zAlongX);
    hingeB.setBasis(frameB.getBasis() * zAlongX);
    auto joint = std::make_unique<btHingeConstraint>(a, b, hingeA, hingeB);
    if (useLimits) {
        // Swapped or oversized limits still give an ordered range: 30 and -200 become -180 to 30.
        const float lo = std::clamp(std::min(limitMin, limitMax), -180.0f, 180.0f);
        const float hi = std::clamp(std::max(limitMin, limitMax), -180.0f, 180.0f);
        joint->setLimit(lo * kDeg2Rad, hi * kDeg2Rad);
    }
    return joint;
}

}  // namespace engine
