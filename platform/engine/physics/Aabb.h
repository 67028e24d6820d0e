#pragma once
// Aabb: an axis-aligned box in world space, as collider bounds report it.

#include "platform/engine/core/Math.h"

namespace engine {

/// An axis-aligned box, metres. The default box is empty at the origin.
struct Aabb {
    Vec3 min{0, 0, 0};  ///< metres
    Vec3 max{0, 0, 0};  ///< metres

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    /// Whether `point` lies inside or on the box.
    bool Contains(const Vec3& point) const {
        return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
               point.y <= max.y && point.z <= max.z;
    }
};

}  // namespace engine
