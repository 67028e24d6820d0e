// The plane split of a closed mesh: triangles cut along the plane, the cut outline chained into
// loops and capped on both sides.

#include "platform/engine/render/mesh/MeshPlaneSplit.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine::meshcut {
namespace {

const glm::vec4 kWhite{1.0f};

/// A point of the cut outline: where a welded edge of the source crosses the plane.
struct CapPoint {
    glm::vec3 position;
    glm::vec4 color;
};

class PlaneSplitter {
public:
    PlaneSplitter(const MeshData& mesh, const CutPlane& plane)
        : mesh_(mesh), plane_(plane), below_(mesh), above_(mesh) {
        welded_ = weld::WeldIds(mesh.positions);
        distance_.resize(mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i)
            distance_[i] = glm::dot(plane.normal, mesh.positions[i]) - plane.offset;
    }

    /// Splits into {below, above}; nothing when the cut outline is not a set of closed loops.
    std::optional<std::array<MeshData, 2>> Run() {
        for (std::size_t t = 0; t + 2 < mesh_.indices.size(); t += 3)
            SplitTriangle(mesh_.indices[t], mesh_.indices[t + 1], mesh_.indices[t + 2]);
        std::optional<std::vector<std::vector<uint64_t>>> loops = ChainLoops();
        if (!loops || loops->empty()) return std::nullopt;
        if (!AddCaps(*loops)) return std::nullopt;
        below_.mesh.RecomputeBounds();
        above_.mesh.RecomputeBounds();
        return std::array<MeshData, 2>{std::move(below_.mesh), std::move(above_.mesh)};
    }

private:
    SideBuilder& Side(uint32_t i) { return distance_[i] > 0.0f ? above_ : below_; }

    /// Cut vertex on edge i→j for `side`; its position depends only on the welded edge, so both
    /// sides and both triangles of the edge get exactly the same point.
    uint32_t CutVertex(SideBuilder& side, uint32_t i, uint32_t j) {
        bool forward = welded_[i] < welded_[j];
        uint32_t first = forward ? i : j, second = forward ? j : i;
        float t = distance_[first] / (distance_[first] - distance_[second]);
        const glm::vec3& p = mesh_.positions[first];
        glm::vec3 position = p + (mesh_.positions[second] - p) * t;
        uint64_t key = weld::UndirectedKey(welded_[i], welded_[j]);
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
        if (s0 == s1 && s1 == s2) {
            SideBuilder& side = Side(i0);
            side.Triangle(side.Keep(i0), side.Keep(i1), side.Keep(i2));
            return;
        }
        // Rotate so that `a` is the corner alone on its side; the winding is unchanged.
        uint32_t a = i0, b = i1, c = i2;
        if (s1 != s0 && s1 != s2) a = i1, b = i2, c = i0;
        if (s2 != s0 && s2 != s1) a = i2, b = i0, c = i1;
        SideBuilder& lone = Side(a);
        SideBuilder& pair = Side(b);
        lone.Triangle(lone.Keep(a), CutVertex(lone, a, b), CutVertex(lone, a, c));
        uint32_t ab = CutVertex(pair, a, b), ac = CutVertex(pair, a, c);
        pair.Triangle(ab, pair.Keep(b), pair.Keep(c));
        pair.Triangle(ab, pair.Keep(c), ac);
        // The cap of the lower side runs against the lower side's new edge.
        uint64_t keyAb = weld::UndirectedKey(welded_[a], welded_[b]);
        uint64_t keyAc = weld::UndirectedKey(welded_[a], welded_[c]);
        if (&lone == &below_)
            segments_.push_back({keyAc, keyAb});
        else
            segments_.push_back({keyAb, keyAc});
    }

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
            for (uint64_t k = start; loop.empty() || k != start;) {
                auto it = next.find(k);
                if (it == next.end() || !visited.insert(k).second) return std::nullopt;
                loop.push_back(k);
                k = it->second;
            }
            if (loop.size() < 3) return std::nullopt;
            loops.push_back(std::move(loop));
        }
        return loops;
    }

    /// Groups the loops into outlines and their holes by nesting depth and caps each group.
    bool AddCaps(const std::vector<std::vector<uint64_t>>& loops) {
        glm::vec3 n = plane_.normal;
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
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = 0; j < count; ++j)
                if (i != j && Inside(flat[i][0], flat[j])) ++depth[i], containers[i].push_back(j);
        std::vector<int> parent(count, -2);
        for (std::size_t i = 0; i < count; ++i) {
            if (depth[i] % 2 == 0) continue;
            for (std::size_t j : containers[i])
                if (depth[j] == depth[i] - 1) parent[i] = static_cast<int>(j);
        }
        return parent;
    }

    static bool Inside(const glm::vec2& p, const std::vector<glm::vec2>& loop) {
        bool inside = false;
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const glm::vec2 &a = loop[i], &b = loop[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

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
        uint32_t baseBelow = AddCapVertices(below_.mesh, keys, plane_.normal);
        uint32_t baseAbove = AddCapVertices(above_.mesh, keys, -plane_.normal);
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            below_.Triangle(baseBelow + a, baseBelow + b, baseBelow + c);
            above_.Triangle(baseAbove + a, baseAbove + c, baseAbove + b);
        }
        return true;
    }

    uint32_t AddCapVertices(MeshData& side, const std::vector<uint64_t>& keys,
                            const glm::vec3& normal) {
        auto base = static_cast<uint32_t>(side.positions.size());
        for (uint64_t key : keys) {
            const CapPoint& point = points_.at(key);
            side.positions.push_back(point.position);
            side.normals.push_back(normal);
            if (!mesh_.uvs.empty()) side.uvs.push_back(Project(point.position));
            if (!mesh_.colors.empty()) side.colors.push_back(point.color);
        }
        return base;
    }

    const MeshData& mesh_;
    CutPlane plane_;
    SideBuilder below_, above_;
    std::vector<uint32_t> welded_;
    std::vector<float> distance_;
    std::unordered_map<uint64_t, CapPoint> points_;
    std::vector<std::pair<uint64_t, uint64_t>> segments_;
    glm::vec3 u_{1, 0, 0}, v_{0, 1, 0};
};

}  // namespace

std::optional<std::array<MeshData, 2>> SplitByPlane(const MeshData& mesh, const CutPlane& plane) {
    return PlaneSplitter(mesh, plane).Run();
}

}  // namespace engine::meshcut
