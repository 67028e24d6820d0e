// PhysicsWorld: which pairs may touch (layer matrix, pair ignores), and trigger contacts:
// collected during the step from Bullet's contacts and from sweeps of fast bodies, dispatched
// after it in a fixed order.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSlots.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/PhysicsWorldBullet.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine {
namespace {

// Puts the lower serial in the high half, so the argument order does not matter: serials 7 and 3
// give (3 << 32) | 7 either way. Sorting keys therefore sorts pairs by lower serial, then by
// higher, and that is the order in which trigger contacts are dispatched.
uint64_t PairKey(uint32_t a, uint32_t b) {
    const uint32_t lo = std::min(a, b), hi = std::max(a, b);
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

bool KeyNames(uint64_t key, uint32_t serial) {
    return static_cast<uint32_t>(key >> 32) == serial || static_cast<uint32_t>(key) == serial;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

/// The compound child a hit names, or -1.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    // Bullet's compound casts mark a child hit with part −1 and put the child's index in the
    // triangle field. Without such info the result is −1, which ColliderOf ignores for a shape
    // that is not a compound.
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Which pairs may touch

bool PhysicsWorld::ObjectsMayPair(const btCollisionObject& a, const btCollisionObject& b) const {
    const ObjectInfo* ia = InfoOf(&a);
    const ObjectInfo* ib = InfoOf(&b);
    if (!ia || !ib) return false;
    // Static against static never meets; neither do the parts of one body.
    if (!ia->body && !ib->body) return false;
    if (ia->body && ia->body == ib->body) return false;
    // A body whose colliders are all triggers has nothing of its own to touch with.
    if (!ia->solid && !ia->trigger) return false;
    if (!ib->solid && !ib->trigger) return false;
    // Solid pairs matter only when one side is simulated.
    if (!ia->trigger && !ib->trigger && !ia->dynamic && !ib->dynamic) return false;
    // Compound bodies are filtered per child in ChildShapesMayPair.
    if (ia->collider && ib->collider) return CollidersMayInteract(*ia->collider, *ib->collider);
    // At least one side is a compound, whose children can differ in layer and ignores. Rejecting
    // the whole pair here would also lose the children that may touch.
    return true;
}

bool PhysicsWorld::CollidersMayInteract(const Collider& a, const Collider& b) const {
    const int la = a.Object().Layer(), lb = b.Object().Layer();
    if (!((layerMasks_[la] >> lb) & 1u)) return false;
    if (ignoredPairs_.empty()) return true;
    return !IsIgnored(PairKey(a.slot_->serial, b.slot_->serial));
}

// Judges a pair collider by collider, which the broadphase cannot do for compounds. Sweeps depend
// on it too, since SweepCollector looks at neither layers nor pair ignores.
bool PhysicsWorld::TriggerPairValid(const Collider& a, const Collider& b) const {
    const ColliderSlot& sa = *a.slot_;
    const ColliderSlot& sb = *b.slot_;
    if (sa.world != this || sb.world != this) return false;
    if (!sa.trigger && !sb.trigger) return false;
    if (!sa.body && !sb.body) return false;
    if (sa.body && sa.body == sb.body) return false;
    return CollidersMayInteract(a, b);
}

bool PhysicsWorld::ChildShapesMayPair(const btCollisionShape* a, const btCollisionShape* b) {
    // The method is static and gets only shapes, so the world, and with it the layer matrix, is
    // reached through the collider stored in the shape's user pointer.
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // Shapes that are not ours (another world in the same process) or that are leaving.
    if (!ca || !cb || !ca->slot_->world) return true;
    return ca->slot_->world->CollidersMayInteract(*ca, *cb);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return nullptr;
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // An index that names no child gives null, and callers drop the contact.
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        return static_cast<Collider*>(compound->getChildShape(child)->getUserPointer());
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

uint32_t PhysicsWorld::SerialOf(const Collider& c) {
    ColliderSlot& s = *c.slot_;
    // Zero means no serial yet. The first request assigns the next number and later requests
    // return the same one, so pair keys stay comparable from step to step.
    if (!s.serial) s.serial = ++nextSerial_;
    return s.serial;
}

// ---------------------------------------------------------------------------------------------
// Layer matrix and pair ignores

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        ErrorLog::Write(
            fmt::format("IgnoreLayerCollision: layers are 0..31; refused {} and {}", a, b));
        return;
    }
    // The old rows are kept to detect a call that changes nothing, which then skips the flush and
    // the re-forming of pairs.
    const uint32_t rowA = layerMasks_[a], rowB = layerMasks_[b];
    if (ignore) {
        // Both rows are written to keep the matrix symmetric. Ignoring layers 3 and 5 clears bit 5
        // of row 3 and bit 3 of row 5.
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
    if (rowA == layerMasks_[a] && rowB == layerMasks_[b]) return;
    // Bullet filters a pair only when it forms: pairs already touching are formed again.
    Flush();
    for (Collider* c : colliders_) {
        const int layer = c->Object().Layer();
        if (layer == a || layer == b) RefreshObjectOf(*c);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !((layerMasks_[a] >> b) & 1u);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const uint64_t key = PairKey(SerialOf(a), SerialOf(b));
    const auto at = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    const bool present = at != ignoredPairs_.end() && *at == key;
    if (ignore == present) return;
    if (!ignore) {
        ignoredPairs_.erase(at);
        // Bullet forms a pair only when a proxy moves or is made: a resting pair that may touch
        // again needs its proxies made anew.
        Flush();
        RefreshObjectOf(a);
        RefreshObjectOf(b);
        return;
    }
    // Ignores come often (a projectile against its shooter at each launch): room for many from
    // the start, so that one more takes nothing from the heap.
    if (ignoredPairs_.capacity() == 0) {
        ignoredPairs_.reserve(kIgnoredPairsRoom);
        ignoredPairs_.insert(ignoredPairs_.begin(), key);
    } else {
        ignoredPairs_.insert(at, key);
    }
    // The colliders' objects as they are now (one just activated joins Bullet here), so the
    // pair looked up is the one that would touch.
    Flush();
    DropPairOf(a, b);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    if (!a.slot_->serial || !b.slot_->serial) return false;
    return IsIgnored(PairKey(a.slot_->serial, b.slot_->serial));
}

bool PhysicsWorld::IsIgnored(uint64_t key) const {
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), key);
}

btCollisionObject* PhysicsWorld::BulletObjectOf(const Collider& c) const {
    const ColliderSlot& s = *c.slot_;
    if (s.object && s.object->getBroadphaseHandle()) return s.object.get();
    if (s.partOf && s.partOf->slot_->inWorld) return s.partOf->slot_->body.get();
    return nullptr;
}

void PhysicsWorld::DropPairOf(const Collider& a, const Collider& b) {
    btCollisionObject* oa = BulletObjectOf(a);
    btCollisionObject* ob = BulletObjectOf(b);
    if (!oa || !ob || oa == ob) return;
    btOverlappingPairCache* cache = bt_->world.getPairCache();
    btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle());
    // Not touching: the filter keeps the pair from forming.
    if (!pair) return;
    if (ObjectsMayPair(*oa, *ob)) {
        // Other parts of a compound body still touch: only the contacts go (a stale one would
        // keep a box held up); the parts are filtered again at the next step.
        cache->cleanOverlappingPair(*pair, &bt_->dispatcher);
    } else {
        cache->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                     &bt_->dispatcher);
    }
    oa->activate();
    ob->activate();
}

