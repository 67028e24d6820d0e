/*
 * Describes a capsule by radius, total height and axis, and builds the matching Bullet shape. The
 * setters store a changed value and call ShapeChanged, while an equal value returns early and
 * costs no rebuild. MakeShape later derives the scaled sizes from the stored fields.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection)
        .Range(0, 2);
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // MakeShape indexes the scale with this value, so one out of range must not reach direction_;
    // the old axis stays.
    if (direction < 0 || direction > 2) {
        // The object may not be attached yet while a scene file is read.
        ErrorLog::Write(fmt::format(
            "CapsuleCollider: refused direction {} (expected 0 = X, 1 = Y or 2 = Z)", direction));
        return;
    }
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

std::unique_ptr<btConvexShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
    const int a = direction_;
    // The two axes across the capsule, wrapping round: direction 2 gives 0 and 1.
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float radius = std::max(std::abs(radius_) * across, kMinSize);
    // At scale 1, height 2 and radius 0.5 leave 1 between the cap centres; height 0.8 gives -0.2,
    // raised to 0, a sphere.
    const float length = std::abs(height_) * scale[a];
    // Bullet's capsule height is the distance between the cap centres.
    const float between = std::max(0.0f, length - 2.0f * radius);
    if (a == 0) return std::make_unique<btCapsuleShapeX>(radius, between);
    if (a == 2) return std::make_unique<btCapsuleShapeZ>(radius, between);
    // Bullet's plain capsule runs along Y, the remaining direction 1.
    return std::make_unique<btCapsuleShape>(radius, between);
}

}  // namespace engine
