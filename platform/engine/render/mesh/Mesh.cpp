// Mesh data helpers, polygon triangulation and chunk cutting.
//
// Sections: welding by position · MeshData editing · MeshData checks · polygon triangulation ·
// plane split of a closed mesh · connected parts · CutIntoChunks.

#include "platform/engine/render/mesh/Mesh.h"

#include "platform/engine/render/mesh/SeededRandom.h"

#include "platform/engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// ---- welding by position -------------------------------------------------------------------

struct PositionKey {
    // Raw float bits rather than values: two positions match only when they are exactly equal,
    // with no tolerance.
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

// Each step folds in shifted copies of the hash so far, so the order of x, y and z counts. A
// collision costs time only, since the map still compares whole keys.
struct PositionKeyHash {
    std::size_t operator()(const PositionKey& k) const {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.y + 0x632BE59BD9B4E019ull) + (h << 6) + (h >> 2);
        h ^= (k.z + 0x85EBCA77C2B2AE63ull) + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

PositionKey KeyOf(const glm::vec3& p) {
    // Adding +0 turns -0 into +0, so the two zeros weld together.
    return {std::bit_cast<uint32_t>(p.x + 0.0f), std::bit_cast<uint32_t>(p.y + 0.0f),
            std::bit_cast<uint32_t>(p.z + 0.0f)};
}

/// One id per distinct position, in order of first appearance.
std::vector<uint32_t> WeldIds(const std::vector<glm::vec3>& positions, uint32_t* count = nullptr) {
    std::unordered_map<PositionKey, uint32_t, PositionKeyHash> ids;
    ids.reserve(positions.size());
    std::vector<uint32_t> out(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The candidate id is read before the insertion. For a position already seen, try_emplace
        // leaves the map alone and returns the old id, so positions A, B, A give ids 0, 1, 0 and a
        // count of 2.
        auto next = static_cast<uint32_t>(ids.size());
        out[i] = ids.try_emplace(KeyOf(positions[i]), next).first->second;
    }
    if (count) *count = static_cast<uint32_t>(ids.size());
    return out;
}

// The start goes in the high half and the end in the low half, so swapping the halves gives the
// key of the reversed edge. IsClosed relies on that layout.
uint64_t EdgeKey(uint32_t from, uint32_t to) {
    return (uint64_t{from} << 32) | to;
}

// Both directions of an edge give the same key, so two triangles that walk it in opposite ways
// find the same entry.
uint64_t UndirectedKey(uint32_t a, uint32_t b) {
    return EdgeKey(std::min(a, b), std::max(a, b));
}

// Catches both NaN and infinity in any component.
bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Fills all four components. White leaves other colours unchanged when multiplied, so it stands in
// for vertices without a colour.
const glm::vec4 kWhite{1.0f};

}  // namespace

// ---- MeshData editing ----------------------------------------------------------------------

bool Bounds::Contains(const glm::vec3& point, float tolerance) const {
    // The box is inclusive and grows by the tolerance on every side; a negative tolerance would
    // shrink it.
    return glm::all(glm::greaterThanEqual(point, min - tolerance)) &&
           glm::all(glm::lessThanEqual(point, max + tolerance));
}

// The operand order sets the winding rule for the whole mesh code: in right-handed axes the normal
// points to the side from which a, b, c run clockwise. For a = (0, 0, 0), b = (1, 0, 0), c = (0,
// 1, 0) it is (0, 0, -1). A triangle without area gives the zero vector, which callers have to
// handle.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 n = glm::cross(c - a, b - a);
    float length = glm::length(n);
    return length > 0.0f ? n / length : glm::vec3(0.0f);
}

void MeshData::ApplyTransform(const glm::mat4& transform) {
    // An identity transform returns before the bounds are recomputed, so the bounds stay as they
    // were.
    if (transform == glm::mat4(1.0f)) return;
    glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0), whose dot
    // product is still 0. The linear part has to be invertible.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (glm::vec3& p : positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (glm::vec3& n : normals) {
        glm::vec3 moved = normalMatrix * n;
        float length = glm::length(moved);
        // A normal that ends up without length keeps its old value rather than being divided by
        // zero.
        n = length > 0.0f ? moved / length : n;
    }
    // A mirror turns every triangle inside out; swapping two corners turns it back.
    if (glm::determinant(linear) < 0.0f) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
    }
    RecomputeBounds();
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Working on a copy leaves the argument untouched and also allows a mesh to be appended to
    // itself.
    MeshData part = other;
    part.ApplyTransform(transform);
    bool wasEmpty = positions.empty();
    // Taken before the insertion below, as the appended indices have to be shifted by the old
    // vertex count: with 4 vertices present, index 2 becomes 6.
    auto base = static_cast<uint32_t>(positions.size());
    // Optional arrays are either empty or one entry per vertex. If only one mesh has colours, the
    // other is padded with white; this has to happen while positions still has its old size, or
    // the padding would cover the new vertices as well.
    if (!colors.empty() || !part.colors.empty()) {
        colors.resize(positions.size(), kWhite);
        part.colors.resize(part.positions.size(), kWhite);
    }
    // The same rule for uvs, padded with (0, 0).
    if (!uvs.empty() || !part.uvs.empty()) {
        uvs.resize(positions.size(), glm::vec2(0.0f));
        part.uvs.resize(part.positions.size(), glm::vec2(0.0f));
    }
    positions.insert(positions.end(), part.positions.begin(), part.positions.end());
    normals.insert(normals.end(), part.normals.begin(), part.normals.end());
    uvs.insert(uvs.end(), part.uvs.begin(), part.uvs.end());
    colors.insert(colors.end(), part.colors.begin(), part.colors.end());
    indices.reserve(indices.size() + part.indices.size());
    for (uint32_t index : part.indices) indices.push_back(base + index);
    // An empty part has no extent, so its bounds must not be merged in. For the same reason an
    // empty target takes over the part's bounds whole instead of merging with its own.
    if (part.positions.empty()) return;
    bounds = wasEmpty ? part.bounds
                      : Bounds{glm::min(bounds.min, part.bounds.min),
                               glm::max(bounds.max, part.bounds.max)};
}

