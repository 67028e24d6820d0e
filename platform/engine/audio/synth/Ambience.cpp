// Birdsong over a soft wind, 12 s, stereo, loopable. The wind is noise filtered round the loop
// and swelling on whole cycles of it; the birds and their reflections off the trees are mixed
// in circularly, so a call that starts near the end finishes at the head.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Resample.h"
#include "platform/engine/audio/synth/Signal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine::synth {
namespace {

constexpr float kLoopSec = 12.0f;
// Frames between exact values of the wind's slow swells.
constexpr int kLfoStep = 64;
// The gust noise is made at the rate divided by this.
constexpr int kGustDivider = 4;
// Noise streams of the wind (each channel adds its index).
constexpr uint32_t kGustStream = 0x3141;
constexpr uint32_t kLeafStream = 0x2718;

// One whistled note of a call: a glide from startHz to endHz with a warble on top.
struct Syllable {
    float atSec;
    float lengthSec;
    float startHz, endHz;
    float warbleHz, warbleDepth;
    float amplitude;
    // Share of the second harmonic (breathier, hootier calls have more).
    float harmonic;
};

Mono Sing(std::span<const Syllable> call, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    float endSec = 0.0f;
    for (const Syllable& s : call) endSec = std::max(endSec, s.atSec + s.lengthSec);
    Mono out(Frames(endSec, sampleRate) + 1, 0.0f);
    for (const Syllable& s : call) {
        SineOsc osc;
        const int from = Frames(s.atSec, sampleRate);
        const int frames = Frames(s.lengthSec, sampleRate);
        const bool harmonicFits = 2.2f * std::max(s.startHz, s.endHz) < 0.45f * sr;
        const float perFrame = 1.0f / static_cast<float>(frames);
        const float perSample = 1.0f / sr;
        for (int i = 0; i < frames; ++i) {
            const float x = static_cast<float>(i) * perFrame;
            const float t = static_cast<float>(i) * perSample;
            float hz = s.startHz + (s.endHz - s.startHz) * x;
            if (s.warbleDepth > 0.0f) hz *= 1.0f + s.warbleDepth * SineCycles(s.warbleHz * t);
            const float phase = osc.Phase();
            osc.Advance(hz / sr);
            const float env = SineCycles(0.5f * x);
            float v = SineCycles(phase);
            if (harmonicFits && s.harmonic > 0.0f) v += s.harmonic * SineCycles(2.0f * phase);
            out[from + i] += s.amplitude * env * env * v;
        }
    }
    return out;
}

std::vector<Syllable> Warbler(Rng& rng) {
    std::vector<Syllable> call;
    float t = 0.0f;
    const int count = 7 + static_cast<int>(rng.Uniform() * 4.0f);
    for (int i = 0; i < count; ++i) {
        const float length = rng.Range(0.05f, 0.09f);
        const float top = rng.Range(3800.0f, 5200.0f);
        call.push_back({t, length, top, top - rng.Range(1000.0f, 1800.0f), 40.0f, 0.03f,
                        rng.Range(0.6f, 1.0f), 0.08f});
        t += length + rng.Range(0.025f, 0.045f);
    }
    return call;
}

std::vector<Syllable> TeeToo() {
    std::vector<Syllable> call;
    for (int pair = 0; pair < 3; ++pair) {
        const float at = 0.36f * pair;
        call.push_back({at, 0.14f, 4300.0f, 4100.0f, 0.0f, 0.0f, 1.0f, 0.05f});
        call.push_back({at + 0.2f, 0.16f, 3350.0f, 3250.0f, 0.0f, 0.0f, 0.85f, 0.05f});
    }
    return call;
}

std::vector<Syllable> Trill() {
    std::vector<Syllable> call;
    constexpr int kCount = 22;
    for (int i = 0; i < kCount; ++i) {
        const float x = static_cast<float>(i) / kCount;
        const float swell = SineCycles(0.5f * (x + 0.5f / kCount));
        call.push_back({0.04f * i, 0.02f, 5600.0f + 600.0f * x, 5900.0f + 600.0f * x, 0.0f, 0.0f,
                        swell, 0.03f});
    }
    return call;
}

std::vector<Syllable> Dove() {
    // "hoo-HOO-hoo, hoo-hoo": low, soft, hooty.
    constexpr std::array<std::array<float, 3>, 5> kNotes = {{{0.0f, 0.3f, 0.7f},
                                                             {0.4f, 0.45f, 1.0f},
                                                             {1.0f, 0.3f, 0.7f},
                                                             {1.6f, 0.25f, 0.6f},
                                                             {1.95f, 0.25f, 0.55f}}};
    std::vector<Syllable> call;
    for (const auto& [at, length, level] : kNotes) {
        call.push_back({at, length, 500.0f, 545.0f, 0.0f, 0.0f, level, 0.3f});
    }
    return call;
}

std::vector<Syllable> Chirp(Rng& rng) {
    const float top = rng.Range(3000.0f, 6000.0f);
    return {{0.0f, rng.Range(0.025f, 0.04f), top, top * rng.Range(0.7f, 1.2f), 0.0f, 0.0f, 1.0f,
             0.05f}};
}

// Gust noise is dark (below 1 kHz), so it is made at a quarter of the rate and filtered round
// the loop there; Wind draws it out to the full rate.
std::array<Mono, 2> CoarseGusts(int coarse, int coarseRate) {
    std::array<Mono, 2> noise = {Mono(coarse), Mono(coarse)};
    std::array<OnePole, 2> body, dark;
    for (int c = 0; c < 2; ++c) {
        body[c].SetCutoff(90.0f, static_cast<float>(coarseRate));
        dark[c].SetCutoff(700.0f, static_cast<float>(coarseRate));
    }
    RunRoundLoop(coarse, Frames(0.5f, coarseRate), [&](int i, bool write) {
        for (int c = 0; c < 2; ++c) {
            const float white = HashNoise(kGustStream + c, static_cast<uint32_t>(i));
            const float v = dark[c].Lowpass(body[c].Lowpass(white));
            if (write) noise[c][i] = v;
        }
    });
    return noise;
}

// The wind's slow swells at every kLfoStep-th frame, up to the first one past the end: gusts
// on 2 and 5 cycles per loop, rustling on 3, so they wrap cleanly.
struct Swells {
    std::array<Mono, 2> gust, rustle;
};

Swells WindSwells(int frames) {
    Swells s;
    const int points = frames / kLfoStep + 2;
    for (int c = 0; c < 2; ++c) {
        const float offset = 0.13f * c;
        for (int k = 0; k < points; ++k) {
            const float p = static_cast<float>(k * kLfoStep) / static_cast<float>(frames);
            s.gust[c].push_back(0.55f + 0.3f * SineCycles(2.0f * p + offset) +
                                0.15f * SineCycles(5.0f * p + 2.0f * offset));
            const float r = 0.5f + 0.5f * SineCycles(3.0f * p + 0.4f + offset);
            s.rustle[c].push_back(r * r);
        }
    }
    return s;
}

// Gusts (the coarse noise drawn out by straight lines, then smoothed, since straight lines
// leave faint images near the coarse rate) and leaves (noise band-passed round the loop),
// swelling slowly, added straight into the loop.
void AddWind(Stereo& loop, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const int n = loop.Frames();
    const int coarse = std::max(1, n / kGustDivider);
    const std::array<Mono, 2> gusts = CoarseGusts(coarse, sampleRate / kGustDivider);
    const Swells swells = WindSwells(n);
    std::array<OnePole, 2> smooth;
    std::array<Biquad, 2> rustle;
    for (int c = 0; c < 2; ++c) {
        smooth[c].SetCutoff(1000.0f, sr);
        rustle[c].Set(BiquadKind::Bandpass, 2600.0f, 0.6f, sr);
    }
    // Position in the coarse loop, index + remainder / n, stepped without dividing; the first
    // call (the warm-up's first frame) sets it from the frame it is given.
    int index = 0, remainder = 0;
    bool placed = false;
    const float perFrame = 1.0f / static_cast<float>(n);
    RunRoundLoop(n, Frames(0.2f, sampleRate), [&](int i, bool write) {
        if (!placed || (write && i == 0)) {
            const int64_t scaled = static_cast<int64_t>(i) * coarse;
            index = static_cast<int>(scaled / n);
            remainder = static_cast<int>(scaled % n);
            placed = true;
        }
        const int next = index + 1 == coarse ? 0 : index + 1;
        const float x = static_cast<float>(remainder) * perFrame;
        std::array<float, 2> gust, leaf;
        for (int c = 0; c < 2; ++c) {
            gust[c] = smooth[c].Lowpass(gusts[c][index] + (gusts[c][next] - gusts[c][index]) * x);
            leaf[c] = rustle[c].Process(HashNoise(kLeafStream + c, static_cast<uint32_t>(i)));
        }
        remainder += coarse;
        if (remainder >= n) {
            remainder -= n;
            index = next;
        }
        if (!write) return;
        const int k = i / kLfoStep;
        const float y = static_cast<float>(i - k * kLfoStep) / kLfoStep;
        for (int c = 0; c < 2; ++c) {
            const Mono& g = swells.gust[c];
            const Mono& r = swells.rustle[c];
            const float gustLevel = 0.8f * (g[k] + (g[k + 1] - g[k]) * y);
            const float leafLevel = 0.05f * (r[k] + (r[k + 1] - r[k]) * y);
            (c == 0 ? loop.left : loop.right)[i] +=
                gustLevel * (gust[c] + 0.3f * gust[1 - c]) + leafLevel * leaf[c];
        }
    });
}

struct Appearance {
    float atSec;
    float pan;
    float gain;
};

// Reflections off the trees: (delay s, level, which side relative to the bird).
constexpr std::array<std::array<float, 3>, 6> kEchoes = {{{0.061f, 0.32f, -1.0f},
                                                          {0.113f, 0.24f, 1.0f},
                                                          {0.178f, 0.17f, -1.0f},
                                                          {0.241f, 0.12f, 1.0f},
                                                          {0.327f, 0.08f, -1.0f},
                                                          {0.452f, 0.05f, 1.0f}}};

// Mixes a call into the loop with its reflections; all wrap round the loop.
void Place(Stereo& loop, const Mono& song, const Appearance& a, int sampleRate) {
    const int at = Frames(a.atSec, sampleRate);
    MixCircular(loop, song, at, a.gain, a.pan);
    for (const auto& [delaySec, level, side] : kEchoes) {
        MixCircular(loop, song, at + Frames(delaySec, sampleRate), a.gain * level,
                    side * (0.3f + 0.5f * (1.0f - std::abs(a.pan))) - 0.3f * a.pan);
    }
}

void AddBirds(Stereo& loop, int sampleRate) {
    Rng rng(0xB1AD5);
    const Mono teeToo = Sing(TeeToo(), sampleRate);
    const Mono dove = Sing(Dove(), sampleRate);
    Place(loop, Sing(Warbler(rng), sampleRate), {0.6f, -0.5f, 0.7f}, sampleRate);
    Place(loop, teeToo, {2.4f, 0.6f, 0.55f}, sampleRate);
    Place(loop, dove, {4.0f, -0.2f, 0.3f}, sampleRate);
    Place(loop, Sing(Trill(), sampleRate), {5.6f, 0.3f, 0.35f}, sampleRate);
    Place(loop, Sing(Warbler(rng), sampleRate), {7.3f, 0.55f, 0.5f}, sampleRate);
    Place(loop, teeToo, {9.1f, -0.6f, 0.4f}, sampleRate);
    // The dove calls again over the seam; its tail lands at the start of the loop.
    Place(loop, dove, {11.3f, -0.25f, 0.26f}, sampleRate);
    for (int i = 0; i < 10; ++i) {
        const Appearance a{rng.Range(0.0f, kLoopSec), rng.Range(-0.8f, 0.8f),
                           rng.Range(0.15f, 0.3f)};
        Place(loop, Sing(Chirp(rng), sampleRate), a, sampleRate);
    }
}

}  // namespace

AudioClip MakeAmbienceBirds(int outputRate) {
    const int sampleRate = HalfRate(outputRate);
    Stereo loop(Frames(kLoopSec, sampleRate));
    AddWind(loop, sampleRate);
    AddBirds(loop, sampleRate);
    return FinishLoop("ambience_birds", sampleRate, outputRate, std::move(loop), 0.6f);
}

}  // namespace engine::synth
