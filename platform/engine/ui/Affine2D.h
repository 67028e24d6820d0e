#pragma once
// Affine2D: a 2D affine map (a 2×2 linear part and a translation), for placing widgets on the
// screen. A widget's map takes its own layout coordinates (virtual pixels, y up) to screen
// pixels; its inverse takes a pointer back into the widget.

#include <cmath>

#include "platform/engine/core/Math.h"

namespace engine {

struct Affine2D {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    /// The map that moves by `offset`.
    static Affine2D Translation(Vec2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    /// The map that scales by `s` about the origin.
    static Affine2D Scaling(float s) { return {s, 0, 0, s, 0, 0}; }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies only the linear part (for directions and lengths).
    Vec2 ApplyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    /// This map after `inner`: (*this * inner)(p) = this(inner(p)).
    Affine2D operator*(const Affine2D& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    float Determinant() const { return a * d - b * c; }
    /// The average factor by which the map scales lengths (1 for a rotation).
    float UniformScale() const { return std::sqrt(std::abs(Determinant())); }

    /// The inverse map; a map that collapses the plane (a zero scale) has none, and gives a
    /// map that sends every point far away, so nothing hit-tests inside it.
    Affine2D Inverse() const {
        const float det = Determinant();
        if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        const float inv = 1.0f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace engine