void MeshData::RecomputeBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box. All vertices count, including
    // ones no triangle uses.
    bounds = Bounds{positions[0], positions[0]};
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

// Sums face normals per welded position rather than per vertex, so vertices duplicated along a uv
// or colour seam get the same normal and the seam does not show in the lighting.
void MeshData::ComputeSmoothNormals() {
    uint32_t count = 0;
    std::vector<uint32_t> ids = WeldIds(positions, &count);
    std::vector<glm::vec3> sums(count, glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The unnormalised cross product is twice the area, which weights big faces more.
        glm::vec3 n = glm::cross(positions[c] - positions[a], positions[b] - positions[a]);
        sums[ids[a]] += n;
        sums[ids[b]] += n;
        sums[ids[c]] += n;
    }
    // The upward default only fills entries that did not exist before. A vertex whose sum is zero
    // keeps the normal it already had.
    normals.resize(positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float length = glm::length(sums[ids[i]]);
        if (length > 0.0f) normals[i] = sums[ids[i]] / length;
    }
}

// Gives each triangle three vertices of its own, since a shared vertex can hold only one normal. A
// quad of 4 vertices and 6 indices becomes 6 vertices with indices 0 to 5. Vertices that no
// triangle uses are dropped.
void MeshData::MakeFlat() {
    MeshData flat;
    flat.positions.reserve(indices.size());
    flat.normals.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::vec3 n =
            FaceNormal(positions[indices[t]], positions[indices[t + 1]], positions[indices[t + 2]]);
        // A triangle without area still needs a unit normal, or FirstProblem would reject the
        // result.
        if (n == glm::vec3(0.0f)) n = glm::vec3(0.0f, 1.0f, 0.0f);
        for (int corner = 0; corner < 3; ++corner) {
            uint32_t source = indices[t + corner];
            flat.indices.push_back(static_cast<uint32_t>(flat.positions.size()));
            flat.positions.push_back(positions[source]);
            flat.normals.push_back(n);
            if (!uvs.empty()) flat.uvs.push_back(uvs[source]);
            if (!colors.empty()) flat.colors.push_back(colors[source]);
        }
    }
    flat.bounds = bounds;
    *this = std::move(flat);
}

// ---- MeshData checks -----------------------------------------------------------------------

std::string MeshData::FirstProblem() const {
    // Returns the first fault found, or an empty string when there is none. The order matters:
    // array sizes are compared first, so the later loop can read normals by position index.
    const std::size_t count = positions.size();
    if (indices.size() % 3 != 0)
        return fmt::format("index count {} is not a multiple of 3", indices.size());
    if (normals.size() != count)
        return fmt::format("{} normals for {} positions", normals.size(), count);
    // An empty uv or colour array means the mesh has none, which is allowed.
    if (!uvs.empty() && uvs.size() != count)
        return fmt::format("{} uvs for {} positions", uvs.size(), count);
    if (!colors.empty() && colors.size() != count)
        return fmt::format("{} colours for {} positions", colors.size(), count);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= count)
            return fmt::format("index {} (triangle {}) is {} but there are {} vertices", i, i / 3,
                               indices[i], count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsFinite(positions[i])) return fmt::format("position {} is not finite", i);
        float length = glm::length(normals[i]);
        // Written as a negated comparison so that a NaN length, for which every comparison is
        // false, is reported too.
        if (!(std::abs(length - 1.0f) <= 1e-3f))
            return fmt::format("normal {} has length {} (expected 1)", i, length);
    }
    // Bounds are rebuilt in a scratch mesh and compared with a tolerance that grows with size: a
    // diagonal of 9 allows 1e-5 * (1 + 9) = 1e-4 per axis.
    MeshData fresh;
    fresh.positions = positions;
    fresh.RecomputeBounds();
    float tolerance = 1e-5f * (1.0f + glm::length(fresh.bounds.Size()));
    if (glm::any(glm::greaterThan(glm::abs(fresh.bounds.min - bounds.min), glm::vec3(tolerance))) ||
        glm::any(glm::greaterThan(glm::abs(fresh.bounds.max - bounds.max), glm::vec3(tolerance))))
        return "bounds do not match the positions (call RecomputeBounds after editing them)";
    return {};
}

// A surface is closed when every directed edge occurs once and its reverse occurs too, so that two
// triangles with matching winding meet at each edge. This says nothing about which way the surface
// faces; the sign of Volume tells that.
bool MeshData::IsClosed() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    // Edges are compared by position, so duplicated vertices along a seam do not count as a gap.
    std::vector<uint32_t> ids = WeldIds(positions);
    std::unordered_map<uint64_t, int> uses;
    uses.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int corner = 0; corner < 3; ++corner) {
            // An index beyond the vertices makes at() throw std::out_of_range.
            uint32_t from = ids.at(indices[t + corner]);
            uint32_t to = ids.at(indices[t + (corner + 1) % 3]);
            // Two corners at the same position make a collapsed edge, which has no proper
            // neighbour.
            if (from == to) return false;
            // A second use of the same direction means that neighbours disagree in winding or that
            // more than two triangles share the edge.
            if (++uses[EdgeKey(from, to)] > 1) return false;
        }
    }
    for (const auto& [key, count] : uses) {
        // Swapping the halves of the key gives the same edge walked the other way.
        uint64_t reverse = (key << 32) | (key >> 32);
        if (!uses.contains(reverse)) return false;
    }
    return true;
}

