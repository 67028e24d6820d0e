// CutIntoChunks: repeated plane cuts through the middle of the largest piece, keeping only cuts
// that leave two connected pieces of sensible size.

#include "platform/engine/render/mesh/Mesh.h"

#include "platform/engine/render/mesh/MeshPlaneSplit.h"
#include "platform/engine/render/mesh/MeshWeld.h"
#include "platform/engine/render/mesh/SeededRandom.h"

#include "platform/engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

// ---- connected parts -----------------------------------------------------------------------

uint32_t FindRoot(std::vector<uint32_t>& parent, uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

/// The mesh split into its parts that share no position, in order of first triangle.
std::vector<MeshData> ConnectedParts(const MeshData& mesh) {
    uint32_t count = 0;
    // Corners are joined by welded position, not by vertex index: a hard edge stores one place
    // several times with different normals, and by index alone each face of a box would count as
    // its own part.
    std::vector<uint32_t> ids = weld::WeldIds(mesh.positions, &count);
    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t root = FindRoot(parent, ids[mesh.indices[t]]);
        // `root` stays the root of the merged set, so it needs no new lookup after the second
        // corner is attached.
        for (int corner = 1; corner < 3; ++corner)
            parent[FindRoot(parent, ids[mesh.indices[t + corner]])] = root;
    }
    std::unordered_map<uint32_t, std::size_t> partOfRoot;
    std::vector<meshcut::SideBuilder> parts;
    parts.reserve(4);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t root = FindRoot(parent, ids[mesh.indices[t]]);
        auto [it, fresh] = partOfRoot.try_emplace(root, parts.size());
        if (fresh) parts.emplace_back(mesh);
        meshcut::SideBuilder& part = parts[it->second];
        // Keep copies a source vertex the first time a part asks for it and returns the same new
        // index afterwards, so a part holds just the vertices its triangles use.
        part.Triangle(part.Keep(mesh.indices[t]), part.Keep(mesh.indices[t + 1]),
                      part.Keep(mesh.indices[t + 2]));
    }
    std::vector<MeshData> out;
    for (meshcut::SideBuilder& part : parts) {
        part.mesh.RecomputeBounds();
        out.push_back(std::move(part.mesh));
    }
    return out;
}

// ---- CutIntoChunks -------------------------------------------------------------------------

/// The same cuts for a seed on every platform.
class CutRandom : public SeededRandom {
public:
    explicit CutRandom(uint32_t seed) : SeededRandom(seed, 0x2545F4914F6CDD1Dull) {}
};

// The volume is stored because sorting and the size limit both read it; it has to be set again
// whenever the mesh is replaced.
struct Chunk {
    MeshData mesh;
    float volume;  ///< cubic metres
};

constexpr int kCutAttempts = 32;

// The dot product is a distance in metres only while the plane's normal has length 1, which
// PickPlane ensures by normalising.
bool ClearOfVertices(const MeshData& mesh, const meshcut::CutPlane& plane, float clearance) {
    for (const glm::vec3& p : mesh.positions)
        if (std::abs(glm::dot(plane.normal, p) - plane.offset) < clearance) return false;
    return true;
}

glm::vec3 LongestAxis(const Bounds& bounds) {
    glm::vec3 size = bounds.Size();
    if (size.x >= size.y && size.x >= size.z) return {1, 0, 0};
    return size.y >= size.z ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
}

/// A plane through the middle region of the chunk: early attempts lean across its longest side so
/// the pieces come out chunky, later ones are free.
meshcut::CutPlane PickPlane(const Chunk& chunk, const glm::vec3& centre, CutRandom& random,
                            int attempt) {
    // With a random vector of length 1, a lean of 0.6 keeps the normal within about 37° of the
    // longest axis (asin 0.6). At 2.0 the random part outweighs the axis and every direction is
    // possible. Neither sum can reach zero length (at least 0.4 and 1.0), so the normalise below
    // is well defined.
    float lean = attempt < kCutAttempts / 2 ? 0.6f : 2.0f;
    glm::vec3 normal = glm::normalize(LongestAxis(chunk.mesh.bounds) + lean * random.UnitVector());
    glm::vec3 half = chunk.mesh.bounds.Size() * 0.5f;
    // Half the extent of the bounding box along the normal. A 2 × 1 × 1 box cut across X has a
    // reach of 1, so the plane moves at most 0.15 from the centroid.
    float reach = glm::dot(glm::abs(normal), half);
    float shift = random.Range(-0.15f, 0.15f) * reach;
    return {normal, glm::dot(normal, centre) + shift};
}

