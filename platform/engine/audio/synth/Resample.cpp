#include "platform/engine/audio/synth/Resample.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace engine::synth {
namespace {

// Taps each side of a point halfway between two input samples.
constexpr int kHalfTaps = 8;

// Hann-windowed sinc at the half-sample points, normalised so a constant stays constant.
const std::array<float, kHalfTaps>& HalfBandTaps() {
    static const std::array<float, kHalfTaps> taps = [] {
        std::array<double, kHalfTaps> c{};
        double sum = 0.0;
        for (int k = 0; k < kHalfTaps; ++k) {
            const double x = k + 0.5;
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kHalfTaps);
            c[k] = std::sin(std::numbers::pi * x) / (std::numbers::pi * x) * window;
            sum += 2.0 * c[k];
        }
        std::array<float, kHalfTaps> t{};
        for (int k = 0; k < kHalfTaps; ++k) t[k] = static_cast<float>(c[k] / sum);
        return t;
    }();
    return taps;
}

// Frames of odd outputs worked on at once (they stay in the first-level cache across taps).
constexpr int kChunk = 1024;

// odd[i] = the point halfway between x[i] and x[i + 1], for i < count. x must have kHalfTaps
// readable frames before it and after x + count. One pass per tap, each vectorised.
void Interpolate(const float* x, float* __restrict odd, int count) {
    const auto& taps = HalfBandTaps();
    std::fill(odd, odd + count, 0.0f);
    for (int k = 0; k < kHalfTaps; ++k) {
        const float* __restrict before = x - k;
        const float* __restrict after = x + k + 1;
        const float t = taps[k];
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            for (int j = 0; j < 8; ++j) odd[i + j] += t * (before[i + j] + after[i + j]);
        }
        for (; i < count; ++i) odd[i] += t * (before[i] + after[i]);
    }
}

}  // namespace

int HalfRate(int outputRate) {
    return outputRate >= 32000 && outputRate % 2 == 0 ? outputRate / 2 : outputRate;
}

void UpsampleInto(const Mono& sound, Edges edges, float* out, int stride) {
    const int n = static_cast<int>(sound.size());
    if (n == 0) return;
    // The filter reads kHalfTaps frames either side. Inside, it reads the sound itself; near
    // the ends it reads a short copy with what lies beyond each end added.
    auto beyond = [&](int i) {
        if (i >= 0 && i < n) return sound[i];
        return edges == Edges::Loop ? sound[((i % n) + n) % n] : 0.0f;
    };
    auto edge = [&](int from, int count) {
        Mono patch;
        for (int i = from - kHalfTaps; i < from + count + kHalfTaps; ++i)
            patch.push_back(beyond(i));
        return patch;
    };
    std::array<float, kChunk> odd;
    auto run = [&](const float* x, int from, int count) {
        Interpolate(x, odd.data(), count);
        float* o = out + 2 * static_cast<ptrdiff_t>(from) * stride;
        for (int i = 0; i < count; ++i) {
            o[2 * i * stride] = x[i];
            o[(2 * i + 1) * stride] = odd[i];
        }
    };
    const int head = std::min(n, kHalfTaps);
    const int tail = std::max(head, n - kHalfTaps);
    const Mono headPatch = edge(0, head);
    run(headPatch.data() + kHalfTaps, 0, head);
    for (int start = head; start < tail; start += kChunk) {
        run(sound.data() + start, start, std::min(kChunk, tail - start));
    }
    if (tail < n) {
        const Mono tailPatch = edge(tail, n - tail);
        run(tailPatch.data() + kHalfTaps, tail, n - tail);
    }
}

Mono Upsample(const Mono& sound, Edges edges) {
    Mono out(2 * sound.size());
    UpsampleInto(sound, edges, out.data(), 1);
    return out;
}

void ToOutputRate(Mono& sound, int synthesisRate, int outputRate, Edges edges) {
    if (synthesisRate == outputRate) return;
    assert(2 * synthesisRate == outputRate && "sounds are synthesised at the output rate or half");
    sound = Upsample(sound, edges);
}

void ToOutputRate(Stereo& sound, int synthesisRate, int outputRate, Edges edges) {
    ToOutputRate(sound.left, synthesisRate, outputRate, edges);
    ToOutputRate(sound.right, synthesisRate, outputRate, edges);
}

}  // namespace engine::synth