// The signed sum is positive when triangles face outwards by the rule of FaceNormal and negative
// when the mesh is inside out. It is the enclosed volume only for a closed mesh; otherwise it
// depends on the chosen origin.
float MeshData::Volume() const {
    // Tetrahedra from the bounds centre to every face; the centre keeps the sums well scaled.
    glm::dvec3 origin(bounds.Centre());
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::dvec3 a = glm::dvec3(positions[indices[t]]) - origin;
        glm::dvec3 b = glm::dvec3(positions[indices[t + 1]]) - origin;
        glm::dvec3 c = glm::dvec3(positions[indices[t + 2]]) - origin;
        // Each term is six times a tetrahedron's volume: a = (1, 0, 0), b = (0, 0, 1), c = (0, 1,
        // 0) adds 1, which the final division turns into 1/6.
        sum += glm::dot(a, glm::cross(c, b));
    }
    return static_cast<float>(sum / 6.0);
}

// Averages the centres of the same tetrahedra that Volume uses, weighted by their signed volumes.
// The factor of six is in both sums and cancels in the division.
glm::vec3 MeshData::Centroid() const {
    glm::dvec3 origin(bounds.Centre());
    double volume = 0.0;
    glm::dvec3 moment(0.0);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::dvec3 a = glm::dvec3(positions[indices[t]]) - origin;
        glm::dvec3 b = glm::dvec3(positions[indices[t + 1]]) - origin;
        glm::dvec3 c = glm::dvec3(positions[indices[t + 2]]) - origin;
        double v = glm::dot(a, glm::cross(c, b));
        volume += v;
        // The fourth corner is the origin of these coordinates, so the centre of a tetrahedron is
        // (a + b + c) / 4.
        moment += v * (a + b + c) * 0.25;
    }
    // A flat or open mesh can sum to almost nothing; dividing by that would throw the point far
    // away, so the box centre is used.
    if (std::abs(volume) <= 1e-18) return bounds.Centre();
    return glm::vec3(origin + moment / volume);
}

// ---- polygon triangulation -----------------------------------------------------------------

namespace {

/// Twice the signed area of (o, a, b): positive when b lies left of o→a.
float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for a counter-clockwise ring: the unit square (0, 0), (1, 0), (1, 1), (0,
// 1) adds up to 2 and gives 1.
double SignedArea(const std::vector<glm::vec2>& points, const std::vector<uint32_t>& ring) {
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const glm::vec2& p = points[ring[i]];
        const glm::vec2& q = points[ring[(i + 1) % ring.size()]];
        sum += double(p.x) * q.y - double(q.x) * p.y;
    }
    return sum * 0.5;
}

// True only for a proper crossing, where each segment has its ends strictly on both sides of the
// other. Touching at an end or lying on the same line gives a zero and does not count.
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
    // At a convex or straight corner the target has to lie strictly between the two edges. With a
    // = (0, 0), next = (1, 0) and prev = (0, 1), the target (1, 1) makes both products 1 and
    // passes.
    if (Cross2(a, next, prev) >= 0.0f)
        return Cross2(a, target, prev) > 0 && Cross2(target, a, next) > 0;
    // At a reflex corner it is easier to test the outside wedge and negate. The wedge includes its
    // borders, so a direction along an edge is refused in both cases.
    return !(Cross2(a, target, next) >= 0 && Cross2(target, a, prev) >= 0);
}

// Triangulates an outline with holes in three steps: Orient gives the rings matching directions,
// Bridge merges each hole into the outline, and ClipEars cuts the resulting single ring into
// triangles. Rings hold indices into points_, so reordering them never disturbs the numbering the
// caller sees.
class PolygonTriangulator {
public:
    explicit PolygonTriangulator(std::span<const std::vector<glm::vec2>> loops) {
        for (const auto& loop : loops) {
            std::vector<uint32_t> ring(loop.size());
            // Numbering starts at the count before this loop's points are added: loops of 4 and 3
            // points get 0 to 3 and 4 to 6.
            std::iota(ring.begin(), ring.end(), static_cast<uint32_t>(points_.size()));
            points_.insert(points_.end(), loop.begin(), loop.end());
            rings_.push_back(std::move(ring));
        }
    }

