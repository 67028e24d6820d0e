#pragma once
// Transform: where a scene object sits. Local position, rotation and scale relative to the
// parent; world placement derived and cached. Every change to a transform's world placement
// (its own or an ancestor's) bumps its Version(), which the physics uses to spot moves.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

class SceneObject;

/// Told whenever a transform's world placement changes (its own change or an ancestor's), on the
/// thread that made the change. The physics keeps one on each transform that carries a body or a
/// collider, so it learns what moved without walking every body. A watch must not change
/// transforms from OnTransformMoved.
class TransformWatch {
public:
    virtual void OnTransformMoved() = 0;

protected:
    ~TransformWatch() = default;

private:
    friend class Transform;
    TransformWatch* nextWatch_ = nullptr;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *owner_; }

    // Local placement.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEuler() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEuler(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    void SetLocalScale(const Vec3& s);
    void SetLocal(const Vec3& p, const Quat& q);

    /// A local rotation and/or position (null: kept) for one transform of a batch.
    struct LocalPose {
        Transform* transform;
        const Quat* rotation;
        const Vec3* position;
    };
    /// Sets many local placements at once, as the same calls one by one would leave them, but
    /// marks each moved subtree once: a transform whose values stay exactly the same is not
    /// marked for itself, and one under another changed transform of the batch is marked with
    /// it. A transform may appear more than once (its last values win).
    static void SetLocalPoses(std::span<const LocalPose> poses);

    // World placement.
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 Euler() const { return QuatToEuler(Rotation()); }
    /// World scale as the product of the local scales up the hierarchy (ignores shear).
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEuler(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;

    // Axes and conversions.
    Vec3 Forward() const { return Rotation() * axes::kForward; }
    Vec3 Right() const { return Rotation() * axes::kRight; }
    Vec3 Up() const { return Rotation() * axes::kUp; }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Rotates a direction from local to world space (no scale).
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const;

    /// Rotates about the transform's own axes by Euler degrees (Z, then X, then Y).
    void Rotate(const Vec3& eulerDegrees);
    /// Moves along the transform's own axes (rotation applied, scale not).
    void Translate(const Vec3& localDelta);
    void LookAt(const Vec3& worldPoint, const Vec3& up = axes::kUp);

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    Transform* Root();
    /// Re-parents (null: to the scene root). With keepWorld the world placement stays; else the
    /// local values stay. Moving under a transform of another scene moves the object there.
    void SetParent(Transform* parent, bool keepWorld = true);
    /// Un-parents every child, each keeping its world placement.
    void DetachChildren();
    bool IsChildOf(const Transform& ancestor) const;
    /// A descendant by path ("Arm/Hand"), or null.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;

    uint64_t Version() const { return version_; }

    /// Adds a watch (it must not be on a transform already) until RemoveWatch; the watch must
    /// be removed before this transform goes.
    void AddWatch(TransformWatch& watch);
    void RemoveWatch(TransformWatch& watch);

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    void MarkDirty();
    void MarkDirtyAs(uint64_t version);
    void UpdateWorld() const;
    void AttachTo(Transform* parent);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable bool dirty_ = true;
    bool batchChanged_ = false;  ///< scratch of SetLocalPoses
    mutable Mat4 world_{1.0f};
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    uint64_t version_ = 0;
    TransformWatch* watches_ = nullptr;
};

}  // namespace engine
