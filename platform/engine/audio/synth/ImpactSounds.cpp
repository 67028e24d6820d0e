// Arrows striking things, the balloon pop and the fruit splash. Each material has its own modes:
// wood knocks in the mid range, stone rings high and short, flesh is a dull low thud with no ring
// at all, fruit a wet smack whose juice patters down in drops.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Modal.h"
#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Signal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine::synth {
namespace {

// A low sine whose pitch falls as it dies: the body of a blow.
void AddThud(Mono& dst, float startHz, float endHz, float amplitude, float tauSec, float sr) {
    SineOsc osc;
    Decay env(tauSec, sr), drop(0.25f * tauSec, sr);
    for (float& v : dst) {
        const float hz = endHz + (startHz - endHz) * drop.Next();
        v += amplitude * env.Next() * osc.Next(hz / sr);
    }
}

// A drop of juice landing: a short sine whose pitch rises fast as the bubble it traps closes.
void AddDrop(Mono& dst, int at, float hz, float amplitude, float sr) {
    SineOsc osc;
    const int length = std::min(static_cast<int>(0.012f * sr), static_cast<int>(dst.size()) - at);
    Decay env(0.004f, sr);
    for (int i = 0; i < length; ++i) {
        const float rise = 1.0f + 1.6f * static_cast<float>(i) / static_cast<float>(length);
        dst[at + i] += amplitude * env.Next() * osc.Next(hz * rise / sr);
    }
}

}  // namespace

AudioClip MakeHitWood(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.34f, sampleRate), 0.0f);
    Rng rng(0x3D00D);
    constexpr std::array<Mode, 5> kModes = {{{192.0f, 0.55f, 0.05f},
                                             {415.0f, 1.0f, 0.034f},
                                             {987.0f, 0.55f, 0.024f},
                                             {1730.0f, 0.32f, 0.017f},
                                             {2660.0f, 0.18f, 0.011f}}};
    AddModes(out, 0, kModes, sr);
    AddBurst(out, 0, {BiquadKind::Bandpass, 2400.0f, 0.9f, 1.4f, 0.0035f}, sr, rng);
    AddThud(out, 160.0f, 95.0f, 0.5f, 0.04f, sr);
    // The shaft quivers in the wood for a moment after it sticks.
    SineOsc quiver;
    Decay quiverEnv(0.09f, sr);
    for (int i = Frames(0.01f, sampleRate); i < static_cast<int>(out.size()); ++i) {
        const float t = static_cast<float>(i) / sr;
        out[i] += 0.12f * quiverEnv.Next() * (0.6f + 0.4f * SineCycles(17.0f * t)) *
                  quiver.Next(74.0f / sr);
    }
    return FinishOneShot("hit_wood", sampleRate, std::move(out),
                         {.peak = 0.9f, .fadeInSec = 0.001f});
}

AudioClip MakeHitStone(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.3f, sampleRate), 0.0f);
    Rng rng(0x5704E);
    constexpr std::array<Mode, 6> kModes = {{{1870.0f, 0.45f, 0.02f},
                                             {3130.0f, 0.45f, 0.014f},
                                             {4420.0f, 0.3f, 0.01f},
                                             {6240.0f, 0.2f, 0.007f},
                                             {255.0f, 0.25f, 0.018f},
                                             {5230.0f, 0.06f, 0.07f}}};
    AddModes(out, 0, kModes, sr);
    AddBurst(out, 0, {BiquadKind::Highpass, 1500.0f, 0.7f, 1.3f, 0.006f}, sr, rng);
    // Grit knocked off the surface patters down just after the strike.
    for (int g = 0; g < 7; ++g) {
        const int at = Frames(rng.Range(0.008f, 0.09f), sampleRate);
        AddBurst(out, at, {BiquadKind::Highpass, 3000.0f, 0.7f, rng.Range(0.12f, 0.35f), 0.002f},
                 sr, rng);
    }
    return FinishOneShot("hit_stone", sampleRate, std::move(out),
                         {.peak = 0.9f, .fadeInSec = 0.001f});
}