    std::vector<uint32_t> Run() {
        // Also keeps the hole count below from wrapping around when there are no rings.
        if (rings_.empty() || rings_[0].size() < 3) return {};
        Orient();
        std::vector<uint32_t> polygon = rings_[0];
        std::vector<std::size_t> holes(rings_.size() - 1);
        std::iota(holes.begin(), holes.end(), std::size_t{1});
        // Bridging the hole that reaches furthest right first keeps later bridges short.
        std::sort(holes.begin(), holes.end(),
                  [&](std::size_t a, std::size_t b) { return MaxX(rings_[a]) > MaxX(rings_[b]); });
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (rings_[holes[i]].size() < 3) continue;
            // Holes not yet merged are passed along, because the polygon does not contain their
            // edges and a bridge could otherwise run through them. Holes merged earlier are
            // already part of the polygon.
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
            // Edges that meet the bridge at an end are skipped. Positions are compared, not
            // indices, since earlier bridges make points occur more than once.
            if (c == a || c == b || d == a || d == b) continue;
            if (SegmentsCross(a, b, c, d)) return true;
        }
        return false;
    }

    /// Joins `hole` into `polygon` along a segment that crosses no edge, making one ring.
    void Bridge(std::vector<uint32_t>& polygon, const std::vector<uint32_t>& hole,
                std::span<const std::size_t> laterHoles) {
        // The bridge starts from the hole's rightmost point; a tie keeps the first one.
        std::size_t m = 0;
        for (std::size_t i = 1; i < hole.size(); ++i)
            if (points_[hole[i]].x > points_[hole[m]].x) m = i;
        const glm::vec2 from = points_[hole[m]];
        std::vector<std::size_t> order(polygon.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Nearest polygon points are tried first. Equal distances fall back to ring order, so the
        // result does not depend on how the sort treats ties.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            float da = glm::dot(points_[polygon[a]] - from, points_[polygon[a]] - from);
            float db = glm::dot(points_[polygon[b]] - from, points_[polygon[b]] - from);
            return da < db || (da == db && a < b);
        });
        // If no candidate passes all the tests, the nearest point is used, so the hole is still
        // merged.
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
        // The new ring goes to the chosen point, once round the hole back to its start, then on
        // from the chosen point again. Polygon 0 1 2 3 with hole 4 5 6, chosen = 1 and m = 2 gives
        // 0 1 6 4 5 6 1 2 3: both bridge ends appear twice, so the ring grows by the hole size
        // plus 2.
        std::vector<uint32_t> joined(polygon.begin(), polygon.begin() + chosen + 1);
        for (std::size_t i = 0; i <= hole.size(); ++i)
            joined.push_back(hole[(m + i) % hole.size()]);
        joined.insert(joined.end(), polygon.begin() + chosen, polygon.end());
        polygon = std::move(joined);
    }

    // Here i, prev and next are places in the ring, not point indices, because a bridged point
    // holds two places with different neighbours.
    bool IsEar(const std::vector<uint32_t>& ring, const std::vector<int>& prev,
               const std::vector<int>& next, int i, float eps) const {
        const glm::vec2& a = points_[ring[prev[i]]];
        const glm::vec2& b = points_[ring[i]];
        const glm::vec2& c = points_[ring[next[i]]];
        // Reflex, straight and nearly flat corners are not ears.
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

    // Cuts one ear at a time from a ring kept as a doubly linked list in prev and next, so
    // removing a corner only relinks its neighbours. A ring of n places, at least 3, gives n - 2
    // triangles, wound like the ring.
    std::vector<uint32_t> ClipEars(const std::vector<uint32_t>& ring) const {
        const int n = static_cast<int>(ring.size());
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
        // Cross2 yields an area, so the tolerance scales with the square of the extent: an extent
        // of 2 gives 4e-7.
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
            next[prev[i]] = next[i];
            prev[next[i]] = prev[i];
            // Steps back to the previous corner, whose shape has just changed and which may have
            // become an ear.
            i = prev[i];
            --remaining;
            misses = 0;
        }
        // Three corners are left and form the last triangle without a test.
        triangles.insert(triangles.end(), {ring[prev[i]], ring[i], ring[next[i]]});
        return triangles;
    }

    // Goes once round the corners still linked and returns the one with the largest signed area; a
    // tie keeps the first found from start.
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

    // The points of all loops, one loop after another in the order given.
    std::vector<glm::vec2> points_;
    // One index list per loop; the first is the outline, the rest are holes.
    std::vector<std::vector<uint32_t>> rings_;
};

}  // namespace

// The first loop is the outline and the others are its holes, in either direction. Returned
// indices count through the loops as if joined end to end, and triangles are counter-clockwise. A
// square with a triangular hole gives a ring of 4 + 3 + 2 = 9 places and so 7 triangles. An
// outline of fewer than 3 points gives an empty result.
std::vector<uint32_t> TriangulatePolygon(std::span<const std::vector<glm::vec2>> loops) {
    return PolygonTriangulator(loops).Run();
}

// ---- plane split of a closed mesh ----------------------------------------------------------

namespace {

/// The points p with dot(normal, p) == offset; "below" is the side the normal points away from.
struct CutPlane {
    // Has to be of unit length, so that a dot product minus the offset is a true distance: normal
    // (0, 1, 0) with offset 2 is the plane y = 2, and a point at y = 5 is 3 above it.
    glm::vec3 normal;
    float offset;
};

/// One side of a split: kept vertices, vertices made on cut edges, and its triangles.
class SideBuilder {
public:
    // Keeps a reference to the source, which has to outlive the builder.
    explicit SideBuilder(const MeshData& source)
        : source_(source), remap_(source.positions.size(), -1) {}

    // Copies a source vertex on first use and returns the same index afterwards, so triangles go
    // on sharing vertices and unused ones are left out.
    uint32_t Keep(uint32_t i) {
        if (remap_[i] < 0) {
            remap_[i] = static_cast<int32_t>(mesh.positions.size());
            mesh.positions.push_back(source_.positions[i]);
            mesh.normals.push_back(source_.normals[i]);
            if (!source_.uvs.empty()) mesh.uvs.push_back(source_.uvs[i]);
            if (!source_.colors.empty()) mesh.colors.push_back(source_.colors[i]);
        }
        return static_cast<uint32_t>(remap_[i]);
    }

