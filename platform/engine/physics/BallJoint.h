#pragma once
// BallJoint: a ball-and-socket joint with a swing cone and twist limits, for ragdoll limbs.
// From the rest pose, this body may swing its axis away from the connected body's by at most
// `swingLimit` degrees and twist about it between `twistMin` and `twistMax` degrees.

#include "platform/engine/physics/Joint.h"

namespace engine {

class BallJoint : public Joint {
    ENGINE_COMPONENT(BallJoint, Joint)
public:
    static void Reflect(TypeBuilder<BallJoint>& t);

    float swingLimit = 40;  ///< half-angle of the swing cone, degrees (1..180)
    float twistMin = -20;   ///< degrees, >= -180
    float twistMax = 70;    ///< degrees, <= 180 and >= twistMin

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace engine
