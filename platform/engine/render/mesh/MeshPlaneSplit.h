#pragma once
// The plane split of a closed mesh, for the chunk cutter: both sides come out closed, their cut
// faces capped.

#include "platform/engine/render/mesh/Mesh.h"
#include "platform/engine/render/mesh/MeshWeld.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine::meshcut {

/// The points p with dot(normal, p) == offset; "below" is the side the normal points away from.
struct CutPlane {
    glm::vec3 normal;
    float offset;
};

/// One side of a split: kept vertices, vertices made on cut edges, and its triangles.
class SideBuilder {
public:
    explicit SideBuilder(const MeshData& source)
        : source_(source), remap_(source.positions.size(), -1) {}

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
        auto [it, fresh] = cuts_.try_emplace(weld::UndirectedKey(i, j), 0u);
        if (!fresh) return it->second;
        it->second = static_cast<uint32_t>(mesh.positions.size());
        mesh.positions.push_back(position);
        glm::vec3 n = glm::mix(source_.normals[i], source_.normals[j], t);
        float length = glm::length(n);
        mesh.normals.push_back(length > 0.0f ? n / length : source_.normals[i]);
        if (!source_.uvs.empty()) mesh.uvs.push_back(glm::mix(source_.uvs[i], source_.uvs[j], t));
        if (!source_.colors.empty())
            mesh.colors.push_back(glm::mix(source_.colors[i], source_.colors[j], t));
        return it->second;
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    MeshData mesh;

private:
    const MeshData& source_;
    std::vector<int32_t> remap_;
    std::unordered_map<uint64_t, uint32_t> cuts_;
};

/// Splits a closed mesh into {below, above} the plane, the cut faces capped (cap vertices carry
/// the plane's normal and planar uvs in metres); nothing when the cut outline is not a set of
/// closed loops.
std::optional<std::array<MeshData, 2>> SplitByPlane(const MeshData& mesh, const CutPlane& plane);

}  // namespace engine::meshcut