    /// The vertex where source edge i→j meets the plane, at `t` from i towards j.
    uint32_t Cut(uint32_t i, uint32_t j, float t, const glm::vec3& position) {
        // Keyed by source vertices, not welded positions, so each side of a seam keeps its own
        // normal and uv. The first call for an edge fixes the values; later calls get that vertex
        // whatever their t.
        auto [it, fresh] = cuts_.try_emplace(UndirectedKey(i, j), 0u);
        if (!fresh) return it->second;
        it->second = static_cast<uint32_t>(mesh.positions.size());
        mesh.positions.push_back(position);
        glm::vec3 n = glm::mix(source_.normals[i], source_.normals[j], t);
        float length = glm::length(n);
        // Opposite normals can cancel in the blend; the normal of i then serves instead.
        mesh.normals.push_back(length > 0.0f ? n / length : source_.normals[i]);
        if (!source_.uvs.empty()) mesh.uvs.push_back(glm::mix(source_.uvs[i], source_.uvs[j], t));
        if (!source_.colors.empty())
            mesh.colors.push_back(glm::mix(source_.colors[i], source_.colors[j], t));
        return it->second;
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // Its bounds are not updated while building, so the owner calls RecomputeBounds before handing
    // it on.
    MeshData mesh;

private:
    const MeshData& source_;
    // Source vertex to index in mesh, or -1 while not copied.
    std::vector<int32_t> remap_;
    // Source edge, in either direction, to the index of its cut vertex in mesh.
    std::unordered_map<uint64_t, uint32_t> cuts_;
};

/// A point of the cut outline: where a welded edge of the source crosses the plane.
struct CapPoint {
    glm::vec3 position;
    glm::vec4 color;
};

// Splits a closed mesh along a plane and closes both halves. SplitTriangle sorts triangles to
// their sides and records a segment for each one cut, ChainLoops joins the segments into outlines,
// and AddCaps fills these on both sides. Run moves the results out, so an instance is good for one
// run.
class PlaneSplitter {
public:
    PlaneSplitter(const MeshData& mesh, const CutPlane& plane)
        : mesh_(mesh), plane_(plane), below_(mesh), above_(mesh) {
        welded_ = WeldIds(mesh.positions);
        distance_.resize(mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i)
            distance_[i] = glm::dot(plane.normal, mesh.positions[i]) - plane.offset;
    }

    /// Splits into {below, above}; nothing when the cut outline is not a set of closed loops.
    std::optional<std::array<MeshData, 2>> Run() {
        for (std::size_t t = 0; t + 2 < mesh_.indices.size(); t += 3)
            SplitTriangle(mesh_.indices[t], mesh_.indices[t + 1], mesh_.indices[t + 2]);
        std::optional<std::vector<std::vector<uint64_t>>> loops = ChainLoops();
        // An empty list means the plane cut no triangle, so there are no two halves to return.
        if (!loops || loops->empty()) return std::nullopt;
        if (!AddCaps(*loops)) return std::nullopt;
        below_.mesh.RecomputeBounds();
        above_.mesh.RecomputeBounds();
        return std::array<MeshData, 2>{std::move(below_.mesh), std::move(above_.mesh)};
    }

private:
    // A distance of exactly 0 counts as below. SplitTriangle has to use the same test, or a corner
    // could be sent to the wrong builder.
    SideBuilder& Side(uint32_t i) { return distance_[i] > 0.0f ? above_ : below_; }

    /// Cut vertex on edge i→j for `side`; its position depends only on the welded edge, so both
    /// sides and both triangles of the edge get exactly the same point.
    uint32_t CutVertex(SideBuilder& side, uint32_t i, uint32_t j) {
        // Always going from the lower welded id to the higher gives the same rounding whichever
        // triangle asks.
        bool forward = welded_[i] < welded_[j];
        uint32_t first = forward ? i : j, second = forward ? j : i;
        // The ends lie on different sides, so the divisor is not zero. Distances 3 and -1 give t =
        // 3 / (3 + 1) = 0.75.
        float t = distance_[first] / (distance_[first] - distance_[second]);
        const glm::vec3& p = mesh_.positions[first];
        glm::vec3 position = p + (mesh_.positions[second] - p) * t;
        uint64_t key = UndirectedKey(welded_[i], welded_[j]);
        // The first triangle to reach an edge sets the cap colour there; the position would be the
        // same from any of them.
        if (!points_.contains(key)) {
            glm::vec4 color = mesh_.colors.empty()
                                  ? kWhite
                                  : glm::mix(mesh_.colors[first], mesh_.colors[second], t);
            points_.emplace(key, CapPoint{position, color});
        }
        return side.Cut(first, second, t, position);
    }

    void SplitTriangle(uint32_t i0, uint32_t i1, uint32_t i2) {
        bool s0 = distance_[i0] > 0, s1 = distance_[i1] > 0, s2 = distance_[i2] > 0;
        // All corners on one side: the triangle is copied whole and adds nothing to the outline.
        if (s0 == s1 && s1 == s2) {
            SideBuilder& side = Side(i0);
            side.Triangle(side.Keep(i0), side.Keep(i1), side.Keep(i2));
            return;
        }
        // Rotate so that `a` is the corner alone on its side; the winding is unchanged.
        uint32_t a = i0, b = i1, c = i2;
        // If only i1 lies above, the order becomes i1, i2, i0, which is the same cycle. When i0 is
        // the lone corner, neither test applies.
        if (s1 != s0 && s1 != s2) a = i1, b = i2, c = i0;
        if (s2 != s0 && s2 != s1) a = i2, b = i0, c = i1;
        SideBuilder& lone = Side(a);
        SideBuilder& pair = Side(b);
        lone.Triangle(lone.Keep(a), CutVertex(lone, a, b), CutVertex(lone, a, c));
        uint32_t ab = CutVertex(pair, a, b), ac = CutVertex(pair, a, c);
        // The side with two corners keeps a four-sided piece, ab, b, c, ac, split along the line
        // from ab to c.
        pair.Triangle(ab, pair.Keep(b), pair.Keep(c));
        pair.Triangle(ab, pair.Keep(c), ac);
        // The cap of the lower side runs against the lower side's new edge.
        uint64_t keyAb = UndirectedKey(welded_[a], welded_[b]);
        uint64_t keyAc = UndirectedKey(welded_[a], welded_[c]);
        // The direction flips with the side of the lone corner, so segments of neighbouring
        // triangles join end to start. ChainLoops depends on this.
        if (&lone == &below_)
            segments_.push_back({keyAc, keyAb});
        else
            segments_.push_back({keyAb, keyAc});
    }

