/*
 * Registers the joint with the running engine's physics world while active; the world makes and
 * drops the constraint in the slot.
 */
#include "platform/engine/physics/Joint.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/PhysicsSlots.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine {

void Joint::Reflect(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("connectedAnchor", &Joint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .Field("axis", &Joint::axis);
}

Joint::Joint() : slot_(std::make_unique<JointSlot>()) {}

// Defined here because JointSlot is incomplete in the header.
Joint::~Joint() = default;

bool Joint::IsHolding() const {
    // Pending changes may create or drop the constraint, so they are applied before looking.
    if (slot_->world) slot_->world->Flush();
    return slot_->constraint != nullptr;
}

void Joint::OnActivate() {
    Engine::Current().Service<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDeactivate() {
    if (slot_->world) slot_->world->RemoveJoint(*this);
}

}  // namespace engine
