// PhysicsWorld: transform sync both ways, drag, and the step itself.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSlots.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/PhysicsWorldBullet.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::OnSimulate(float step) {
    Sync();
    ScanLayers();
    RecordPreStep();
    bt_->world.stepSimulation(step, 0, step);
    WriteBack();
    CollectTriggerContacts();
    DispatchTriggerContacts();
}

void PhysicsWorld::Sync() {
    // After a change of structure every collider's body is looked up once, so that moves
    // need not look it up each time.
    if (SceneObject::StructureVersion() != resolvedStructure_) {
        attachmentsDirty_ = structureDirty_ = true;
    }
    Flush();
    if (movedBodies_.empty() && movedColliders_.empty()) return;
    PushMovedTransforms();
    Flush();
}

void PhysicsWorld::PreTick(btDynamicsWorld* world, float dt) {
    static_cast<PhysicsWorld*>(world->getWorldUserInfo())->ApplyDrag(dt);
}

void PhysicsWorld::PostTick(btDynamicsWorld* world, float) {
    static_cast<PhysicsWorld*>(world->getWorldUserInfo())->CapAngularVelocity();
}

void PhysicsWorld::ApplyDrag(float dt) {
    // Before Bullet adds this step's forces, so a body under gravity with drag d falls at g / d.
    for (RigidBody* rb : dynamicOrder_) {
        btRigidBody& b = *rb->slot_->body;
        if (!b.isActive()) continue;
        const float linear = std::max(0.0f, 1.0f - rb->drag * dt);
        const float angular = std::max(0.0f, 1.0f - rb->angularDrag * dt);
        if (linear != 1.0f) b.setLinearVelocity(b.getLinearVelocity() * linear);
        if (angular != 1.0f) b.setAngularVelocity(b.getAngularVelocity() * angular);
    }
}

void PhysicsWorld::CapAngularVelocity() {
    for (RigidBody* rb : dynamicOrder_) {
        btRigidBody& b = *rb->slot_->body;
        const float cap = std::max(0.0f, rb->maxAngularVelocity);
        const btVector3 w = b.getAngularVelocity();
        if (w.length2() > cap * cap) b.setAngularVelocity(w.normalized() * cap);
    }
}

void PhysicsWorld::RecordPreStep() {
    for (RigidBody* rb : bodies_) {
        BodySlot& s = *rb->slot_;
        if (!s.inWorld) continue;
        s.activeBefore = s.body->isActive();
        // A kinematic body already holds its target; where it starts from is the last pose.
        s.preStep = s.kinematicInWorld ? s.body->getInterpolationWorldTransform()
                                       : s.body->getWorldTransform();
    }
}

void PhysicsWorld::WriteBack() {
    written_.clear();
    for (RigidBody* rb : dynamicOrder_) {
        BodySlot& s = *rb->slot_;
        if (!s.activeBefore && !s.body->isActive()) continue;
        const btTransform frame = BodyFrame(*rb);
        rb->GetTransform().SetPositionAndRotation(FromBt(frame.getOrigin()),
                                                  FromBt(frame.getRotation()));
        written_.push_back(rb);
    }
    // Versions are read after every write: a parent's write moves its children's transforms too.
    for (RigidBody* rb : written_) {
        BodySlot& s = *rb->slot_;
        PlaceTriggersOf(*rb);
        s.syncedVersion = rb->GetTransform().Version();
        for (Collider* c : s.colliders) c->slot_->syncedVersion = c->GetTransform().Version();
    }
}

// ---------------------------------------------------------------------------------------------
// Scene → Bullet

void ColliderSlot::OnTransformMoved() {
    if (!world || moved) return;
    moved = true;
    world->movedColliders_.push_back(owner);
}

void BodySlot::OnTransformMoved() {
    if (!world || moved) return;
    moved = true;
    world->movedBodies_.push_back(owner);
}

void PhysicsWorld::ForgetMoved(RigidBody& rb) {
    if (!rb.slot_->moved) return;
    rb.slot_->moved = false;
    std::erase(movedBodies_, &rb);
}

void PhysicsWorld::ForgetMoved(Collider& c) {
    if (!c.slot_->moved) return;
    c.slot_->moved = false;
    std::erase(movedColliders_, &c);
}

void PhysicsWorld::PushMovedTransforms() {
    // Taken off the lists first: pushing moves no transform, but the lists stay whole either way.
    pushBodies_.swap(movedBodies_);
    pushColliders_.swap(movedColliders_);
    // In the order of the registration lists, as a walk over all of them would push: Bullet's
    // broadphase then sees the same updates in the same order whichever objects moved.
    std::sort(pushBodies_.begin(), pushBodies_.end(), [](const RigidBody* a, const RigidBody* b) {
        return a->slot_->index < b->slot_->index;
    });
    std::sort(
        pushColliders_.begin(), pushColliders_.end(),
        [](const Collider* a, const Collider* b) { return a->slot_->index < b->slot_->index; });
    // Bodies first: the colliders that follow them read their new frames.
    for (RigidBody* rb : pushBodies_) {
        BodySlot& s = *rb->slot_;
        s.moved = false;
        if (s.inWorld && !s.dirty && rb->GetTransform().Version() != s.syncedVersion) PushBody(*rb);
    }
    for (Collider* c : pushColliders_) {
        ColliderSlot& s = *c->slot_;
        s.moved = false;
        if (!s.dirty && c->GetTransform().Version() != s.syncedVersion) PushCollider(*c);
    }
    pushBodies_.clear();
    pushColliders_.clear();
}

