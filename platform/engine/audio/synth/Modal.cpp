#include "platform/engine/audio/synth/Modal.h"

#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

// ln(10^4): an exponential has fallen by 80 dB after this many time constants.
constexpr float kTausTo80Db = 9.21f;

int RingFrames(float tauSec, float sampleRate) {
    return static_cast<int>(kTausTo80Db * tauSec * sampleRate) + 1;
}

// A damped sine by recursion: y[k] = 2 r cos(w) y[k-1] - r² y[k-2], from sin(0) = 0, so each
// mode swells from zero within its first quarter cycle instead of clicking.
struct Resonator {
    float c1, c2, y1, y2;
    int begin, end;
};

Resonator Strike(const Mode& mode, int offset, int limit, float sampleRate) {
    const float w = 2.0f * std::numbers::pi_v<float> * mode.freqHz / sampleRate;
    const float r = std::exp(-1.0f / (mode.tauSec * sampleRate));
    return {2.0f * r * std::cos(w),
            -r * r,
            mode.amplitude * r * std::sin(w),
            0.0f,
            offset + 1,
            std::min(limit, offset + RingFrames(mode.tauSec, sampleRate))};
}

void Ring(Mono& dst, Resonator& m, int from, int to) {
    for (int i = from; i < to; ++i) {
        dst[i] += m.y1;
        const float y = m.c1 * m.y1 + m.c2 * m.y2;
        m.y2 = m.y1;
        m.y1 = y;
    }
}

// Two modes struck at the same frame, rung side by side while both last, then the longer alone.
void RingPair(Mono& dst, Resonator& a, Resonator& b) {
    const int shared = std::min(a.end, b.end);
    for (int i = a.begin; i < shared; ++i) {
        dst[i] += a.y1 + b.y1;
        const float ya = a.c1 * a.y1 + a.c2 * a.y2;
        const float yb = b.c1 * b.y1 + b.c2 * b.y2;
        a.y2 = a.y1;
        a.y1 = ya;
        b.y2 = b.y1;
        b.y1 = yb;
    }
    const int from = std::max(shared, a.begin);
    Ring(dst, a, from, a.end);
    Ring(dst, b, from, b.end);
}

}  // namespace

void AddModes(Mono& dst, int offset, std::span<const Mode> modes, float sampleRate) {
    assert(offset >= 0 && "modes are struck inside the buffer");
    const int n = static_cast<int>(dst.size());
    // Two modes per pass, so two recursions run side by side.
    std::array<Resonator, 2> pair;
    int filled = 0;
    for (const Mode& mode : modes) {
        if (mode.freqHz >= 0.45f * sampleRate) continue;
        pair[filled++] = Strike(mode, offset, n, sampleRate);
        if (filled == 2) {
            RingPair(dst, pair[0], pair[1]);
            filled = 0;
        }
    }
    if (filled == 1) Ring(dst, pair[0], pair[0].begin, pair[0].end);
}

void AddBurst(Mono& dst, int offset, const Burst& burst, float sampleRate, Rng& rng) {
    Biquad filter(burst.kind, burst.freqHz, burst.q, sampleRate);
    Decay env(burst.tauSec, sampleRate);
    const int end =
        std::min(static_cast<int>(dst.size()), offset + RingFrames(burst.tauSec, sampleRate));
    for (int i = offset; i < end; ++i) {
        const float v = burst.amplitude * env.Next() * filter.Process(rng.Bipolar());
        if (i >= 0) dst[i] += v;
    }
}

}  // namespace engine::synth
