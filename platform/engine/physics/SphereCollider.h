#pragma once
// SphereCollider: a sphere of `radius` centred on `center`. A non-uniform scale uses its
// largest axis.

#include "platform/engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    static void Reflect(TypeBuilder<SphereCollider>& t);

    /// Radius before scale, metres.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
