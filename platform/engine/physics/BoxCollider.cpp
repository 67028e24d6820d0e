#include "platform/engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btConvexShape> BoxCollider::MakeShape(const Vec3& scale) const {
    // btBoxShape keeps the outer size exact (its margin lies inside the box).
    const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(kMinSize));
    return std::make_unique<btBoxShape>(ToBt(half));
}

}  // namespace engine
