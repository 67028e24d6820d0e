// Mesh data: bounds, face normals, editing (transform, append, normals) and checks (validity,
// closedness, volume, centroid).
//
// The other mesh algorithms have files of their own: MeshTriangulation.cpp (polygons),
// MeshPlaneSplit.cpp (cutting a closed mesh by a plane) and MeshChunks.cpp (CutIntoChunks).

#include "platform/engine/render/mesh/Mesh.h"

#include "platform/engine/render/mesh/MeshWeld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Stands in for missing vertex colours; as a factor it changes nothing.
const glm::vec4 kWhite{1.0f};

}  // namespace

// ---- MeshData editing ----------------------------------------------------------------------

bool Bounds::Contains(const glm::vec3& point, float tolerance) const {
    // The tolerance widens the box on each side, and points exactly on the edge count as inside.
    return glm::all(glm::greaterThanEqual(point, min - tolerance)) &&
           glm::all(glm::lessThanEqual(point, max + tolerance));
}

// The order is cross(c - a, b - a), the reverse of the common form, and it fixes which winding
// faces outwards: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1). Smooth normals, Volume and Centroid
// use the same order, so they must change together. A triangle without area gives zero, which
// callers have to handle.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 n = glm::cross(c - a, b - a);
    float length = glm::length(n);
    return length > 0.0f ? n / length : glm::vec3(0.0f);
}

void MeshData::ApplyTransform(const glm::mat4& transform) {
    // Returns without touching the bounds, so they must already be right.
    if (transform == glm::mat4(1.0f)) return;
    glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
    // with scale (2, 1, 1), a normal along (1, 1, 0) turns towards (0.5, 1, 0). It needs an
    // invertible linear part.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (glm::vec3& p : positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (glm::vec3& n : normals) {
        glm::vec3 moved = normalMatrix * n;
        float length = glm::length(moved);
        n = length > 0.0f ? moved / length : n;
    }
    // A mirror turns every triangle inside out; swapping two corners turns it back.
    if (glm::determinant(linear) < 0.0f) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
    }
    // Measured from the moved points, since turning the corners of the old box could give a larger
    // one than needed.
    RecomputeBounds();
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Working on a copy leaves `other` unchanged and also allows a mesh to be appended to itself.
    MeshData part = other;
    part.ApplyTransform(transform);
    // Both values describe the mesh before the insertions below. With 4 vertices present, the
    // part's index 2 becomes 6.
    bool wasEmpty = positions.empty();
    auto base = static_cast<uint32_t>(positions.size());
    // Colours are either absent or one per vertex. When just one side has them, the other is
    // filled with white, so that the joined array still lines up with the positions; uvs follow
    // the same scheme with zeros.
    if (!colors.empty() || !part.colors.empty()) {
        colors.resize(positions.size(), kWhite);
        part.colors.resize(part.positions.size(), kWhite);
    }
    if (!uvs.empty() || !part.uvs.empty()) {
        uvs.resize(positions.size(), glm::vec2(0.0f));
        part.uvs.resize(part.positions.size(), glm::vec2(0.0f));
    }
    positions.insert(positions.end(), part.positions.begin(), part.positions.end());
    // Normals are not padded, so both meshes must bring one per position to stay in step.
    normals.insert(normals.end(), part.normals.begin(), part.normals.end());
    uvs.insert(uvs.end(), part.uvs.begin(), part.uvs.end());
    colors.insert(colors.end(), part.colors.begin(), part.colors.end());
    indices.reserve(indices.size() + part.indices.size());
    for (uint32_t index : part.indices) indices.push_back(base + index);
    // An empty part has no extent, so its bounds must not stretch these.
    if (part.positions.empty()) return;
    // A mesh that was empty takes over the part's box; merging would mix in bounds that enclose no
    // vertex.
    bounds = wasEmpty ? part.bounds
                      : Bounds{glm::min(bounds.min, part.bounds.min),
                               glm::max(bounds.max, part.bounds.max)};
}

void MeshData::RecomputeBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box unless the mesh
    // reaches it.
    bounds = Bounds{positions[0], positions[0]};
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

// Sums face normals per weld id rather than per vertex, so vertices sharing an id get the same
// normal and a seam with separate uvs shades smoothly. The vertices themselves are not merged.
void MeshData::ComputeSmoothNormals() {
    uint32_t count = 0;
    std::vector<uint32_t> ids = weld::WeldIds(positions, &count);
    std::vector<glm::vec3> sums(count, glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The unnormalised cross product is twice the area, which weights big faces more.
        glm::vec3 n = glm::cross(positions[c] - positions[a], positions[b] - positions[a]);
        sums[ids[a]] += n;
        sums[ids[b]] += n;
        sums[ids[c]] += n;
    }
    // Fills only the entries that are missing. A vertex whose sum is zero, because no triangle
    // uses it or its faces cancel out, keeps the normal it had, or up if it had none.
    normals.resize(positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float length = glm::length(sums[ids[i]]);
        if (length > 0.0f) normals[i] = sums[ids[i]] / length;
    }
}

