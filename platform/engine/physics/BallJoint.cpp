#include "platform/engine/physics/BallJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

void BallJoint::Reflect(TypeBuilder<BallJoint>& t) {
    t.Field("swingLimit", &BallJoint::swingLimit)
        .Field("twistMin", &BallJoint::twistMin)
        .Field("twistMax", &BallJoint::twistMax);
}

std::unique_ptr<btTypedConstraint> BallJoint::MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                             const btTransform& frameA,
                                                             const btTransform& frameB) const {
    const float lo = std::clamp(std::min(twistMin, twistMax), -180.0f, 180.0f);
    const float hi = std::clamp(std::max(twistMin, twistMax), -180.0f, 180.0f);
    // Bullet's twist range is symmetric: turn B's frame to the middle of ours.
    const float middle = (lo + hi) * 0.5f * kDeg2Rad;
    btTransform turnedB = frameB;
    turnedB.setBasis(frameB.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle)));
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, frameA, turnedB);
    // Spans near zero make the cone solver jitter; 0.5 degree is as stiff as it gets.
    const float swing = std::clamp(swingLimit, 0.5f, 180.0f) * kDeg2Rad;
    const float twist = std::max((hi - lo) * 0.5f, 0.5f) * kDeg2Rad;
    joint->setLimit(swing, swing, twist);
    return joint;
}

}  // namespace engine
