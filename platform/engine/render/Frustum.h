#pragma once
// Frustum: the six planes of a view-projection (OpenGL clip space, -w..w on every axis), for
// culling boxes before they are drawn.

#include <array>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/mesh/Mesh.h"

namespace engine {

class Frustum {
public:
    /// The planes of `viewProjection` (left, right, bottom, top, near, far), normals inwards.
    explicit Frustum(const Mat4& viewProjection);

    /// Whether any part of the world-space box may be inside. Conservative: a box near a
    /// corner can pass while lying just outside.
    bool Intersects(const Bounds& worldBox) const;

private:
    std::array<Vec4, 6> planes_;  ///< (normal, distance): inside where dot(n, p) + d >= 0
};

/// The world-space box around `localBox` placed by `localToWorld`.
Bounds TransformBounds(const Bounds& localBox, const Mat4& localToWorld);

}  // namespace engine
