#pragma once
// Collider: a shape on a scene object that takes part in contacts, trigger contacts and ray casts.
//
// A collider belongs to the nearest ancestor object (itself included) that carries a live
// RigidBody: its attached body. Solid colliders of a body form the body's shape (a compound when
// there are several, or when one sits away from the body's origin); a trigger of a body is an
// object of its own that follows the body. A collider with no body is static and follows its
// transform when code moves it. The shape's sizes are scaled by the object's world scale.
//
// The component's enabled flag is the collider's enabled flag: a disabled collider, and every
// collider of an inactive object, is out of the physics world (no contacts, no trigger contacts,
// no ray hits). Changes take effect before the next physics step or query.

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Aabb.h"

class btConvexShape;

namespace engine {

class RigidBody;
class PhysicsWorld;
struct ColliderSlot;

class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    static void Reflect(TypeBuilder<Collider>& t);
    Collider();
    ~Collider() override;

    /// A trigger reports trigger contacts and lets everything pass; switchable at any time.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space (scaled with the object), metres.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);

    /// The body this collider moves with (nearest ancestor with a live RigidBody), or empty.
    Ref<RigidBody> AttachedRigidbody() const;
    /// World-space box around the shape at the transform's current placement (also for a
    /// disabled collider).
    Aabb Bounds() const;

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    /// Builds the shape centred on the origin for an absolute world scale. Sizes below 0.1 mm
    /// are raised to 0.1 mm, so every shape has a volume.
    virtual std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale) const = 0;
    /// A size parameter changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();

    static constexpr float kMinSize = 1e-4f;  ///< metres

private:
    friend class PhysicsWorld;
    /// Builds the shape when its parameters or the world scale changed; true if built. The
    /// world retires the old shape first (Bullet may still hold it).
    bool EnsureShape(const Vec3& scale);

    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};
    std::unique_ptr<ColliderSlot> slot_;
};

}  // namespace engine