AudioClip MakeHitFlesh(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.3f, sampleRate), 0.0f);
    Rng rng(0xF1E54);
    AddThud(out, 115.0f, 62.0f, 1.0f, 0.05f, sr);
    AddBurst(out, 0, {BiquadKind::Lowpass, 650.0f, 0.7f, 2.2f, 0.03f}, sr, rng);
    AddBurst(out, 0, {BiquadKind::Bandpass, 1300.0f, 1.1f, 0.5f, 0.008f}, sr, rng);
    // A soft wet grain after the blow, low-passed so it stays dull.
    Biquad squelch(BiquadKind::Lowpass, 1100.0f, 0.9f, sr);
    Decay squelchEnv(0.035f, sr);
    const int from = Frames(0.012f, sampleRate);
    for (int i = from; i < static_cast<int>(out.size()); ++i) {
        const float grain = rng.Uniform() < 0.15f ? rng.Bipolar() : 0.0f;
        out[i] += 0.9f * squelchEnv.Next() * squelch.Process(grain);
    }
    return FinishOneShot("hit_flesh", sampleRate, std::move(out),
                         {.peak = 0.9f, .fadeInSec = 0.001f});
}

AudioClip MakePop(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.3f, sampleRate), 0.0f);
    Rng rng(0x909);
    // The pressure wave of the bursting skin: one low cycle, pushed out then sucked back.
    const int waveFrames = Frames(1.0f / 170.0f, sampleRate);
    for (int i = 0; i < waveFrames; ++i) {
        out[i] += 0.7f * SineCycles(static_cast<float>(i) / static_cast<float>(waveFrames));
    }
    AddBurst(out, 0, {BiquadKind::Lowpass, 7000.0f, 0.7f, 1.6f, 0.0065f}, sr, rng);
    AddBurst(out, 0, {BiquadKind::Bandpass, 900.0f, 1.2f, 0.5f, 0.02f}, sr, rng);
    constexpr std::array<Mode, 2> kFlap = {{{430.0f, 0.15f, 0.02f}, {1210.0f, 0.08f, 0.012f}}};
    AddModes(out, 0, kFlap, sr);
    // The room answers softly.
    AddBurst(out, Frames(0.004f, sampleRate), {BiquadKind::Lowpass, 2500.0f, 0.7f, 0.12f, 0.055f},
             sr, rng);
    return FinishOneShot("pop", sampleRate, std::move(out), {.peak = 0.92f, .fadeInSec = 0.0008f});
}

AudioClip MakeBreakFruit(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.6f, sampleRate), 0.0f);
    Rng rng(0xF7017);
    // The smack of the arrow through the flesh: a soft low blow with the crunch of the skin.
    AddThud(out, 150.0f, 75.0f, 0.7f, 0.035f, sr);
    AddBurst(out, 0, {BiquadKind::Lowpass, 1200.0f, 0.8f, 1.6f, 0.018f}, sr, rng);
    AddBurst(out, 0, {BiquadKind::Bandpass, 2600.0f, 1.2f, 0.5f, 0.006f}, sr, rng);
    // The juice squirts out: a wet, denser grain than a blow on flesh, dying over a tenth.
    Biquad squelch(BiquadKind::Lowpass, 1800.0f, 1.1f, sr);
    Decay squelchEnv(0.06f, sr);
    for (int i = Frames(0.006f, sampleRate); i < static_cast<int>(out.size()); ++i) {
        const float grain = rng.Uniform() < 0.3f ? rng.Bipolar() : 0.0f;
        out[i] += 1.1f * squelchEnv.Next() * squelch.Process(grain);
    }
    // Then its drops land around, fewer and softer as the spray thins.
    for (int d = 0; d < 14; ++d) {
        const float u = std::pow(rng.Uniform(), 1.6f);
        const int at = Frames(0.06f + 0.42f * u, sampleRate);
        AddDrop(out, at, rng.Range(700.0f, 1500.0f), 0.35f * (1.0f - 0.7f * u), sr);
    }
    return FinishOneShot("break_fruit", sampleRate, std::move(out),
                         {.peak = 0.9f, .fadeInSec = 0.001f});
}

}  // namespace engine::synth
