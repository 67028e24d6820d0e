// Polygon triangulation: outline and holes bridged into one ring, then ear clipping.

#include "platform/engine/render/mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine {

namespace {

/// Twice the signed area of (o, a, b): positive when b lies left of o→a.
float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The shoelace sum, positive for a counter-clockwise ring: the unit square walked that way gives
// +1. It is summed in double so that large coordinates cancel with less rounding.
double SignedArea(const std::vector<glm::vec2>& points, const std::vector<uint32_t>& ring) {
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const glm::vec2& p = points[ring[i]];
        const glm::vec2& q = points[ring[(i + 1) % ring.size()]];
        sum += double(p.x) * q.y - double(q.x) * p.y;
    }
    return sum * 0.5;
}

// Counts only a proper crossing, with the ends of each segment strictly on opposite sides of the
// other. Touching at an end or lying along the same line gives false.
bool SegmentsCross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
    float d1 = Cross2(a, b, c), d2 = Cross2(a, b, d);
    float d3 = Cross2(c, d, a), d4 = Cross2(c, d, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

/// Whether the direction from ring[k] to `target` starts inside the polygon's interior angle
/// at ring[k], for a ring with the material on its left.
bool InCone(const std::vector<glm::vec2>& points, const std::vector<uint32_t>& ring, std::size_t k,
            const glm::vec2& target) {
    const glm::vec2& a = points[ring[k]];
    const glm::vec2& prev = points[ring[(k + ring.size() - 1) % ring.size()]];
    const glm::vec2& next = points[ring[(k + 1) % ring.size()]];
    // Convex or straight corner: the target must lie strictly between the two edges. With the
    // corner at (0,0), next at (1,0) and prev at (0,1), the target (1,1) passes and (-1,-1) does
    // not.
    if (Cross2(a, next, prev) >= 0.0f)
        return Cross2(a, target, prev) > 0 && Cross2(target, a, next) > 0;
    // Reflex corner: the outside wedge is the smaller one, so that is tested and the answer
    // inverted. A direction along either edge counts as outside.
    return !(Cross2(a, target, next) >= 0 && Cross2(target, a, prev) >= 0);
}

class PolygonTriangulator {
public:
    explicit PolygonTriangulator(std::span<const std::vector<glm::vec2>> loops) {
        for (const auto& loop : loops) {
            std::vector<uint32_t> ring(loop.size());
            // Points are numbered through all loops in input order: an outline of 4 and a hole of
            // 3 become 0..3 and 4..6. Orient reverses rings but not this numbering, so callers can
            // lay out their vertices in the same order and use the returned indices directly.
            std::iota(ring.begin(), ring.end(), static_cast<uint32_t>(points_.size()));
            points_.insert(points_.end(), loop.begin(), loop.end());
            rings_.push_back(std::move(ring));
        }
    }

    std::vector<uint32_t> Run() {
        if (rings_.empty() || rings_[0].size() < 3) return {};
        // Must come before any bridging, because InCone and the ear test both expect the material
        // on the left of each ring.
        Orient();
        std::vector<uint32_t> polygon = rings_[0];
        std::vector<std::size_t> holes(rings_.size() - 1);
        std::iota(holes.begin(), holes.end(), std::size_t{1});
        // Bridging the hole that reaches furthest right first keeps later bridges short.
        std::sort(holes.begin(), holes.end(),
                  [&](std::size_t a, std::size_t b) { return MaxX(rings_[a]) > MaxX(rings_[b]); });
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (rings_[holes[i]].size() < 3) continue;
            // Only holes not yet joined are passed on; those already joined are part of `polygon`
            // and get tested with it.
            Bridge(polygon, rings_[holes[i]], std::span(holes).subspan(i + 1));
        }
        return ClipEars(polygon);
    }

private:
    void Orient() {
        for (std::size_t r = 0; r < rings_.size(); ++r) {
            bool counterClockwise = SignedArea(points_, rings_[r]) > 0.0;
            // The outline runs counter-clockwise and holes clockwise: material on the left.
            if (counterClockwise != (r == 0)) std::reverse(rings_[r].begin(), rings_[r].end());
        }
    }

    float MaxX(const std::vector<uint32_t>& ring) const {
        float best = -std::numeric_limits<float>::infinity();
        for (uint32_t i : ring) best = std::max(best, points_[i].x);
        return best;
    }

    bool CrossesAny(const glm::vec2& a, const glm::vec2& b,
                    const std::vector<uint32_t>& ring) const {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const glm::vec2& c = points_[ring[i]];
            const glm::vec2& d = points_[ring[(i + 1) % ring.size()]];
            // The bridge touches the edges at its own two ends, which is no crossing. Comparing
            // positions rather than indices also covers points that earlier bridges have repeated.
            if (c == a || c == b || d == a || d == b) continue;
            if (SegmentsCross(a, b, c, d)) return true;
        }
        return false;
    }

    /// Joins `hole` into `polygon` along a segment that crosses no edge, making one ring.
    void Bridge(std::vector<uint32_t>& polygon, const std::vector<uint32_t>& hole,
                std::span<const std::size_t> laterHoles) {
        std::size_t m = 0;
        for (std::size_t i = 1; i < hole.size(); ++i)
            if (points_[hole[i]].x > points_[hole[m]].x) m = i;
        const glm::vec2 from = points_[hole[m]];
        std::vector<std::size_t> order(polygon.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Nearest corners come first, to find a short bridge early. Breaking ties by index gives a
        // full order, so equal distances cannot change the result.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            float da = glm::dot(points_[polygon[a]] - from, points_[polygon[a]] - from);
            float db = glm::dot(points_[polygon[b]] - from, points_[polygon[b]] - from);
            return da < db || (da == db && a < b);
        });
        // The nearest corner stands if no candidate passes every test below.
        std::size_t chosen = order[0];
        for (std::size_t k : order) {
            const glm::vec2 to = points_[polygon[k]];
            if (!InCone(points_, polygon, k, from) || !InCone(points_, hole, m, to)) continue;
            if (CrossesAny(from, to, polygon) || CrossesAny(from, to, hole)) continue;
            bool blocked = false;
            for (std::size_t later : laterHoles)
                blocked = blocked || CrossesAny(from, to, rings_[later]);
            if (blocked) continue;
            chosen = k;
            break;
        }
        // The ring walks to the chosen corner, round the whole hole back to its start, then on
        // from the chosen corner again. With polygon 0,1,2,3, hole 4,5,6, chosen 1 and m 0 it
        // becomes 0,1,4,5,6,4,1,2,3. Both bridge ends appear twice, so the size grows by the
        // hole's size plus 2.
        std::vector<uint32_t> joined(polygon.begin(), polygon.begin() + chosen + 1);
        for (std::size_t i = 0; i <= hole.size(); ++i)
            joined.push_back(hole[(m + i) % hole.size()]);
        joined.insert(joined.end(), polygon.begin() + chosen, polygon.end());
        polygon = std::move(joined);
    }

    bool IsEar(const std::vector<uint32_t>& ring, const std::vector<int>& prev,
               const std::vector<int>& next, int i, float eps) const {
        const glm::vec2& a = points_[ring[prev[i]]];
        const glm::vec2& b = points_[ring[i]];
        const glm::vec2& c = points_[ring[next[i]]];
        // Reflex and nearly flat corners are no ears; clipping one would give a triangle that is
        // inverted or has no area.
        if (Cross2(a, b, c) <= eps) return false;
        for (int j = next[next[i]]; j != prev[i]; j = next[j]) {
            const glm::vec2& p = points_[ring[j]];
            // Bridged holes repeat points; a repeat of a corner does not block the ear.
            if (p == a || p == b || p == c) continue;
            // Points on the ear's edges block it too, or a T-junction would be left behind.
            if (Cross2(a, b, p) >= -eps && Cross2(b, c, p) >= -eps && Cross2(c, a, p) >= -eps)
                return false;
        }
        return true;
    }

    std::vector<uint32_t> ClipEars(const std::vector<uint32_t>& ring) const {
        const int n = static_cast<int>(ring.size());
        // A linked list over places in the ring, not over point indices, because a bridged point
        // occurs twice and each occurrence has its own neighbours.
        std::vector<int> prev(n), next(n);
        for (int i = 0; i < n; ++i) {
            prev[i] = (i + n - 1) % n;
            next[i] = (i + 1) % n;
        }
        glm::vec2 lo = points_[ring[0]], hi = lo;
        for (uint32_t i : ring) {
            lo = glm::min(lo, points_[i]);
            hi = glm::max(hi, points_[i]);
        }
        float extent = std::max(hi.x - lo.x, hi.y - lo.y);
        // Cross2 gives twice an area, so the tolerance grows with the square of the size: an
        // extent of 2 gives 4e-7.
        float eps = 1e-7f * extent * extent;
        std::vector<uint32_t> triangles;
        triangles.reserve(3 * (n - 2));
        int remaining = n, i = 0, misses = 0;
        while (remaining > 3) {
            bool ear = IsEar(ring, prev, next, i, eps);
            // After a full pass without an ear (rounding on near-degenerate input), cut the most
            // convex corner anyway so the cap still closes.
            if (!ear && ++misses > remaining) {
                i = MostConvex(ring, prev, next, i);
                ear = true;
            }
            if (!ear) {
                i = next[i];
                continue;
            }
            triangles.insert(triangles.end(), {ring[prev[i]], ring[i], ring[next[i]]});
            // Unlinks the corner. Its own entries stay as they were, so the step back below can
            // still read prev[i].
            next[prev[i]] = next[i];
            prev[next[i]] = prev[i];
            // The corner before the cut has a new neighbour and may have become an ear, so it is
            // tried next. The miss count restarts for the same reason: corners refused earlier may
            // now pass.
            i = prev[i];
            --remaining;
            misses = 0;
        }
        // The last three corners form a triangle without a test, so a ring of n corners always
        // yields n - 2 triangles.
        triangles.insert(triangles.end(), {ring[prev[i]], ring[i], ring[next[i]]});
        return triangles;
    }

    // Compares signed areas, not angles: among convex corners the one with the largest triangle
    // wins. Starting from minus infinity, it still picks a corner when every area is negative.
    // `start` must still be linked in, or the walk would not come back to it.
    int MostConvex(const std::vector<uint32_t>& ring, const std::vector<int>& prev,
                   const std::vector<int>& next, int start) const {
        int best = start;
        float bestArea = -std::numeric_limits<float>::infinity();
        int i = start;
        do {
            float area = Cross2(points_[ring[prev[i]]], points_[ring[i]], points_[ring[next[i]]]);
            if (area > bestArea) bestArea = area, best = i;
            i = next[i];
        } while (i != start);
        return best;
    }

    std::vector<glm::vec2> points_;
    // The first ring is the outline and the others are holes, each a list of indices into
    // `points_`.
    std::vector<std::vector<uint32_t>> rings_;
};

}  // namespace

// The triangles come out counter-clockwise whichever way the loops were wound. The plane split
// relies on this to face its caps. An empty result means there was no outline of at least three
// points.
std::vector<uint32_t> TriangulatePolygon(std::span<const std::vector<glm::vec2>> loops) {
    return PolygonTriangulator(loops).Run();
}

}  // namespace engine
