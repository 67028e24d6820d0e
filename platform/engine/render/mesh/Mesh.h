#pragma once
// Mesh data on the CPU: what the procedural generators build and the renderer uploads.
//
// World convention: left-handed, +X right, +Y up, +Z forward, metres.
//
// Winding rule. A front face winds counter-clockwise when seen from outside the mesh, in our
// left-handed world. In component arithmetic this means that for a triangle (a, b, c) the outward
// normal is normalize(cross(c - a, b - a)) (see FaceNormal); note the operand order, which is the
// reverse of the usual right-handed formula.
//
// For the renderer: with a left-handed view and projection (glm::lookAtLH and the matching LH
// projection; camera looking along +Z with +X to the right and +Y up on screen), front faces stay
// counter-clockwise in window space, so keep glFrontFace(GL_CCW) (the GL default) with
// glCullFace(GL_BACK). A renderer that turns the world right-handed by negating Z mirrors the image
// and must use glFrontFace(GL_CW) instead.
//
// Attribute layout: one normal, one uv and (when present) one colour per position; three indices
// per triangle. Hard edges are made by duplicating positions, so "closed" and "smooth" questions
// weld vertices by exact position.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An axis-aligned box in mesh space, metres. An empty mesh has the zero box.
struct Bounds {
    glm::vec3 min{0.0f};  ///< metres
    glm::vec3 max{0.0f};  ///< metres

    /// Full extents along each axis, metres.
    glm::vec3 Size() const { return max - min; }
    /// Middle of the box, metres.
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    /// Whether `point` lies inside the box grown by `tolerance` metres on every side.
    bool Contains(const glm::vec3& point, float tolerance = 0.0f) const;
};

/// The outward normal of triangle (a, b, c) under the winding rule above: unit length, or zero for
/// a triangle without area.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

/// Triangles with per-vertex attributes, in mesh space (metres). Plain data: generators fill it,
/// props append parts into it, the renderer uploads it, chunks are cut from it.
struct MeshData {
    std::vector<glm::vec3> positions;  ///< metres
    std::vector<glm::vec3> normals;    ///< unit length, one per position
    std::vector<glm::vec2> uvs;        ///< texture coordinates, one per position, or empty
    std::vector<glm::vec4> colors;     ///< linear RGBA 0..1, one per position, or empty
    std::vector<uint32_t> indices;     ///< three per triangle, wound by the rule above
    Bounds bounds;                     ///< of `positions`; RecomputeBounds after editing them

    /// Number of vertices (positions).
    std::size_t VertexCount() const { return positions.size(); }
    /// Number of triangles (indices / 3).
    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// True when there is no triangle to draw (a refused generator returns such a mesh).
    bool Empty() const { return indices.empty(); }

    /// Appends `other` moved by `transform` (positions by the matrix, normals by its inverse
    /// transpose). A mirroring transform (negative determinant) has its triangles rewound so they
    /// still face outwards. Colours: a side without colours counts as white, so appending a
    /// coloured part to an uncoloured mesh (or the reverse) keeps every vertex coloured. Bounds
    /// are updated. Appending a mesh to itself is allowed.
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    /// Moves the whole mesh by `transform`, with the same rules as Append.
    void ApplyTransform(const glm::mat4& transform);
    /// Sets `bounds` to the box of `positions` (the zero box when there are none).
    void RecomputeBounds();
    /// Replaces every normal with the area-weighted average of the faces around its position.
    /// Vertices at the same position (UV seams, poles) get the same normal, so seams do not show.
    void ComputeSmoothNormals();
    /// Gives every triangle its own three vertices carrying the face normal (faceted look).
    void MakeFlat();

    /// Describes the first thing wrong with the mesh (index out of range, attribute counts,
    /// normals not unit length, non-finite values, stale bounds), or returns an empty string.
    std::string FirstProblem() const;
    /// Whether FirstProblem finds nothing; the renderer expects valid meshes.
    bool IsValid() const { return FirstProblem().empty(); }
    /// Whether the surface is closed and consistently wound: with vertices welded by exact
    /// position, every edge is used by exactly two triangles, once in each direction.
    bool IsClosed() const;
    /// Enclosed volume in cubic metres; positive for a closed mesh wound by the rule above.
    /// Meaningless for an open mesh.
    float Volume() const;
    /// Centre of mass of the enclosed solid (uniform density) for a closed mesh; falls back to
    /// the bounds centre when the volume is zero.
    glm::vec3 Centroid() const;
};

/// Triangulates a simple polygon in the plane. `loops[0]` is the outline, any further loops are
/// holes that lie strictly inside it and touch neither it nor each other; either orientation is
/// accepted for every loop. Returns three indices per triangle into the loops' points taken in
/// order (loop 0 first), every triangle counter-clockwise (positive signed area). Returns an empty
/// list when the outline has fewer than three points.
std::vector<uint32_t> TriangulatePolygon(std::span<const std::vector<glm::vec2>> loops);

/// Cuts a closed mesh into `pieces` closed meshes for a breakable target, by repeated plane cuts
/// through the middle of the largest piece; the cut faces are capped (cap vertices carry the cut
/// plane's normal and planar uvs in metres). Deterministic for a seed.
///
/// The chunks stay in the input's mesh space, so spawning each at the target's transform puts it
/// where it was. Per chunk, `Centroid()` is where its body goes, `bounds.Size()` is a rough
/// collider size and `Volume()` (m³) can scale its mass; the volumes add up to the input's.
///
/// The input must be closed (IsClosed) and must not intersect itself; convex-ish shapes (pots,
/// bottles, crates, fruit, balloons) give the best chunks. An open mesh or `pieces` < 1 is refused
/// with an error line and an empty result; `pieces` == 1 returns a copy.
std::vector<MeshData> CutIntoChunks(const MeshData& closedMesh, int pieces, uint32_t seed);

}  // namespace engine
