// PhysicsWorld: ray casts, and the Physics facade over the running engine's world.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSlots.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/PhysicsWorldBullet.h"
#include "platform/engine/physics/RayShapes.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine {
namespace {

/// Longest ray Bullet is asked for, metres (an infinite length becomes this).
constexpr float kMaxRayLength = 1e6f;

}  // namespace

/// Visits the objects whose boxes the ray crosses and keeps the closest accepted collider;
/// compound bodies are judged per child collider.
struct PhysicsWorld::RayCollector : btBroadphaseRayCallback {
    RayCollector(const btVector3& f, const btVector3& d, float length, uint32_t m, bool t)
        : from(f), dir(d), best(length), mask(m), triggers(t) {
        for (int k = 0; k < 3; ++k) {
            // A zero component would divide by zero, so it gets a huge inverse instead. Direction
            // (0, -1, 0) gives inverses (large, -1, large) and signs (0, 1, 0), which Bullet's box
            // test uses to pick the near side on each axis.
            m_rayDirectionInverse[k] = d[k] == 0 ? BT_LARGE_FLOAT : 1 / d[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        // This bounds the broadphase walk and stays at the full length while `best` shrinks, so
        // boxes behind the closest hit may still arrive and are settled in Test.
        m_lambda_max = length;
    }
    btVector3 from, dir;
    float best;  ///< distance of the closest hit so far, metres
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    // Bit n of the mask admits layer n: mask 5 admits layers 0 and 2. Triggers also need the query
    // to ask for them.
    bool Accepts(const Collider& c) const {
        return ((mask >> c.Object().Layer()) & 1u) && (triggers || !c.slot_->trigger);
    }
    void Test(const btCollisionShape& shape, const btTransform& pose, Collider& c) {
        LocalHit hit;
        // The layer and trigger check comes first, so a refused collider costs no shape test.
        // `best` is overwritten below without a comparison, so keeping the closest hit relies on
        // RayShape reporting only hits within the length passed in.
        if (!Accepts(c) || !RayShape(shape, pose, from, dir, best, hit)) return;
        best = hit.t;
        collider = &c;
        normal = hit.normal;
    }
    // Boxes come in no promised order of distance, so no hit ends the search and each path returns
    // true.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectInfo* info = InfoOf(object);
        const btCollisionShape* shape = object->getCollisionShape();
        if (!info || !shape) return true;
        if (info->collider) {
            Test(*shape, object->getWorldTransform(), *info->collider);
            return true;
        }
        if (!shape->isCompound()) return true;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            auto* c = static_cast<Collider*>(child->getUserPointer());
            // A child's transform is relative to its body, so the world pose is body times child.
            if (c) Test(*child, object->getWorldTransform() * compound->getChildTransform(i), *c);
        }
        return true;
    }
};

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is refused too. `hit` stays untouched whenever the result
    // is false.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    Sync();
    // An infinite length times a zero direction component would make the ray's end NaN.
    const float distance = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    // With a unit direction, distances along the ray are metres: direction (0, 0, 5) with a
    // maximum of 10 ends 10 m away, not 50.
    const btVector3 dir = ToBt(direction / length);
    if (rayLog_) rayLog_->push_back({origin, direction / length, distance});
    RayCollector collector(from, dir, distance, static_cast<uint32_t>(layerMask),
                           triggers == QueryTriggers::Collide);
    bt_->broadphase.rayTest(from, from + dir * distance, collector);
    if (!collector.collider) return false;
    hit.point = FromBt(from + dir * collector.best);
    hit.normal = FromBt(collector.normal.normalized());
    hit.distance = collector.best;
    hit.collider = Ref<Collider>(collector.collider);
    // Null for a collider that has no body.
    hit.rigidbody = Ref<RigidBody>(collector.collider->slot_->body);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Physics

namespace {
// Looked up on each call, so settings and queries go to the engine that is current at that moment.
PhysicsWorld& World() {
    return Engine::Current().Service<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return World().GetIgnoreLayerCollision(a, b);
}

// The order of the two colliders makes no difference, as the pair's key sorts their serials.
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    World().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return World().GetIgnoreCollision(a, b);
}

Vec3 Physics::Gravity() {
    return World().Gravity();
}

}  // namespace engine