/// Cuts the chunk in two connected pieces of sensible size, or gives up after some attempts.
std::optional<std::array<Chunk, 2>> CutInTwo(const Chunk& chunk, CutRandom& random) {
    // Scales with the chunk: a 2 m diagonal gives 0.2 mm. The floor keeps it above zero for tiny
    // chunks.
    float clearance = 1e-4f * std::max(1e-3f, glm::length(chunk.mesh.bounds.Size()));
    glm::vec3 centre = chunk.mesh.Centroid();
    for (int attempt = 0; attempt < kCutAttempts; ++attempt) {
        meshcut::CutPlane plane = PickPlane(chunk, centre, random, attempt);
        // A vertex on the plane would make slivers and ambiguous loops; nudge the plane off it.
        for (int nudge = 0; nudge < 4 && !ClearOfVertices(chunk.mesh, plane, clearance); ++nudge)
            plane.offset += 3.0f * clearance;
        // One nudge of 3 clearances carries a vertex out of the band, which is 2 wide, but may
        // bring another one in. After four nudges the attempt is dropped and the next one draws a
        // new plane.
        if (!ClearOfVertices(chunk.mesh, plane, clearance)) continue;
        std::optional<std::array<MeshData, 2>> halves = meshcut::SplitByPlane(chunk.mesh, plane);
        if (!halves) continue;
        // For a chunk of volume 1, attempts 0 to 15 want at least 0.15 in both pieces; attempts 16
        // to 31 settle for 0.02, so awkward shapes still get cut.
        float smallest = (attempt < kCutAttempts / 2 ? 0.15f : 0.02f) * chunk.volume;
        std::array<Chunk, 2> pieces{Chunk{std::move((*halves)[0]), 0},
                                    Chunk{std::move((*halves)[1]), 0}};
        bool usable = true;
        for (Chunk& piece : pieces) {
            piece.volume = piece.mesh.Volume();
            // A plane across both arms of a U leaves two loose arms on one side, which the part
            // count refuses. The cheaper volume test runs first and spares that count.
            usable = usable && piece.volume >= smallest && ConnectedParts(piece.mesh).size() == 1;
        }
        if (usable) return pieces;
    }
    return std::nullopt;
}

}  // namespace

std::vector<MeshData> CutIntoChunks(const MeshData& closedMesh, int pieces, uint32_t seed) {
    if (pieces < 1) {
        ErrorLog::Write(
            fmt::format("CutIntoChunks: asked for {} pieces; expected at least 1", pieces));
        return {};
    }
    // Winding the surface inwards turns the signed volume negative. The size limits are fractions
    // of the volume, so they need it positive.
    if (!closedMesh.IsClosed() || !closedMesh.IsValid() || closedMesh.Volume() <= 0.0f) {
        ErrorLog::Write(fmt::format(
            "CutIntoChunks: the mesh ({} triangles) is not a valid closed surface wound outwards; "
            "only closed meshes can be cut into chunks",
            closedMesh.TriangleCount()));
        return {};
    }
    CutRandom random(seed);
    // When one piece is asked for, the loop below does not run and a copy of the input is
    // returned.
    std::vector<Chunk> chunks{{closedMesh, closedMesh.Volume()}};
    while (static_cast<int>(chunks.size()) < pieces) {
        std::vector<std::size_t> order(chunks.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Indices are sorted so the chunks keep their places, and the stable sort leaves equal
        // volumes in list order, which keeps the result repeatable for a seed.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return chunks[a].volume > chunks[b].volume;
        });
        bool cut = false;
        // When the largest chunk finds no usable cut, the next largest is tried; the whole call
        // stops short only after every chunk has failed in the same round.
        for (std::size_t i = 0; i < order.size() && !cut; ++i) {
            std::optional<std::array<Chunk, 2>> halves = CutInTwo(chunks[order[i]], random);
            if (!halves) continue;
            // One half takes over the old slot and the other goes to the end, so each successful
            // round adds exactly one chunk.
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