    // Follows the segments from point to point until each loop returns to its start. Starting
    // points are taken from segments_ and not from the hash map, so the order of loops does not
    // depend on hashing.
    std::optional<std::vector<std::vector<uint64_t>>> ChainLoops() const {
        std::unordered_map<uint64_t, uint64_t> next;
        for (const auto& [from, to] : segments_) {
            // Two segments leaving one point: the mesh is not a clean closed surface here.
            if (!next.emplace(from, to).second) return std::nullopt;
        }
        std::vector<std::vector<uint64_t>> loops;
        std::unordered_set<uint64_t> visited;
        for (const auto& [start, unused] : segments_) {
            if (visited.contains(start)) continue;
            std::vector<uint64_t> loop;
            // The loop is empty on the first pass, which lets the walk leave its start even though
            // k equals start.
            for (uint64_t k = start; loop.empty() || k != start;) {
                auto it = next.find(k);
                // Fails on a chain that ends in the open, and on one that runs into a point
                // already used other than its start.
                if (it == next.end() || !visited.insert(k).second) return std::nullopt;
                loop.push_back(k);
                k = it->second;
            }
            // Fewer than 3 points enclose no area to cap.
            if (loop.size() < 3) return std::nullopt;
            loops.push_back(std::move(loop));
        }
        return loops;
    }

    /// Groups the loops into outlines and their holes by nesting depth and caps each group.
    bool AddCaps(const std::vector<std::vector<uint64_t>>& loops) {
        glm::vec3 n = plane_.normal;
        // The helper must not be nearly parallel to the normal, as their cross product would then
        // be too short to normalise well.
        glm::vec3 helper = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // With cross(u, v) == -n, a counter-clockwise triangle in (u, v) faces +n by our winding.
        u_ = glm::normalize(glm::cross(helper, n));
        v_ = glm::cross(u_, n);
        std::vector<std::vector<glm::vec2>> flat(loops.size());
        for (std::size_t l = 0; l < loops.size(); ++l)
            for (uint64_t key : loops[l]) flat[l].push_back(Project(points_.at(key).position));
        std::vector<int> parent = NestingParents(flat);
        for (std::size_t outer = 0; outer < loops.size(); ++outer) {
            if (parent[outer] != -2) continue;
            // The outline goes first, because TriangulatePolygon treats its first loop as the
            // outline.
            std::vector<std::size_t> group{outer};
            for (std::size_t h = 0; h < loops.size(); ++h)
                if (parent[h] == static_cast<int>(outer)) group.push_back(h);
            if (!AddCap(loops, flat, group)) return false;
        }
        return true;
    }

    glm::vec2 Project(const glm::vec3& p) const { return {glm::dot(p, u_), glm::dot(p, v_)}; }

    /// Per loop: -2 for an outline (even depth), else the index of the outline it is a hole of.
    static std::vector<int> NestingParents(const std::vector<std::vector<glm::vec2>>& flat) {
        const std::size_t count = flat.size();
        std::vector<int> depth(count, 0);
        std::vector<std::vector<std::size_t>> containers(count);
        // Outlines of one cut do not cross, so a single point tells whether a whole loop lies
        // inside another.
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = 0; j < count; ++j)
                if (i != j && Inside(flat[i][0], flat[j])) ++depth[i], containers[i].push_back(j);
        std::vector<int> parent(count, -2);
        for (std::size_t i = 0; i < count; ++i) {
            // For A around B around C the depths are 0, 1 and 2: A and C are outlines, and B is a
            // hole of A. The container one level up is the direct parent.
            if (depth[i] % 2 == 0) continue;
            for (std::size_t j : containers[i])
                if (depth[j] == depth[i] - 1) parent[i] = static_cast<int>(j);
        }
        return parent;
    }

