/*
 * Keeps a body's settings and hands them, with velocities and pushes, to the Bullet body held in
 * its slot. Setters of mass, motion type and centre of mass mark the slot dirty and tell the
 * world, which rebuilds later; the gravity and continuous collision setters have the world apply
 * them directly. Velocities go straight to the Bullet body, while forces and torques first pass
 * through Live, which flushes pending changes and wakes the body. The slot's world pointer is null
 * while the body belongs to no world, so it is tested before each use.
 */
#include "platform/engine/physics/RigidBody.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/PhysicsSlots.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

void RigidBody::Reflect(TypeBuilder<RigidBody>& t) {
    // The drags and the speed cap are bound as plain fields because the step reads them afresh;
    // the others go through setters so that the world learns of the change.
    t.Property("mass", &RigidBody::Mass, &RigidBody::SetMass)
        .Above(0)
        .Field("drag", &RigidBody::drag)
        .AtLeast(0)
        .Field("angularDrag", &RigidBody::angularDrag)
        .AtLeast(0)
        .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity)
        .AtLeast(0)
        .Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity)
        .Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic)
        .Property("continuousCollision", &RigidBody::ContinuousCollision,
                  &RigidBody::SetContinuousCollision)
        .Property("centerOfMass", &RigidBody::CenterOfMass, &RigidBody::SetCenterOfMass)
        .Method("WakeUp", &RigidBody::WakeUp);
}

RigidBody::RigidBody() : slot_(std::make_unique<BodySlot>()) {
    // The shape and the real mass properties come when the world first builds the body.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, nullptr, slot_->inertia);
    slot_->body = std::make_unique<btRigidBody>(info);
    // Leads from a Bullet object back to this component. The info lives in the same slot as the
    // body, so the pointer stays good as long as the slot does.
    slot_->body->setUserPointer(&slot_->info);
    slot_->info.body = this;
    slot_->info.isBodyObject = true;
}

// Defined here because the header only declares BodySlot, and unique_ptr needs the whole type to
// delete it.
RigidBody::~RigidBody() = default;

void RigidBody::Changed() {
    // Set even without a world. While it is set, PushMovedTransforms does not push this body's
    // transform.
    slot_->dirty = true;
    if (slot_->world) slot_->world->BodyChanged(*this);
}

void RigidBody::SetMass(float mass) {
    // Written as a negation so that NaN is refused too; mass <= 0 would let it through.
    if (!(mass > 0)) {
        ErrorLog::Write(fmt::format("RigidBody: refused mass {} (expected a mass > 0 kg)", mass));
        return;
    }
    if (mass_ == mass) return;
    mass_ = mass;
    Changed();
}

void RigidBody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (slot_->world) slot_->world->ApplyBodySettings(*this);
}

void RigidBody::SetContinuousCollision(bool continuous) {
    if (continuous_ == continuous) return;
    continuous_ = continuous;
    if (slot_->world) slot_->world->ApplyBodySettings(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Either way the body starts its new life at rest: a kinematic body reports no velocity,
    // and a body made dynamic must not keep the motion Bullet derived while it followed code.
    slot_->body->setLinearVelocity(btVector3(0, 0, 0));
    slot_->body->setAngularVelocity(btVector3(0, 0, 0));
    Changed();
}

Vec3 RigidBody::CenterOfMass() const {
    if (customCom_) return com_;
    // A computed centre may be out of date until pending collider or mass changes are flushed. A
    // custom one needs no flush.
    if (slot_->world) slot_->world->Flush();
    return FromBt(slot_->com);
}

void RigidBody::SetCenterOfMass(Vec3 local) {
    customCom_ = true;
    com_ = local;
    Changed();
}

void RigidBody::ResetCenterOfMass() {
    if (!customCom_) return;
    customCom_ = false;
    Changed();
}

Vec3 RigidBody::WorldCenterOfMass() const {
    const Transform& t = GetTransform();
    // Scale is left out, as in the body frame. At position (1, 0, 0), turned 90° about z, a local
    // centre of (0, 1, 0) becomes (-1, 0, 0), giving (0, 0, 0).
    return t.Position() + t.Rotation() * CenterOfMass();
}

Vec3 RigidBody::Velocity() const {
    if (isKinematic_) return Vec3(0, 0, 0);
    return FromBt(slot_->body->getLinearVelocity());
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    if (isKinematic_) return;
    slot_->body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a Bullet body, and a sleeping one is not moved by the step.
    slot_->body->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    if (isKinematic_) return Vec3(0, 0, 0);
    return FromBt(slot_->body->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const Vec3& velocity) {
    if (isKinematic_) return;
    slot_->body->setAngularVelocity(ToBt(velocity));
    slot_->body->activate(true);
}

// Has side effects despite being const: it may rebuild pending bodies, and it wakes this one.
// Callers must accept null and then do nothing.
btRigidBody* RigidBody::Live() const {
    if (isKinematic_ || !slot_->world) return nullptr;
    // Mass and motion type must be Bullet's before an impulse reads the inverse mass.
    slot_->world->Flush();
    if (!slot_->inWorld) return nullptr;
    slot_->body->activate(true);
    return slot_->body.get();
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = Live();
    if (!b) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: 3 m/s² on 4 kg is applied as 12 N and yields 3
            // m/s².
            b->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f);
            break;
    }
}

void RigidBody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    AddForce(GetTransform().Rotation() * force, mode);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
    btRigidBody* b = Live();
    if (!b) return;
    // Bullet wants the point relative to the centre of mass, in world axes. A zero arm gives no
    // torque.
    const btVector3 arm = ToBt(point) - b->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            // Scaling by mass fixes only the linear part; the spin still depends on the inertia.
            // With 2 kg, f = (0, 3, 0) and arm (1, 0, 0), the force is 6 N and the torque 6 N·m
            // about z.
            b->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * mass_, arm);
            break;
    }
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = Live();
    if (!b) return;
    const btVector3 t = ToBt(torque);
    // Turns body axes into world axes; its transpose goes back. For inertia (2, 4, 6) and a body
    // turned 90° about z, 1 rad/s² about world y is local x, so the torque is 2 N·m about world y.
    const btMatrix3x3& basis = b->getWorldTransform().getBasis();
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Torque = world inertia × angular acceleration; Bullet keeps the diagonal locally.
            b->applyTorque(basis * (slot_->inertia * (basis.transpose() * t)));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t);
            break;
    }
}

void RigidBody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void RigidBody::WakeUp() {
    // Does not flush, unlike Live, so a body not yet in the world is left alone.
    if (slot_->inWorld && !isKinematic_) slot_->body->activate(true);
}

bool RigidBody::IsSleeping() const {
    return slot_->inWorld && !isKinematic_ && slot_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::OnActivate() {
    Engine::Current().Service<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDeactivate() {
    if (slot_->world) slot_->world->RemoveBody(*this);
}

}  // namespace engine
