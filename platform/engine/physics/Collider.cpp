/*
 * Keeps a collider's settings and its built Bullet shape in step with the physics world through
 * the slot. A setter marks the slot and, when a world is set there, tells it; EnsureShape rebuilds
 * only if needed. Activation adds the collider to the world and deactivation takes it out.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/PhysicsSlots.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger)
        .Property("center", &Collider::Center, &Collider::SetCenter);
}

Collider::Collider() : slot_(std::make_unique<ColliderSlot>()) {}

// Defined here, where ColliderSlot is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    slot_->dirty = true;
    if (slot_->world) slot_->world->ColliderChanged(*this);
}

void Collider::SetCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    // Not shapeDirty: the shape is built around the origin, so moving the centre leaves it valid.
    slot_->dirty = true;
    if (slot_->world) slot_->world->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    slot_->shapeDirty = true;
    if (slot_->world) slot_->world->ColliderChanged(*this);
}

bool Collider::EnsureShape(const Vec3& scale) {
    if (slot_->shape && !slot_->shapeDirty && slot_->shapeScale == scale) return false;
    slot_->shape = MakeShape(scale);
    // Contacts and ray hits find their collider through the shape.
    slot_->shape->setUserPointer(this);
    slot_->shapeScale = scale;
    slot_->shapeDirty = false;
    btVector3 lo, hi;
    slot_->shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // Thinnest side of the unrotated box: a capsule 1 by 2 by 1 gives 1.
    slot_->minExtent = std::min(size.x(), std::min(size.y(), size.z()));
    return true;
}

Ref<RigidBody> Collider::AttachedRigidbody() const {
    return Ref<RigidBody>(PhysicsWorld::FindBodyFor(*this));
}

Aabb Collider::Bounds() const {
    const Transform& t = GetTransform();
    // MakeShape takes an absolute scale, so a mirrored object measures like a plain one.
    const Vec3 scale = glm::abs(t.LossyScale());
    // The built shape may be in Bullet's hands: never replace it here, measure a fresh one.
    std::unique_ptr<btConvexShape> fresh;
    const btConvexShape* shape = slot_->shape.get();
    if (!shape || slot_->shapeDirty || slot_->shapeScale != scale) {
        fresh = MakeShape(scale);
        shape = fresh.get();
    }
    btVector3 lo, hi;
    // The centre is applied here because the shape itself sits on the origin.
    shape->getAabb(ToBt(t.TransformPoint(center_), t.Rotation()), lo, hi);
    return {FromBt(lo), FromBt(hi)};
}

void Collider::OnActivate() {
    Engine::Current().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDeactivate() {
    // Without a world there is nothing to leave.
    if (slot_->world) slot_->world->RemoveCollider(*this);
}

}  // namespace engine
