#pragma once
// HingeJoint: this body turns about `axis` through the anchor relative to the connected body,
// optionally between two angle limits measured from the rest pose.

#include "platform/engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Joint {
    ENGINE_COMPONENT(HingeJoint, Joint)
public:
    static void Reflect(TypeBuilder<HingeJoint>& t);

    bool useLimits = false;
    float limitMin = -45;  ///< degrees, >= -180
    float limitMax = 45;   ///< degrees, <= 180 and >= limitMin

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace engine
