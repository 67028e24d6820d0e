#pragma once
// Welding by exact position, for the mesh checks, the plane split and the chunk cutter: vertices
// at the same position (UV seams, hard edges) count as one.

#include <glm/glm.hpp>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::weld {

struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
    std::size_t operator()(const PositionKey& k) const {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.y + 0x632BE59BD9B4E019ull) + (h << 6) + (h >> 2);
        h ^= (k.z + 0x85EBCA77C2B2AE63ull) + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

inline PositionKey KeyOf(const glm::vec3& p) {
    // Adding +0 turns -0 into +0, so the two zeros weld together.
    return {std::bit_cast<uint32_t>(p.x + 0.0f), std::bit_cast<uint32_t>(p.y + 0.0f),
            std::bit_cast<uint32_t>(p.z + 0.0f)};
}

/// One id per distinct position, in order of first appearance.
inline std::vector<uint32_t> WeldIds(const std::vector<glm::vec3>& positions,
                                     uint32_t* count = nullptr) {
    std::unordered_map<PositionKey, uint32_t, PositionKeyHash> ids;
    ids.reserve(positions.size());
    std::vector<uint32_t> out(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        auto next = static_cast<uint32_t>(ids.size());
        out[i] = ids.try_emplace(KeyOf(positions[i]), next).first->second;
    }
    if (count) *count = static_cast<uint32_t>(ids.size());
    return out;
}

inline uint64_t EdgeKey(uint32_t from, uint32_t to) {
    return (uint64_t{from} << 32) | to;
}

inline uint64_t UndirectedKey(uint32_t a, uint32_t b) {
    return EdgeKey(std::min(a, b), std::max(a, b));
}

}  // namespace engine::weld
