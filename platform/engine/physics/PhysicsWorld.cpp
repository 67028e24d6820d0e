// PhysicsWorld: the Bullet world, registration, and rebuilding what changed.
//
// Sections: the Bullet objects; construction; registration; Flush; colliders; bodies; joints.
// The step and transform sync are in PhysicsWorldStep.cpp, filtering and trigger contacts in
// PhysicsWorldContacts.cpp, ray casts in PhysicsWorldQueries.cpp.

#include "platform/engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/StableSort.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Joint.h"
#include "platform/engine/physics/PhysicsSlots.h"
#include "platform/engine/physics/PhysicsWorldBullet.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Removes every occurrence and keeps the order of the rest; a value that is absent leaves the list
// unchanged.
template <typename T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

/// Removes entry `i` of a registration list in O(1); returns the entry moved into its place.
template <typename T>
T* SwapRemoveAt(std::vector<T*>& list, size_t i, const T* expected) {
    assert(i < list.size() && list[i] == expected && "physics registration lists out of step");
    (void)expected;
    // The last entry fills the gap, so order is not kept. Removing 0 from [A, B, C] gives [C, B]
    // and returns C, whose stored index the caller must then set to 0; removing the last entry
    // returns null.
    list[i] = list.back();
    list.pop_back();
    return i < list.size() ? list[i] : nullptr;
}

// Weighs the shapes against each other when ComputeMass divides a body's mass. An unlisted shape
// type counts as 0 and so gets no mass beside shapes that have volume.
float ShapeVolume(const btConvexShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const float r = c.getRadius();
            // A cylinder of height 2 * halfHeight plus the two caps, which make one sphere. With r
            // = 0.5 and halfHeight = 0.5 that is about 0.785 + 0.524 = 1.309.
            return kPi * r * r * 2.0f * c.getHalfHeight() + 4.0f / 3.0f * kPi * r * r * r;
        }
        default:
            return 0;
    }
}

