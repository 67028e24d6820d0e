// Things the arrows break. Every break is a crack followed by scattered pieces: pottery gives
// short dull clinks, glass long bright tinkles, wood a run of splintering fibres and falling bits.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Modal.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Signal.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine::synth {
namespace {

// How one family of pieces rings.
struct ShardKind {
    float minHz, maxHz;
    // Second mode as a multiple of the first (a random ratio in this range).
    float minRatio, maxRatio;
    float minTau, maxTau;
    float minAmplitude, maxAmplitude;
    // Level of the click each piece makes as it lands.
    float click;
    float clickHz;
};

void AddShard(Mono& dst, float atSec, float level, const ShardKind& kind, float sr, Rng& rng) {
    const int at = static_cast<int>(atSec * sr);
    const float hz = kind.minHz * std::pow(kind.maxHz / kind.minHz, rng.Uniform());
    const float amplitude = level * rng.Range(kind.minAmplitude, kind.maxAmplitude);
    const float tau = rng.Range(kind.minTau, kind.maxTau);
    const std::array<Mode, 2> modes = {
        {{hz, amplitude, tau},
         {hz * rng.Range(kind.minRatio, kind.maxRatio), 0.6f * amplitude, 0.6f * tau}}};
    AddModes(dst, at, modes, sr);
    AddBurst(dst, at, {BiquadKind::Highpass, kind.clickHz, 0.7f, kind.click * level, 0.0012f}, sr,
             rng);
}

// Scatters count pieces over spreadSec, denser at first (most pieces land at once, a few
// bounce on), each quieter the later it lands.
void ScatterShards(Mono& dst, int count, float startSec, float spreadSec, float skew,
                   const ShardKind& kind, float sr, Rng& rng) {
    for (int i = 0; i < count; ++i) {
        const float u = std::pow(rng.Uniform(), skew);
        const float level = 1.0f - 0.8f * u;
        AddShard(dst, startSec + spreadSec * u, level, kind, sr, rng);
    }
}

}  // namespace

AudioClip MakeBreakPottery(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.85f, sampleRate), 0.0f);
    Rng rng(0xC1A7);
    AddBurst(out, 0, {BiquadKind::Bandpass, 1800.0f, 0.8f, 1.5f, 0.012f}, sr, rng);
    AddBurst(out, 0, {BiquadKind::Highpass, 3200.0f, 0.7f, 0.6f, 0.004f}, sr, rng);
    constexpr std::array<Mode, 3> kBody = {
        {{205.0f, 0.45f, 0.03f}, {690.0f, 0.5f, 0.022f}, {1330.0f, 0.3f, 0.015f}}};
    AddModes(out, 0, kBody, sr);
    // Fired clay is stiff but lossy: its pieces clink short and fairly low.
    const ShardKind clay{1700.0f, 5200.0f, 1.6f, 2.4f, 0.006f, 0.02f, 0.15f, 0.45f, 0.35f, 2500.0f};
    ScatterShards(out, 26, 0.012f, 0.62f, 1.9f, clay, sr, rng);
    // Grinding of the heap as it settles.
    AddBurst(out, Frames(0.02f, sampleRate), {BiquadKind::Lowpass, 2200.0f, 0.7f, 0.12f, 0.09f}, sr,
             rng);
    return FinishOneShot("break_pottery", sampleRate, std::move(out),
                         {.peak = 0.9f, .fadeInSec = 0.001f});
}

AudioClip MakeBreakGlass(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(1.3f, sampleRate), 0.0f);
    Rng rng(0x61A55);
    AddBurst(out, 0, {BiquadKind::Highpass, 3500.0f, 0.7f, 1.3f, 0.03f}, sr, rng);
    AddBurst(out, 0, {BiquadKind::Bandpass, 6200.0f, 1.0f, 0.6f, 0.08f}, sr, rng);
    constexpr std::array<Mode, 2> kPane = {{{1480.0f, 0.2f, 0.06f}, {3610.0f, 0.15f, 0.05f}}};
    AddModes(out, 0, kPane, sr);
    // Thin glass rings long and high.
    const ShardKind glass{2800.0f, 8200.0f, 1.5f, 2.7f, 0.03f, 0.1f, 0.12f, 0.34f, 0.2f, 5000.0f};
    ScatterShards(out, 34, 0.015f, 1.0f, 1.7f, glass, sr, rng);
    return FinishOneShot("break_glass", sampleRate, std::move(out),
                         {.peak = 0.88f, .fadeInSec = 0.001f});
}

AudioClip MakeBreakWood(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.75f, sampleRate), 0.0f);
    Rng rng(0x5911);
    AddBurst(out, 0, {BiquadKind::Bandpass, 1500.0f, 0.6f, 1.5f, 0.01f}, sr, rng);
    constexpr std::array<Mode, 4> kPlank = {{{140.0f, 0.5f, 0.05f},
                                             {320.0f, 0.6f, 0.04f},
                                             {760.0f, 0.45f, 0.03f},
                                             {1540.0f, 0.3f, 0.02f}}};
    AddModes(out, 0, kPlank, sr);
    // Fibres tear one after another, the gaps growing as the crack runs out.
    float t = 0.006f;
    while (t < 0.36f) {
        const float level = 1.0f - t / 0.4f;
        const int at = Frames(t, sampleRate);
        AddBurst(out, at,
                 {BiquadKind::Bandpass, rng.Range(1200.0f, 4000.0f), 1.5f,
                  level * rng.Range(0.2f, 0.7f), rng.Range(0.002f, 0.006f)},
                 sr, rng);
        if (rng.Uniform() < 0.3f) {
            const std::array<Mode, 1> fibre = {
                {{rng.Range(600.0f, 2000.0f), 0.25f * level, 0.01f}}};
            AddModes(out, at, fibre, sr);
        }
        t += rng.Range(0.002f, 0.006f) + 0.05f * t;
    }
    // The piece snaps through, then its bits land.
    const int snap = Frames(0.11f, sampleRate);
    AddBurst(out, snap, {BiquadKind::Bandpass, 1100.0f, 0.7f, 0.9f, 0.012f}, sr, rng);
    AddModes(out, snap, kPlank, sr);
    for (float landSec : {0.42f, 0.56f}) {
        const int at = Frames(landSec, sampleRate);
        constexpr std::array<Mode, 2> kBit = {{{250.0f, 0.25f, 0.03f}, {610.0f, 0.18f, 0.02f}}};
        AddModes(out, at, kBit, sr);
        AddBurst(out, at, {BiquadKind::Lowpass, 1800.0f, 0.7f, 0.35f, 0.008f}, sr, rng);
    }
    return FinishOneShot("break_wood", sampleRate, std::move(out),
                         {.peak = 0.9f, .fadeInSec = 0.001f});
}

}  // namespace engine::synth