void PhysicsWorld::RefreshObjectOf(Collider& c) {
    ColliderSlot& s = *c.slot_;
    btCollisionObject* object = BulletObjectOf(c);
    if (!object) return;
    // Dropping the pairs throws their contacts away (a stale contact would keep a box held up),
    // and the new pairs pass through the filter again.
    WakeTouching(*object);
    bt_->world.refreshBroadphaseProxy(object);
    object->activate();
    if (s.body) s.body->slot_->body->activate();
}

void PhysicsWorld::ScanLayers() {
    // Colliders registered since the last scan took their layers when they were added.
    const uint64_t version = SceneObject::LayerVersion();
    if (version == scannedLayers_) return;
    scannedLayers_ = version;
    for (Collider* c : colliders_) {
        ColliderSlot& s = *c->slot_;
        const int layer = c->Object().Layer();
        if (layer == s.layer) continue;
        s.layer = layer;
        RefreshObjectOf(*c);
    }
}

void PhysicsWorld::OnObjectRemoved(SceneObject& object) {
    if (ignoredPairs_.empty()) return;
    for (Collider* c : object.GetComponents<Collider>()) {
        const uint32_t serial = c->slot_->serial;
        if (!serial) continue;
        std::erase_if(ignoredPairs_, [serial](uint64_t key) { return KeyNames(key, serial); });
    }
}

// ---------------------------------------------------------------------------------------------
// Trigger contacts

/// Every object a collider's shape crosses on its way from one pose to another.
struct PhysicsWorld::SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(PhysicsWorld& o, Collider& m) : owner(o), mover(m) {}
    PhysicsWorld& owner;
    Collider& mover;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo* info =
            InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        const ColliderSlot& s = *mover.slot_;
        if (!info || info->body == s.body) return false;
        // A solid collider enters triggers only.
        if (!s.trigger && !info->trigger) return false;
        return info->solid || info->trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        Collider* other = ColliderOf(*r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
        // The same collider may be reported more than once, or also by a manifold.
        // CollectTriggerContacts removes the duplicates.
        if (other) owner.AddContact(mover, *other);
        // Keep the fraction: every crossing counts, not only the closest.
        return m_closestHitFraction;
    }
};