/// A rotation whose X axis is `axis` (any length; zero gives the identity).
btMatrix3x3 BasisAlong(btVector3 axis) {
    if (axis.length2() < 1e-12f) return btMatrix3x3::getIdentity();
    axis.normalize();
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and could not be normalised. An axis close to Y therefore uses X instead.
    const btVector3 helper = std::abs(axis.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
    const btVector3 z = axis.cross(helper).normalized();
    // This order keeps the basis right-handed: axis (1, 0, 0) gives z = (0, 0, 1) and y = (0, 1,
    // 0), the identity.
    const btVector3 y = z.cross(axis);
    return btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
}

Vec3 AbsScale(const Collider& c) {
    return glm::abs(c.GetTransform().LossyScale());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bt_(std::make_unique<Bullet>()) {
    bt_->filter.owner = this;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet would otherwise recompute every object's bounds each step, the static scenery's
    // too. Everything that moves without Bullet (static colliders and triggers placed by code,
    // bodies moved by code) has its bounds updated where it is moved; Bullet keeps those of
    // the awake bodies it moves itself.
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
    bt_->world.setInternalTickCallback(&PhysicsWorld::PostTick, this, false);
    // Bullet asks these globals about each pair of compound children: layers and pair ignores
    // apply per collider, also inside compound bodies.
    gCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesMayPair;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesMayPair;
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left already (removal steps run before the subsystems go).
    while (!joints_.empty()) RemoveJoint(*joints_.back());
    while (!bodies_.empty()) RemoveBody(*bodies_.back());
    while (!colliders_.empty()) RemoveCollider(*colliders_.back());
    retiredShapes_.clear();
    // These callbacks are process-wide, so each is cleared only while it is still the one set by
    // the constructor; a callback installed later by other code stays.
    if (gCompoundChildShapePairCallback == &PhysicsWorld::ChildShapesMayPair) {
        gCompoundChildShapePairCallback = nullptr;
    }
    if (gCompoundCompoundChildShapePairCallback == &PhysicsWorld::ChildShapesMayPair) {
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return bt_->world;
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(bt_->world.getGravity());
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderSlot& s = *c.slot_;
    assert(!s.world && "a collider was registered twice with the physics");
    s.world = this;
    s.owner = &c;
    c.GetTransform().AddWatch(s);
    s.index = colliders_.size();
    colliders_.push_back(&c);
    SerialOf(c);
    s.body = nullptr;
    s.dirty = true;
    s.layer = c.Object().Layer();
    attachmentsDirty_ = structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderSlot& s = *c.slot_;
    if (s.world != this) return;
    RemoveStandalone(c);
    RetireShape(c);
    if (s.body) EraseValue(s.body->slot_->colliders, &c);
    s.body = nullptr;
    if (Collider* moved = SwapRemoveAt(colliders_, s.index, &c)) moved->slot_->index = s.index;
    ForgetContactsOf(s.serial);
    ForgetMoved(c);
    c.GetTransform().RemoveWatch(s);
    s.world = nullptr;
    s.owner = nullptr;
    s.dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::ColliderChanged(Collider&) {
    structureDirty_ = true;
}

void PhysicsWorld::AddBody(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    assert(!s.world && "a rigid body was registered twice with the physics");
    s.world = this;
    s.owner = &rb;
    rb.GetTransform().AddWatch(s);
    s.index = bodies_.size();
    bodies_.push_back(&rb);
    s.dirty = true;
    attachmentsDirty_ = structureDirty_ = orderDirty_ = true;
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    if (s.world != this) return;
    DropConstraintsOf(rb);
    TakeOutOfWorld(rb);
    for (Collider* p : s.parts) p->slot_->partOf = nullptr;
    s.parts.clear();
    s.body->setCollisionShape(nullptr);
    s.compound.reset();
    // Its colliders go back to being static or join an outer body at the next flush.
    for (Collider* c : s.colliders) {
        RemoveStandalone(*c);
        c->slot_->body = nullptr;
        c->slot_->dirty = true;
    }
    s.colliders.clear();
    EraseValue(dynamicOrder_, &rb);
    if (RigidBody* moved = SwapRemoveAt(bodies_, s.index, &rb)) moved->slot_->index = s.index;
    ForgetMoved(rb);
    rb.GetTransform().RemoveWatch(s);
    s.world = nullptr;
    s.owner = nullptr;
    s.dirty = true;
    attachmentsDirty_ = structureDirty_ = orderDirty_ = true;
}

void PhysicsWorld::BodyChanged(RigidBody&) {
    structureDirty_ = true;
}

// Flush rebuilds a body only when its slot is marked; the world's flag alone just lets Flush run.
// Both are needed, and BodyChanged sets only the second.
void PhysicsWorld::MarkBodyDirty(RigidBody& rb) {
    rb.slot_->dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::AddJoint(Joint& j) {
    JointSlot& s = *j.slot_;
    assert(!s.world && "a joint was registered twice with the physics");
    s.world = this;
    s.index = joints_.size();
    joints_.push_back(&j);
    s.dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    JointSlot& s = *j.slot_;
    if (s.world != this) return;
    // The captured frames stay in the slot, so a joint that is deactivated and activated again
    // keeps its first rest pose.
    DropConstraint(j);
    if (Joint* moved = SwapRemoveAt(joints_, s.index, &j)) moved->slot_->index = s.index;
    s.world = nullptr;
}

// The search starts at the collider's own object and climbs through its parents. A body that is
// not registered is passed over, so a collider under an inactive body can attach to an active one
// further up.
RigidBody* PhysicsWorld::FindBodyFor(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        for (Component* comp : t->Object().Components()) {
            auto* rb = dynamic_cast<RigidBody*>(comp);
            if (rb && rb->slot_->world) return rb;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Flush

void PhysicsWorld::Flush() {
    if (!structureDirty_) return;
    assert(!flushing_ && "PhysicsWorld::Flush re-entered");
    flushing_ = true;
    // The order matters because each stage marks work for later ones: attachments mark colliders
    // and bodies, colliders mark bodies, and rebuilding a body marks its joints. One pass
    // therefore settles everything.
    if (attachmentsDirty_) ResolveAttachments();
    for (Collider* c : colliders_) {
        if (c->slot_->dirty) RebuildCollider(*c);
    }
    for (RigidBody* rb : bodies_) {
        if (rb->slot_->dirty) RebuildBody(*rb);
    }
    for (Joint* j : joints_) {
        if (j->slot_->dirty) RebuildJoint(*j);
    }
    // Every body that used a retired shape has just been rebuilt without it.
    retiredShapes_.clear();
    // Runs after the bodies because RebuildBody sets orderDirty_ again, and the order depends on
    // the motion type and depth it has just stored.
    if (orderDirty_) RebuildDynamicOrder();
    triggerCount_ = static_cast<int>(std::count_if(
        colliders_.begin(), colliders_.end(), [](const Collider* c) { return c->slot_->trigger; }));
    // Cleared last, since the stages above set it again while marking bodies and joints.
    structureDirty_ = false;
    flushing_ = false;
}

void PhysicsWorld::ResolveAttachments() {
    attachmentsDirty_ = false;
    resolvedStructure_ = SceneObject::StructureVersion();
    for (Collider* c : colliders_) {
        ColliderSlot& s = *c->slot_;
        RigidBody* body = FindBodyFor(*c);
        if (body == s.body) continue;
        if (s.body) {
            EraseValue(s.body->slot_->colliders, c);
            MarkBodyDirty(*s.body);
        }
        s.body = body;
        if (body) {
            body->slot_->colliders.push_back(c);
            MarkBodyDirty(*body);
        }
        s.dirty = true;
    }
}

// Bullet does not wake a sleeping body when its support is taken away, so a crate asleep on a
// removed floor would hang in the air. Call this before the removal, which destroys the contact
// manifolds read here. Static and kinematic neighbours ignore activate().
void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    btDispatcher& d = bt_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                         : m->getBody1() == &object ? m->getBody0()
                                                                    : nullptr;
        if (other) other->activate();
    }
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::RebuildCollider(Collider& c) {
    ColliderSlot& s = *c.slot_;
    s.dirty = false;
    s.syncedVersion = c.GetTransform().Version();
    s.layer = c.Object().Layer();
    // A collider that leaves a body's shape (now a trigger, or attached elsewhere) takes the
    // body with it into this flush.
    if (s.partOf) MarkBodyDirty(*s.partOf);
    RemoveStandalone(c);
    RefreshShape(c);
    s.trigger = c.isTrigger_;
    if (s.body) s.local = LocalPoseInBody(c, *s.body);
    // A solid collider of a body gets no object of its own. Marking the body is enough, because
    // Flush rebuilds bodies after colliders and CollectParts then picks this one up.
    if (s.body && !s.trigger) {
        MarkBodyDirty(*s.body);
        return;
    }
    AddStandalone(c);
}

void PhysicsWorld::RefreshShape(Collider& c) {
    ColliderSlot& s = *c.slot_;
    const Vec3 scale = AbsScale(c);
    // Moving or turning a collider keeps its shape; a changed size or world scale, or a shape
    // retired earlier, leads to a new one.
    if (s.shape && !s.shapeDirty && s.shapeScale == scale) return;
    RetireShape(c);
    c.EnsureShape(scale);
}

void PhysicsWorld::RetireShape(Collider& c) {
    ColliderSlot& s = *c.slot_;
    if (!s.partOf) {
        // Not in a body's shape, and out of the world: nothing refers to it.
        s.shape.reset();
        return;
    }
    BodySlot& b = *s.partOf->slot_;
    EraseValue(b.parts, &c);
    // Hits and contacts read the collider through the body's info, so a body that used this shape
    // directly must stop naming it before the rebuild.
    if (b.info.collider == &c) b.info.collider = nullptr;
    MarkBodyDirty(*s.partOf);
    s.partOf = nullptr;
    // The body's Bullet shape still points at it until the body is rebuilt in the next flush;
    // anonymous meanwhile, so no contact or hit can name a collider that has left.
    if (s.shape) {
        s.shape->setUserPointer(nullptr);
        // Ownership moves to the world, which keeps the shape alive until Flush has rebuilt the
        // body that still points at it.
        retiredShapes_.push_back(std::move(s.shape));
    }
    s.shapeDirty = true;
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
    ColliderSlot& s = *c.slot_;
    // Bullet sets the broadphase handle while an object is in a world, so a missing handle means
    // there is nothing to remove. The object itself is kept for AddStandalone to reuse.
    if (!s.object || !s.object->getBroadphaseHandle()) return;
    WakeTouching(*s.object);
    bt_->world.removeCollisionObject(s.object.get());
}

void PhysicsWorld::AddStandalone(Collider& c) {
    ColliderSlot& s = *c.slot_;
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserPointer(&s.info);
    }
    s.info = ObjectInfo{};
    s.info.body = s.body;
    s.info.collider = &c;
    s.info.trigger = s.trigger;
    s.info.solid = !s.trigger;
    s.object->setCollisionShape(s.shape.get());
    int flags = s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (s.body) {
        // A trigger of a body: moved by us to follow the body, never asleep.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        s.object->forceActivationState(DISABLE_DEACTIVATION);
        s.object->setWorldTransform(BodyFrame(*s.body) * s.local);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        s.object->setWorldTransform(StaticPose(c));
        // Solid scenery asleep, as Bullet keeps its own static bodies: its step then leaves
        // the scenery's bounds alone (PlaceStatic updates them when code moves one), and a body
        // asleep on it is not tested against it until it wakes. A static trigger stays awake:
        // Bullet tests no pair of two sleepers, and a sleeping body inside it must still enter.
        s.object->forceActivationState(s.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    s.object->setCollisionFlags(flags);
    bt_->world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::RebuildBody(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    s.dirty = false;
    DropConstraintsOf(rb);
    TakeOutOfWorld(rb);
    CollectParts(rb);
    ComputeMass(rb);
    BuildBodyShape(rb);
    ApplyMotionType(rb);
    ApplyBodySettings(rb);
    const Transform& t = rb.GetTransform();
    const btTransform com = ToBt(t.Position(), t.Rotation()) * Offset(s.com);
    s.body->setCenterOfMassTransform(com);
    s.body->setInterpolationWorldTransform(com);
    bt_->world.addRigidBody(s.body.get(), btBroadphaseProxy::DefaultFilter,
                            btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    // Bullet gave it its exact bounds on the way in.
    s.fatBounds = false;
    s.syncedVersion = t.Version();
    s.depth = Depth(t);
    orderDirty_ = true;
    PlaceTriggersOf(rb);
}

void PhysicsWorld::CollectParts(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    for (Collider* p : s.parts) p->slot_->partOf = nullptr;
    s.parts.clear();
    s.minExtent = std::numeric_limits<float>::infinity();
    s.minSolidHalfExtent = std::numeric_limits<float>::infinity();
    for (Collider* c : s.colliders) {
        ColliderSlot& cs = *c->slot_;
        // Triggers count towards minExtent but not towards the solid half extent. A solid of 0.4 m
        // and a trigger of 0.2 m give 0.2 for the first and 0.4 * 0.5 = 0.2 for the second.
        s.minExtent = std::min(s.minExtent, cs.minExtent);
        if (cs.trigger) continue;
        s.parts.push_back(c);
        cs.partOf = &rb;
        s.minSolidHalfExtent = std::min(s.minSolidHalfExtent, cs.minExtent * 0.5f);
    }
    // Without solid parts the value would stay infinite; 0 makes ApplyBodySettings leave
    // continuous collision off.
    if (s.parts.empty()) s.minSolidHalfExtent = 0;
    // Compound children in a fixed order, so runs repeat exactly.
    std::sort(s.parts.begin(), s.parts.end(), [](const Collider* a, const Collider* b) {
        return a->slot_->serial < b->slot_->serial;
    });
}

void PhysicsWorld::ComputeMass(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    // The solid shapes carry the mass; a body with triggers only (all its colliders) takes
    // theirs.
    const std::vector<Collider*>& shapes = s.parts.empty() ? s.colliders : s.parts;
    const float mass = rb.mass_;
    if (shapes.empty()) {
        s.com = rb.customCom_ ? ToBt(rb.com_) : btVector3(0, 0, 0);
        s.inertia = btVector3(1, 1, 1) * (0.1f * mass);
        return;
    }
    float volume = 0;
    for (Collider* c : shapes) volume += ShapeVolume(*c->slot_->shape);
    auto share = [&](Collider* c) {
        return volume > 0 ? mass * ShapeVolume(*c->slot_->shape) / volume
                          : mass / static_cast<float>(shapes.size());
    };
    btVector3 com(0, 0, 0);
    for (Collider* c : shapes) com += c->slot_->local.getOrigin() * share(c);
    s.com = rb.customCom_ ? ToBt(rb.com_) : com / mass;
    // Inertia about the centre of mass: each shape's own, turned into the body frame, plus the
    // parallel-axis term. Bullet takes a diagonal, so the products of inertia are dropped.
    btMatrix3x3 total(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Collider* c : shapes) {
        const float m = share(c);
        btVector3 own;
        c->slot_->shape->calculateLocalInertia(m, own);
        const btMatrix3x3& r = c->slot_->local.getBasis();
        total += r.scaled(own) * r.transpose();
        const btVector3 d = c->slot_->local.getOrigin() - s.com;
        const btMatrix3x3 outer(d.x() * d.x(), d.x() * d.y(), d.x() * d.z(), d.y() * d.x(),
                                d.y() * d.y(), d.y() * d.z(), d.z() * d.x(), d.z() * d.y(),
                                d.z() * d.z());
        const float d2 = d.length2();
        total += btMatrix3x3(d2, 0, 0, 0, d2, 0, 0, 0, d2) * m;
        total -= outer * m;
    }
    const float floor = 1e-7f * mass;
    s.inertia = btVector3(std::max(total[0][0], floor), std::max(total[1][1], floor),
                          std::max(total[2][2], floor));
}

void PhysicsWorld::BuildBodyShape(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    s.info.collider = nullptr;
    s.info.solid = !s.parts.empty();
    s.info.dynamic = !rb.isKinematic_;
    // A shape used directly sits exactly at Bullet's body origin, the centre of mass. Any offset,
    // rotation or custom centre of mass therefore needs a compound to hold the child pose.
    const bool direct = s.parts.size() == 1 && s.com.isZero() &&
                        s.parts[0]->slot_->local == btTransform::getIdentity();
    if (direct) {
        // One centred collider: its shape serves as the body's shape, no compound needed.
        s.body->setCollisionShape(s.parts[0]->slot_->shape.get());
        s.info.collider = s.parts[0];
        s.compound.reset();
        return;
    }
    // A body without solid parts gets an empty compound, so it still has a shape. The first
    // argument turns on Bullet's tree over the children, used here from five parts up.
    auto compound =
        std::make_unique<btCompoundShape>(s.parts.size() > 4, static_cast<int>(s.parts.size()));
    for (Collider* c : s.parts) {
        // Child poses are relative to the centre of mass: a collider at (0, 1, 0) with the centre
        // of mass at the same point becomes a child at the origin.
        compound->addChildShape(Offset(-s.com) * c->slot_->local, c->slot_->shape.get());
    }
    s.body->setCollisionShape(compound.get());
    // The old compound is freed by this assignment, so the body must have been pointed at the new
    // one first.
    s.compound = std::move(compound);
}

void PhysicsWorld::ApplyMotionType(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    btRigidBody& b = *s.body;
    const int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                btCollisionObject::CF_STATIC_OBJECT);
    b.setDamping(0, 0);
    if (rb.isKinematic_) {
        // Mass 0 marks the body static to Bullet; the kinematic flag on top makes it follow us.
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Without this Bullet puts it to sleep and then ignores its targets.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Both flags may remain from an earlier kinematic spell and are stripped, or Bullet would
        // go on treating the body as immovable.
        b.setCollisionFlags(flags);
        b.setMassProps(rb.mass_, s.inertia);
        // The forced call is needed because the ordinary setter does not leave
        // DISABLE_DEACTIVATION, the state a kinematic body was put in.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    b.updateInertiaTensor();
    s.kinematicInWorld = rb.isKinematic_;
}

void PhysicsWorld::ApplyBodySettings(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    btRigidBody& b = *s.body;
    // The flag keeps Bullet from resetting the body's gravity when it is added or when the world
    // gravity is set.
    if (rb.useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(bt_->world.getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    const bool ccd =
        rb.continuous_ && s.minSolidHalfExtent > 0 && std::isfinite(s.minSolidHalfExtent);
    // With a half extent of 0.1 m, Bullet sweeps a sphere of radius 0.08 m once the body moves
    // more than 0.1 m in a step. A threshold of 0 turns sweeping off.
    b.setCcdMotionThreshold(ccd ? s.minSolidHalfExtent : 0.0f);
    b.setCcdSweptSphereRadius(ccd ? 0.8f * s.minSolidHalfExtent : 0.0f);
    // RebuildBody calls this while the body is out of the world, so the wake-up concerns settings
    // applied to a body already in it.
    if (s.inWorld && !rb.isKinematic_) b.activate(true);
}

void PhysicsWorld::TakeOutOfWorld(RigidBody& rb) {
    BodySlot& s = *rb.slot_;
    if (!s.inWorld) return;
    WakeTouching(*s.body);
    bt_->world.removeRigidBody(s.body.get());
    s.inWorld = false;
}

void PhysicsWorld::RebuildDynamicOrder() {
    orderDirty_ = false;
    dynamicOrder_.clear();
    for (RigidBody* rb : bodies_) {
        if (rb->slot_->inWorld && !rb->slot_->kinematicInWorld) dynamicOrder_.push_back(rb);
    }
    StableSort(
        dynamicOrder_.begin(), dynamicOrder_.end(),
        [](const RigidBody* a, const RigidBody* b) { return a->slot_->depth < b->slot_->depth; },
        orderScratch_);
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::RebuildJoint(Joint& j) {
    JointSlot& s = *j.slot_;
    // Cleared before the early returns, so a joint whose bodies are not ready just waits. When
    // such a body is rebuilt, DropConstraintsOf marks the joint again, and Flush reaches joints
    // after bodies.
    s.dirty = false;
    DropConstraint(j);
    RigidBody* own = j.GetComponent<RigidBody>();
    RigidBody* connected = j.connectedBody.Get();
    if (!own || !own->slot_->inWorld) return;
    if (connected && !connected->slot_->inWorld) return;
    if (connected == own) {
        ErrorLog::Write(
            fmt::format("{}: {}: connectedBody is the joint's own body; the joint holds nothing",
                        j.Object().Path(), j.Type().name));
        return;
    }
    // Captured before the kinematic test, so a ragdoll still posed by animation already fixes its
    // rest pose here, not at its release.
    if (!s.captured) CaptureJointFrames(j, *own, connected);
    if (own->isKinematic_ || (connected && connected->isKinematic_)) return;
    // The stored frames are relative to the objects' origins and are shifted to the centre of mass
    // here. A later change of the centre of mass thus needs no new capture.
    const btTransform frameA = Offset(-own->slot_->com) * s.frameA;
    const btTransform frameB = connected ? Offset(-connected->slot_->com) * s.frameB : s.frameB;
    // Bullet's fixed body sits at the world origin, so frameB can stay in world coordinates when
    // there is no connected body.
    btRigidBody& b = connected ? *connected->slot_->body : btTypedConstraint::getFixedBody();
    s.constraint = j.MakeConstraint(*own->slot_->body, b, frameA, frameB);
    // The second argument turns off collisions between the two linked bodies.
    bt_->world.addConstraint(s.constraint.get(), true);
    s.own = own;
    s.connected = connected;
}

void PhysicsWorld::CaptureJointFrames(Joint& j, const RigidBody& own, const RigidBody* connected) {
    JointSlot& s = *j.slot_;
    const Transform& ot = own.GetTransform();
    const btTransform ownFrame = ToBt(ot.Position(), ot.Rotation());
    // The anchor goes through the full transform, scale included, while the frame itself has only
    // position and rotation. A body at (1, 0, 0), unrotated and unscaled, with anchor (0, 1, 0)
    // gives a joint at (1, 1, 0) and frameA's origin at (0, 1, 0).
    const btTransform joint(ownFrame.getBasis() * BasisAlong(ToBt(j.axis)),
                            ToBt(ot.TransformPoint(j.anchor)));
    s.frameA = ownFrame.inverse() * joint;
    btTransform target = joint;
    if (connected) {
        const Transform& ct = connected->GetTransform();
        // A given anchor moves only the origin. The rotation stays that of the joint, so both
        // frames are aligned at capture and angles start from zero.
        if (!j.autoConfigureConnectedAnchor)
            target.setOrigin(ToBt(ct.TransformPoint(j.connectedAnchor)));
        s.frameB = ToBt(ct.Position(), ct.Rotation()).inverse() * target;
    } else {
        if (!j.autoConfigureConnectedAnchor) target.setOrigin(ToBt(j.connectedAnchor));
        s.frameB = target;
    }
    s.captured = true;
}

void PhysicsWorld::DropConstraint(Joint& j) {
    JointSlot& s = *j.slot_;
    if (!s.constraint) return;
    // Bullet's world holds a plain pointer to the constraint, so it is removed there before being
    // freed.
    bt_->world.removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.own = s.connected = nullptr;
}

void PhysicsWorld::DropConstraintsOf(const RigidBody& rb) {
    for (Joint* j : joints_) {
        JointSlot& s = *j->slot_;
        // A joint may hold the body through its constraint or merely name it, for instance while
        // waiting for it to enter the world. Both must be rebuilt, and the recorded pointers still
        // find the constraint if connectedBody was reassigned meanwhile.
        const bool holds = s.own == &rb || s.connected == &rb;
        const bool names = j->GetComponent<RigidBody>() == &rb || j->connectedBody.Get() == &rb;
        if (holds) DropConstraint(*j);
        if (holds || names) {
            s.dirty = true;
            structureDirty_ = true;
        }
    }
}

}  // namespace engine