    // Counts the edges to the right of p; an odd number means inside. The height test treats a
    // corner as belonging to one side only, so it is not counted twice, and it rules out level
    // edges before the division by b.y - a.y.
    static bool Inside(const glm::vec2& p, const std::vector<glm::vec2>& loop) {
        bool inside = false;
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const glm::vec2 &a = loop[i], &b = loop[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

    // Keys are gathered in the same order as the ring points, so a triangle index from
    // TriangulatePolygon also picks the right key.
    bool AddCap(const std::vector<std::vector<uint64_t>>& loops,
                const std::vector<std::vector<glm::vec2>>& flat,
                const std::vector<std::size_t>& group) {
        std::vector<std::vector<glm::vec2>> rings;
        std::vector<uint64_t> keys;
        for (std::size_t l : group) {
            rings.push_back(flat[l]);
            keys.insert(keys.end(), loops[l].begin(), loops[l].end());
        }
        std::vector<uint32_t> triangles = TriangulatePolygon(rings);
        if (triangles.empty()) return false;
        // The cap gets its own vertices instead of reusing the cut ones, which gives the cut a
        // sharp edge in the lighting. Each side's cap faces away from its own half.
        uint32_t baseBelow = AddCapVertices(below_.mesh, keys, plane_.normal);
        uint32_t baseAbove = AddCapVertices(above_.mesh, keys, -plane_.normal);
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            below_.Triangle(baseBelow + a, baseBelow + b, baseBelow + c);
            // Two corners are swapped because this cap faces the other way.
            above_.Triangle(baseAbove + a, baseAbove + c, baseAbove + b);
        }
        return true;
    }

    // Adds one vertex per key and returns the index of the first: with base 10, cap triangle 0, 1,
    // 2 becomes 10, 11, 12.
    uint32_t AddCapVertices(MeshData& side, const std::vector<uint64_t>& keys,
                            const glm::vec3& normal) {
        auto base = static_cast<uint32_t>(side.positions.size());
        for (uint64_t key : keys) {
            const CapPoint& point = points_.at(key);
            side.positions.push_back(point.position);
            side.normals.push_back(normal);
            // Plane coordinates serve as uvs, so the texture runs at one repeat per unit of length
            // across the cut.
            if (!mesh_.uvs.empty()) side.uvs.push_back(Project(point.position));
            if (!mesh_.colors.empty()) side.colors.push_back(point.color);
        }
        return base;
    }

    const MeshData& mesh_;
    CutPlane plane_;
    SideBuilder below_, above_;
    // Position id of each vertex, shared by vertices at the same place.
    std::vector<uint32_t> welded_;
    // Signed distance of each vertex from the plane, positive above.
    std::vector<float> distance_;
    // Cap points by welded edge, filled while triangles are split and read when the caps are
    // built.
    std::unordered_map<uint64_t, CapPoint> points_;
    // One directed pair of edge keys for each triangle cut.
    std::vector<std::pair<uint64_t, uint64_t>> segments_;
    // Axes of the cut plane; AddCaps sets them before Project is used.
    glm::vec3 u_{1, 0, 0}, v_{0, 1, 0};
};

// ---- connected parts -----------------------------------------------------------------------

uint32_t FindRoot(std::vector<uint32_t>& parent, uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    // Each step has pointed an entry at its grandparent, which shortens later searches: in the
    // chain 3, 2, 1, 0, a search from 3 leaves 3 pointing at 1 and ends at 0.
    return i;
}

/// The mesh split into its parts that share no position, in order of first triangle.
std::vector<MeshData> ConnectedParts(const MeshData& mesh) {
    // Works as a union-find over welded positions: the first pass joins the corners of every
    // triangle, the second hands out triangles by root. The passes cannot be merged, since roots
    // still change during the first.
    uint32_t count = 0;
    std::vector<uint32_t> ids = WeldIds(mesh.positions, &count);
    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t root = FindRoot(parent, ids[mesh.indices[t]]);
        for (int corner = 1; corner < 3; ++corner)
            parent[FindRoot(parent, ids[mesh.indices[t + corner]])] = root;
    }
    std::unordered_map<uint32_t, std::size_t> partOfRoot;
    std::vector<SideBuilder> parts;
    parts.reserve(4);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t root = FindRoot(parent, ids[mesh.indices[t]]);
        // New roots get the next free part number, so parts come out in the order their first
        // triangle appears.
        auto [it, fresh] = partOfRoot.try_emplace(root, parts.size());
        if (fresh) parts.emplace_back(mesh);
        // Taken after emplace_back, which may move the builders to new storage.
        SideBuilder& part = parts[it->second];
        part.Triangle(part.Keep(mesh.indices[t]), part.Keep(mesh.indices[t + 1]),
                      part.Keep(mesh.indices[t + 2]));
    }
    std::vector<MeshData> out;
    for (SideBuilder& part : parts) {
        part.mesh.RecomputeBounds();
        out.push_back(std::move(part.mesh));
    }
    return out;
}

// ---- CutIntoChunks -------------------------------------------------------------------------

/// The same cuts for a seed on every platform.
class CutRandom : public SeededRandom {
public:
    // The second value is fixed, so the seed alone tells one sequence from another.
    explicit CutRandom(uint32_t seed) : SeededRandom(seed, 0x2545F4914F6CDD1Dull) {}
};

struct Chunk {
    MeshData mesh;
    // Stored because both the choice of the next chunk and the minimum piece size need it.
    float volume;  ///< cubic metres
};

// The first half of the attempts uses strict limits and the second half relaxed ones, in both
// PickPlane and CutInTwo.
constexpr int kCutAttempts = 32;

// A vertex at exactly the clearance passes; the test needs the plane normal to be of unit length.
bool ClearOfVertices(const MeshData& mesh, const CutPlane& plane, float clearance) {
    for (const glm::vec3& p : mesh.positions)
        if (std::abs(glm::dot(plane.normal, p) - plane.offset) < clearance) return false;
    return true;
}

// Ties go to the earlier axis: a size of (2, 3, 3) gives y.
glm::vec3 LongestAxis(const Bounds& bounds) {
    glm::vec3 size = bounds.Size();
    if (size.x >= size.y && size.x >= size.z) return {1, 0, 0};
    return size.y >= size.z ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
}

