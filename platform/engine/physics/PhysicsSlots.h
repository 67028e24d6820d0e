#pragma once
// The Bullet side of colliders, bodies and joints. Each component owns its slot; PhysicsWorld
// fills and changes it. Internal to the physics module (include only from its .cpp files).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Transform.h"

namespace engine {

class Collider;
class RigidBody;
class PhysicsWorld;

/// What a Bullet collision object stands for; stored as the object's user pointer.
struct ObjectInfo {
    /// The body the object moves with: a body's own object or a trigger that follows a body.
    /// Null for a static collider.
    RigidBody* body = nullptr;
    /// The object's only collider; null for a body whose shape is a compound or empty.
    Collider* collider = nullptr;
    bool isBodyObject = false;  ///< the btRigidBody of `body`
    bool trigger = false;       ///< a trigger collider's own object
    bool solid = false;         ///< has a shape that takes part in contacts
    bool dynamic = false;       ///< a simulated (not kinematic) body's own object
};

inline const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<const ObjectInfo*>(object->getUserPointer());
}

/// Watches the collider's transform while it is registered: a move puts the collider on the
/// world's list of moved colliders (once until the next sync).
struct ColliderSlot final : TransformWatch {
    void OnTransformMoved() override;

    PhysicsWorld* world = nullptr;  ///< set while the collider is registered
    Collider* owner = nullptr;      ///< set while the collider is registered
    bool moved = false;             ///< on the world's list of moved colliders
    size_t index = 0;               ///< position in the world's collider list
    uint32_t serial = 0;            ///< stable id in registration order; orders trigger contacts
    std::unique_ptr<btConvexShape> shape;
    Vec3 shapeScale{0, 0, 0};     ///< absolute world scale the shape was built for
    bool shapeDirty = true;       ///< a size changed since the shape was built
    bool dirty = true;            ///< role or placement must be rebuilt
    bool trigger = false;         ///< role at the last rebuild
    RigidBody* body = nullptr;    ///< attached body (nearest registered ancestor body), or null
    RigidBody* partOf = nullptr;  ///< the body whose Bullet shape holds this collider's shape
    /// Own object of a static collider or of a body's trigger; null for a body's solid collider.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    btTransform local = btTransform::getIdentity();  ///< centre pose in the body's frame
    uint64_t syncedVersion = 0;  ///< transform version physics last read or wrote
    int layer = 0;               ///< object layer at the last scan
    float minExtent = 0;         ///< smallest outer size of the shape, metres
};

/// Watches the body's transform while it is registered, as ColliderSlot does.
struct BodySlot final : TransformWatch {
    void OnTransformMoved() override;

    PhysicsWorld* world = nullptr;  ///< set while the body is registered
    RigidBody* owner = nullptr;     ///< set while the body is registered
    bool moved = false;             ///< on the world's list of moved bodies
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    ObjectInfo info;
    std::vector<Collider*> colliders;  ///< attached colliders, solid and triggers
    std::vector<Collider*> parts;      ///< solid colliders in the Bullet shape, by serial
    btVector3 com{0, 0, 0};            ///< centre of mass in the body frame in use, metres
    btVector3 inertia{1, 1, 1};        ///< diagonal inertia about the centre of mass, kg·m²
    bool dirty = true;
    bool inWorld = false;
    bool kinematicInWorld = false;  ///< motion type Bullet has now
    uint64_t syncedVersion = 0;
    int depth = 0;  ///< ancestors of the body's object; parents write back first
    float minExtent = std::numeric_limits<float>::infinity();  ///< over its colliders, metres
    float minSolidHalfExtent = 0;                              ///< for continuous collision, metres
    btTransform preStep = btTransform::getIdentity();          ///< pose at the start of the step
    bool activeBefore = false;                                 ///< awake at the start of the step
    /// A kinematic body's box in the broadphase: its bounds grown by a margin, replaced only
    /// when the bounds leave it (unset until the first push after it joins the world).
    bool fatBounds = false;
    btVector3 fatMin{0, 0, 0}, fatMax{0, 0, 0};
};

struct JointSlot {
    PhysicsWorld* world = nullptr;
    size_t index = 0;
    bool dirty = true;
    bool captured = false;  ///< frames taken from the first pose both bodies were in the world
    btTransform frameA = btTransform::getIdentity();  ///< in the own body's frame
    btTransform frameB = btTransform::getIdentity();  ///< in the connected body's frame, or world
    std::unique_ptr<btTypedConstraint> constraint;
    RigidBody* own = nullptr;  ///< bodies the constraint holds (valid while it exists)
    RigidBody* connected = nullptr;
};

}  // namespace engine
