#include "platform/engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // Each clip-space inequality -w <= x <= w (and y, z) is a plane: row 3 ± row i.
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        const float length = glm::length(Vec3(p));
        if (length > 0) p /= length;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes_) {
        // The box corner furthest along the plane's normal: if even it is outside, all are.
        const Vec3 far{p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                       p.z >= 0 ? box.max.z : box.min.z};
        if (glm::dot(Vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& box, const Mat4& m) {
    // Centre and half-extents: the extents grow by the absolute values of the matrix.
    const Vec3 centre = Vec3(m * Vec4(box.Centre(), 1.0f));
    const Vec3 half = box.Size() * 0.5f;
    Vec3 extent{0};
    for (int axis = 0; axis < 3; ++axis) {
        extent += glm::abs(Vec3(m[axis])) * half[axis];
    }
    return {centre - extent, centre + extent};
}

}  // namespace engine
