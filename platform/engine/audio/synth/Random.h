#pragma once
// The synthesiser's own random numbers. std:: distributions may differ between standard
// libraries, and the clips must come out the same everywhere, so this is a plain xorshift-star.

#include <cstdint>

namespace engine::synth {

/// Deterministic generator: the same seed gives the same stream on every platform and build.
class Rng {
public:
    /// A zero seed is replaced by a fixed non-zero one (xorshift would stay at zero forever).
    explicit Rng(uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

    /// Next 32 random bits.
    uint32_t NextU32() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    /// Uniform in [0, 1).
    float Uniform() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1): white noise.
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state_;
};

/// White noise in [-1, 1) as a pure function of a stream and a frame index: the same index
/// always gives the same value, so a loop's noise can be read at any frame, in any order,
/// without a buffer (and without a serial generator, so it runs fast).
inline float HashNoise(uint32_t stream, uint32_t index) {
    // A 32-bit integer hash with good avalanche (two multiply-xorshift rounds).
    uint32_t x = index * 0x9E3779B9u + stream * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return static_cast<float>(static_cast<int32_t>(x)) * (1.0f / 2147483648.0f);
}

}  // namespace engine::synth
