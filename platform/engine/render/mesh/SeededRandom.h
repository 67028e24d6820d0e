#pragma once
// SeededRandom: a small seeded generator (splitmix64) for procedural content, so a seed makes
// the same props and the same cuts on every platform and standard library. `salt` keeps two
// users of one seed from drawing the same numbers.

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>

namespace engine {

class SeededRandom {
public:
    SeededRandom(uint32_t seed, uint64_t salt) : state_(salt ^ seed) {}

    /// Uniform in [lo, hi).
    float Range(float lo, float hi) {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return lo + (hi - lo) * static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
    }

    /// Uniform in 0 .. count - 1.
    int Below(int count) {
        return std::min(count - 1, static_cast<int>(Range(0.0f, float(count))));
    }

    /// A direction, uniform over the sphere.
    glm::vec3 UnitVector() {
        for (;;) {
            const glm::vec3 v(Range(-1, 1), Range(-1, 1), Range(-1, 1));
            const float length = glm::length(v);
            if (length > 0.1f && length <= 1.0f) return v / length;
        }
    }

private:
    uint64_t state_;
};

}  // namespace engine
