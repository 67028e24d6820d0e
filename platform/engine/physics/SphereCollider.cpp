/*
 * Gives a collider its Bullet sphere and reports radius changes through ShapeChanged.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btConvexShape> SphereCollider::MakeShape(const Vec3& scale) const {
    // Radius 0.5 with scale (1, 3, 2) gives 1.5. A negative radius counts as positive, and
    // kMinSize keeps a zero one from collapsing the sphere.
    const float s = std::max(scale.x, std::max(scale.y, scale.z));
    return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * s, kMinSize));
}

}  // namespace engine