// Reports only pairs that were not overlapping in the last step. With last step's keys {K1, K2}
// and now {K2, K3}, only K3 becomes an event; K1 is forgotten and would be reported again if it
// came back.
void PhysicsWorld::CollectTriggerContacts() {
    current_.clear();
    events_.clear();
    if (triggerCount_ > 0) {
        CollectManifoldContacts();
        SweepFastBodies();
    }
    // The sort puts equal keys side by side for the removal below, fixes the order of the events,
    // and leaves the keys ready for the next step's binary search.
    std::sort(current_.begin(), current_.end(),
              [](const PairEntry& x, const PairEntry& y) { return x.key < y.key; });
    current_.erase(
        std::unique(current_.begin(), current_.end(),
                    [](const PairEntry& x, const PairEntry& y) { return x.key == y.key; }),
        current_.end());
    for (const PairEntry& e : current_) {
        if (std::binary_search(previous_.begin(), previous_.end(), e.key)) continue;
        // The bodies are recorded now, as receivers may change the scene before the event's turn
        // comes. Refs are held instead of pointers so that dispatch can tell when a side is gone.
        events_.push_back({Ref<Collider>(e.a), Ref<Collider>(e.b), Ref<RigidBody>(e.a->slot_->body),
                           Ref<RigidBody>(e.b->slot_->body)});
    }
    previous_.clear();
    for (const PairEntry& e : current_) previous_.push_back(e.key);
}

void PhysicsWorld::CollectManifoldContacts() {
    btDispatcher& d = bt_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // When both sides respond to contact the pair is a solid one and cannot be a trigger
        // contact.
        if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Points near but outside the shapes are kept by Bullet for later steps.
            if (pt.getDistance() >= 0) continue;
            Collider* a = ColliderOf(*o0, pt.m_index0);
            Collider* b = ColliderOf(*o1, pt.m_index1);
            if (a && b) AddContact(*a, *b);
        }
    }
}

void PhysicsWorld::SweepFastBodies() {
    for (RigidBody* rb : bodies_) {
        BodySlot& s = *rb->slot_;
        if (!s.inWorld || s.colliders.empty()) continue;
        const btTransform& post = s.body->getWorldTransform();
        const float moved2 = (post.getOrigin() - s.preStep.getOrigin()).length2();
        // Compares squares to avoid a root: with a smallest size of 0.1 m, a move of 0.25 m is
        // swept (0.0625 > 0.01) and one of 0.05 m is not. Only the distance between positions
        // counts, so a body that merely turns is not swept.
        if (!(moved2 > s.minExtent * s.minExtent)) continue;
        // Bullet places a body at its centre of mass, while the colliders' local poses are
        // relative to the unshifted frame. Shifting by −com leads back to that frame at both ends
        // of the step.
        const btTransform from = s.preStep * Offset(-s.com);
        const btTransform to = post * Offset(-s.com);
        for (Collider* c : s.colliders)
            SweepCollider(*c, from * c->slot_->local, to * c->slot_->local);
    }
}

void PhysicsWorld::SweepCollider(Collider& c, const btTransform& from, const btTransform& to) {
    if (!c.slot_->shape) return;
    SweepCollector collector(*this, c);
    bt_->world.convexSweepTest(c.slot_->shape.get(), from, to, collector, 0);
}

void PhysicsWorld::AddContact(Collider& a, Collider& b) {
    if (!TriggerPairValid(a, b)) return;
    // Ordering by serial makes the entry independent of which side Bullet or the sweep named
    // first.
    const bool aFirst = a.slot_->serial < b.slot_->serial;
    current_.push_back(
        {PairKey(a.slot_->serial, b.slot_->serial), aFirst ? &a : &b, aFirst ? &b : &a});
}

// Once its keys are gone, an overlap that still lasts counts as new in the next collection and is
// reported again. Erasing keeps the remaining keys sorted, as the binary search needs.
void PhysicsWorld::ForgetContactsOf(uint32_t serial) {
    std::erase_if(previous_, [serial](uint64_t key) { return KeyNames(key, serial); });
}

void PhysicsWorld::DispatchTriggerContacts() {
    for (const TriggerEvent& e : events_) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        // A receiver of an earlier event may have removed either collider; the whole event is then
        // dropped for both sides.
        if (!a || !b) continue;
        Notify(a->Object(), *b);
        // The body's object is told separately only when the collider sits on another object, for
        // example a child, so no object hears of one collider's contact twice.
        if (RigidBody* body = e.bodyA.Get(); body && &body->Object() != &a->Object())
            Notify(body->Object(), *b);
        Notify(b->Object(), *a);
        if (RigidBody* body = e.bodyB.Get(); body && &body->Object() != &b->Object())
            Notify(body->Object(), *a);
    }
}

void PhysicsWorld::Notify(SceneObject& object, Collider& other) {
    // Copy: a receiver may add components to its object.
    receivers_.assign(object.Components().begin(), object.Components().end());
    for (Component* c : receivers_) {
        // Asked just before each call, because an earlier receiver may have switched this
        // component off.
        if (!c->IsLive()) continue;
        engine_.Guard(c, "OnTriggerContact", [&] { c->OnTriggerContact(other); });
    }
}

}  // namespace engine
