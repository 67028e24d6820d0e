#pragma once
// The Bullet objects of a PhysicsWorld and its broadphase filter. Internal to the physics module.

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

/// Decides which pairs of collision objects Bullet considers at all (replaces its group/mask
/// test): the layer matrix, pair ignores, and the rule that one side must have a body.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return owner->ObjectsMayPair(*a, *b);
    }
};

/// Bullet's world, but the step leaves the bounds of kinematic bodies alone: they move only
/// when the scene pushes them, and PhysicsWorld::PushBody keeps their broadphase boxes then.
struct PhysicsWorld::DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->isActive() && !o->isKinematicObject()) updateSingleAabb(o);
        }
    }
};

struct PhysicsWorld::Bullet {
    Filter filter;  ///< first, so it outlives the world that calls it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace engine