void PhysicsWorld::PushBody(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    const Transform& t = rb.GetTransform();
    s.syncedVersion = t.Version();
    const int depth = Depth(t);
    if (depth != s.depth) {
        s.depth = depth;
        orderDirty_ = structureDirty_ = true;
    }
    const btTransform com = ToBt(t.Position(), t.Rotation()) * Offset(s.com);
    if (s.kinematicInWorld) {
        // A target: Bullet derives the velocity from the last pose, so the body pushes.
        s.body->setWorldTransform(com);
        PlaceKinematicBounds(s);
    } else {
        // Moved by code: there at once, velocity kept.
        s.body->setCenterOfMassTransform(com);
        s.body->activate(true);
        bt_->world.updateSingleAabb(s.body.get());
    }
    PlaceTriggersOf(rb);
}

void PhysicsWorld::PlaceKinematicBounds(BodySlot& s) {
    // Animated limbs move a little every frame, and every new box in the broadphase costs a
    // walk of its trees for new pairs. A box grown by a margin holds many frames of such motion;
    // rays and contacts test the exact shapes all the same.
    btBroadphaseProxy* proxy = s.body->getBroadphaseHandle();
    if (!proxy) return;
    btVector3 low, high;
    s.body->getCollisionShape()->getAabb(s.body->getWorldTransform(), low, high);
    // The contact threshold Bullet puts around every box it computes itself.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    if (s.fatBounds && low.x() >= s.fatMin.x() && low.y() >= s.fatMin.y() &&
        low.z() >= s.fatMin.z() && high.x() <= s.fatMax.x() && high.y() <= s.fatMax.y() &&
        high.z() <= s.fatMax.z()) {
        return;
    }
    const btVector3 margin(kKinematicBoundsMargin, kKinematicBoundsMargin, kKinematicBoundsMargin);
    s.fatMin = low - margin;
    s.fatMax = high + margin;
    s.fatBounds = true;
    bt_->broadphase.setAabb(proxy, s.fatMin, s.fatMax, &bt_->dispatcher);
}

void PhysicsWorld::PushCollider(Collider& c) {
    ColliderSlot& s = *c.slot_;
    s.syncedVersion = c.GetTransform().Version();
    // The body a collider belongs to changes only with the scene's structure (a re-parent, a
    // body added or removed): unchanged since every collider was looked up, it is the same.
    if (SceneObject::StructureVersion() != resolvedStructure_ && FindBodyFor(c) != s.body) {
        attachmentsDirty_ = structureDirty_ = true;
        return;
    }
    if (glm::abs(c.GetTransform().LossyScale()) != s.shapeScale) {
        s.dirty = true;
        structureDirty_ = true;
        return;
    }
    if (!s.body) {
        PlaceStatic(c);
        return;
    }
    const btTransform local = LocalPoseInBody(c, *s.body);
    if (local == s.local) return;
    s.local = local;
    if (s.trigger) {
        PlaceTrigger(c);
    } else {
        MarkBodyDirty(*s.body);
    }
}

void PhysicsWorld::PlaceStatic(Collider& c) {
    ColliderSlot& s = *c.slot_;
    if (!s.object || !s.object->getBroadphaseHandle()) return;
    s.object->setWorldTransform(StaticPose(c));
    bt_->world.updateSingleAabb(s.object.get());
    // Bodies resting on it would otherwise sleep on in the air.
    WakeTouching(*s.object);
}

void PhysicsWorld::PlaceTriggersOf(RigidBody& rb) {
    for (Collider* c : rb.slot_->colliders) {
        if (c->slot_->trigger) PlaceTrigger(*c);
    }
}

void PhysicsWorld::PlaceTrigger(Collider& c) {
    ColliderSlot& s = *c.slot_;
    if (!s.object || !s.object->getBroadphaseHandle() || !s.body) return;
    s.object->setWorldTransform(BodyFrame(*s.body) * s.local);
    bt_->world.updateSingleAabb(s.object.get());
}

btTransform PhysicsWorld::LocalPoseInBody(const Collider& c, const RigidBody& rb) {
    // Composed from local placements up to the body, so it is exactly the same number for as
    // long as nothing between the collider and the body moves, wherever the body goes.
    const Transform* bodyT = &rb.GetTransform();
    Vec3 p = c.Center();
    Quat q(1, 0, 0, 0);
    for (const Transform* t = &c.GetTransform(); t && t != bodyT; t = t->Parent()) {
        p = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * p);
        q = t->LocalRotation() * q;
    }
    // The body frame has the body's position and rotation, not its scale.
    p *= bodyT->LossyScale();
    return ToBt(p, glm::normalize(q));
}

int PhysicsWorld::Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

btTransform PhysicsWorld::StaticPose(const Collider& c) {
    const Transform& t = c.GetTransform();
    return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

btTransform PhysicsWorld::BodyFrame(const RigidBody& rb) {
    return rb.slot_->body->getWorldTransform() * Offset(-rb.slot_->com);
}

}  // namespace engine
