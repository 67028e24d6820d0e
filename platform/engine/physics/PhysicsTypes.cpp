/*
 * Names each physics component type through TypeOf, with Joint ahead of HingeJoint, which derives
 * from it; a new component type needs its own line here to be registered at start-up.
 */
#include "platform/engine/physics/PhysicsTypes.h"

#include "platform/engine/physics/BallJoint.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/HingeJoint.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeOf<RigidBody>();
    TypeOf<Collider>();
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<Joint>();
    TypeOf<BallJoint>();
    TypeOf<HingeJoint>();
}

}  // namespace engine