// Gives each triangle three vertices of its own, since a shared vertex can hold just one normal: a
// cube of 8 vertices and 36 indices ends up with 36 vertices. Vertices that no triangle uses are
// dropped.
void MeshData::MakeFlat() {
    MeshData flat;
    flat.positions.reserve(indices.size());
    flat.normals.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::vec3 n =
            FaceNormal(positions[indices[t]], positions[indices[t + 1]], positions[indices[t + 2]]);
        // A triangle without area gets an up normal, because FirstProblem expects unit length.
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
    // The order of the checks matters: array sizes come first, so the later loops can read
    // normals[i] for each position. An empty result means that no check failed.
    const std::size_t count = positions.size();
    if (indices.size() % 3 != 0)
        return fmt::format("index count {} is not a multiple of 3", indices.size());
    if (normals.size() != count)
        return fmt::format("{} normals for {} positions", normals.size(), count);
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
        // Written as a negated comparison so that a NaN length, for which each comparison is
        // false, is reported as well.
        if (!(std::abs(length - 1.0f) <= 1e-3f))
            return fmt::format("normal {} has length {} (expected 1)", i, length);
    }
    // A scratch mesh recomputes the box, as this method may not change its own.
    MeshData fresh;
    fresh.positions = positions;
    fresh.RecomputeBounds();
    // Grows with the mesh to allow for float rounding: a diagonal of 99 gives 1e-5 * 100 = 0.001.
    float tolerance = 1e-5f * (1.0f + glm::length(fresh.bounds.Size()));
    if (glm::any(glm::greaterThan(glm::abs(fresh.bounds.min - bounds.min), glm::vec3(tolerance))) ||
        glm::any(glm::greaterThan(glm::abs(fresh.bounds.max - bounds.max), glm::vec3(tolerance))))
        return "bounds do not match the positions (call RecomputeBounds after editing them)";
    return {};
}

// Closed here means that each directed edge occurs exactly once and its reverse occurs too, so two
// neighbouring triangles run along their common edge in opposite directions. Edges are compared by
// weld id, so vertices split for uvs or flat normals do not count as gaps.
bool MeshData::IsClosed() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    std::vector<uint32_t> ids = weld::WeldIds(positions);
    std::unordered_map<uint64_t, int> uses;
    uses.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int corner = 0; corner < 3; ++corner) {
            uint32_t from = ids.at(indices[t + corner]);
            uint32_t to = ids.at(indices[t + (corner + 1) % 3]);
            // Two corners welded together leave a triangle without a usable edge.
            if (from == to) return false;
            // A second use of the same direction means that neighbours wind differently or that
            // more than two faces meet there.
            if (++uses[weld::EdgeKey(from, to)] > 1) return false;
        }
    }
    for (const auto& [key, count] : uses) {
        // Swapping the 32-bit halves of the key turns the edge 3 to 7 into 7 to 3.
        uint64_t reverse = (key << 32) | (key >> 32);
        if (!uses.contains(reverse)) return false;
    }
    return true;
}

// The result is signed: faces wound as in FaceNormal count positive, and a closed mesh turned
// inside out comes out negative. Only for a closed mesh is it independent of the chosen origin.
float MeshData::Volume() const {
    // Tetrahedra from the bounds centre to every face; the centre keeps the sums well scaled.
    glm::dvec3 origin(bounds.Centre());
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::dvec3 a = glm::dvec3(positions[indices[t]]) - origin;
        glm::dvec3 b = glm::dvec3(positions[indices[t + 1]]) - origin;
        glm::dvec3 c = glm::dvec3(positions[indices[t + 2]]) - origin;
        // Each term is six times a tetrahedron's signed volume, hence the division at the end.
        sum += glm::dot(a, glm::cross(c, b));
    }
    return static_cast<float>(sum / 6.0);
}

// Averages the tetrahedra's centroids, weighted by signed volume, so parts counted outside the
// mesh cancel out.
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
        // A tetrahedron's centroid is the mean of its four corners; the fourth is the origin,
        // which adds nothing to the sum. The factor of six in v cancels in the final division.
        moment += v * (a + b + c) * 0.25;
    }
    // Empty or flat meshes have no volume to divide by, so the centre of the box is returned
    // instead.
    if (std::abs(volume) <= 1e-18) return bounds.Centre();
    return glm::vec3(origin + moment / volume);
}

}  // namespace engine