/// A plane through the middle region of the chunk: early attempts lean across its longest side so
/// the pieces come out chunky, later ones are free.
CutPlane PickPlane(const Chunk& chunk, const glm::vec3& centre, CutRandom& random, int attempt) {
    // At 0.6 the random part cannot cancel the axis and tilts it by about 37 degrees at most; at 2
    // it outweighs the axis, so any direction can come up.
    float lean = attempt < kCutAttempts / 2 ? 0.6f : 2.0f;
    glm::vec3 normal = glm::normalize(LongestAxis(chunk.mesh.bounds) + lean * random.UnitVector());
    glm::vec3 half = chunk.mesh.bounds.Size() * 0.5f;
    // Half the width of the box as seen along the normal. A half size of (1, 2, 3) with normal (0,
    // 1, 0) gives 2, so the plane moves at most 0.3 from the centre.
    float reach = glm::dot(glm::abs(normal), half);
    float shift = random.Range(-0.15f, 0.15f) * reach;
    return {normal, glm::dot(normal, centre) + shift};
}

/// Cuts the chunk in two connected pieces of sensible size, or gives up after some attempts.
std::optional<std::array<Chunk, 2>> CutInTwo(const Chunk& chunk, CutRandom& random) {
    // Scales with the chunk, so small and large meshes are treated alike: a diagonal of 2 gives
    // 2e-4. The lower limit keeps it above zero for tiny chunks.
    float clearance = 1e-4f * std::max(1e-3f, glm::length(chunk.mesh.bounds.Size()));
    // Planes are placed around the centre of mass, which favours halves of similar volume.
    glm::vec3 centre = chunk.mesh.Centroid();
    for (int attempt = 0; attempt < kCutAttempts; ++attempt) {
        CutPlane plane = PickPlane(chunk, centre, random, attempt);
        // A vertex on the plane would make slivers and ambiguous loops; nudge the plane off it.
        for (int nudge = 0; nudge < 4 && !ClearOfVertices(chunk.mesh, plane, clearance); ++nudge)
            plane.offset += 3.0f * clearance;
        // The last nudge may have landed on another vertex, so the plane is checked again before
        // it is used.
        if (!ClearOfVertices(chunk.mesh, plane, clearance)) continue;
        std::optional<std::array<MeshData, 2>> halves = PlaneSplitter(chunk.mesh, plane).Run();
        if (!halves) continue;
        // For a chunk of volume 10 each piece needs at least 1.5 in the first 16 attempts and 0.2
        // in the rest.
        float smallest = (attempt < kCutAttempts / 2 ? 0.15f : 0.02f) * chunk.volume;
        std::array<Chunk, 2> pieces{Chunk{std::move((*halves)[0]), 0},
                                    Chunk{std::move((*halves)[1]), 0}};
        bool usable = true;
        for (Chunk& piece : pieces) {
            piece.volume = piece.mesh.Volume();
            // Cutting across a U shape can leave two separate prongs on one side; such a cut is
            // refused, so each chunk stays one body. The volume test comes first because it spares
            // the costlier search for parts.
            usable = usable && piece.volume >= smallest && ConnectedParts(piece.mesh).size() == 1;
        }
        if (usable) return pieces;
    }
    return std::nullopt;
}

}  // namespace

// Repeatedly cuts the largest chunk in two until there are enough. Bad input is logged and gives
// an empty list, while a mesh that stops cutting early gives fewer chunks than asked for, with a
// warning. Asking for 1 piece returns the mesh uncut.
std::vector<MeshData> CutIntoChunks(const MeshData& closedMesh, int pieces, uint32_t seed) {
    if (pieces < 1) {
        ErrorLog::Write(
            fmt::format("CutIntoChunks: asked for {} pieces; expected at least 1", pieces));
        return {};
    }
    // A closed mesh can still be inside out; its volume is then negative and the last test turns
    // it away.
    if (!closedMesh.IsClosed() || !closedMesh.IsValid() || closedMesh.Volume() <= 0.0f) {
        ErrorLog::Write(fmt::format(
            "CutIntoChunks: the mesh ({} triangles) is not a valid closed surface wound outwards; "
            "only closed meshes can be cut into chunks",
            closedMesh.TriangleCount()));
        return {};
    }
    // One generator serves all cuts, so failed attempts also advance it and shape the cuts that
    // follow.
    CutRandom random(seed);
    std::vector<Chunk> chunks{{closedMesh, closedMesh.Volume()}};
    while (static_cast<int>(chunks.size()) < pieces) {
        std::vector<std::size_t> order(chunks.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // A stable sort keeps chunks of equal volume in their existing order, so a seed repeats
        // its result: volumes 2, 5, 2 give the order 1, 0, 2.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return chunks[a].volume > chunks[b].volume;
        });
        bool cut = false;
        // If the largest chunk cannot be cut, the next smaller one is tried. The loop ends after
        // one success, since the order is out of date once the volumes change.
        for (std::size_t i = 0; i < order.size() && !cut; ++i) {
            std::optional<std::array<Chunk, 2>> halves = CutInTwo(chunks[order[i]], random);
            if (!halves) continue;
            // One half takes the old chunk's place and the other goes to the end, so each round
            // adds exactly one chunk.
            chunks[order[i]] = std::move((*halves)[0]);
            chunks.push_back(std::move((*halves)[1]));
            cut = true;
        }
        if (!cut) {
            ErrorLog::Warn(
                fmt::format("CutIntoChunks: made {} of the {} pieces asked for; the "
                            "remaining pieces would not cut cleanly",
                            chunks.size(), pieces));
            break;
        }
    }
    std::vector<MeshData> out;
    out.reserve(chunks.size());
    for (Chunk& chunk : chunks) out.push_back(std::move(chunk.mesh));
    return out;
}

}  // namespace engine
