// Interface sounds. They are stereo, as all 2D sounds are, so that they sit level with the music.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Modal.h"
#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Reverb.h"
#include "platform/engine/audio/synth/Signal.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine::synth {
namespace {

// A bell-like note: the fundamental, two soft harmonics and a quick inharmonic glint.
Mono ChimeNote(float hz, float lengthSec, int sampleRate) {
    Mono note(Frames(lengthSec, sampleRate), 0.0f);
    const std::array<Mode, 4> modes = {{{hz, 1.0f, 0.36f},
                                        {2.0f * hz, 0.32f, 0.2f},
                                        {3.0f * hz, 0.1f, 0.12f},
                                        {4.07f * hz, 0.12f, 0.04f}}};
    AddModes(note, 0, modes, static_cast<float>(sampleRate));
    return note;
}

// Shapes one buzz of the error sound: quick raised-cosine edges, flat between them.
float Gate(float t, float from, float to) {
    constexpr float kEdge = 0.008f;
    if (t < from || t > to) return 0.0f;
    const float in = std::min(1.0f, (t - from) / kEdge);
    const float out = std::min(1.0f, (to - t) / kEdge);
    const float s = SineCycles(0.25f * std::min(in, out));
    return s * s;
}

}  // namespace

AudioClip MakeHitMarker(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono tick(Frames(0.09f, sampleRate), 0.0f);
    Rng rng(0x417);
    constexpr std::array<Mode, 2> kTick = {{{1850.0f, 1.0f, 0.018f}, {2780.0f, 0.6f, 0.012f}}};
    AddModes(tick, 0, kTick, sr);
    AddBurst(tick, 0, {BiquadKind::Highpass, 4000.0f, 0.7f, 0.5f, 0.0015f}, sr, rng);
    return FinishOneShot("hit_marker", sampleRate, Stereo(tick, tick),
                         {.peak = 0.6f, .fadeInSec = 0.0005f, .fadeOutSec = 0.01f});
}

AudioClip MakeUiClick(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono click(Frames(0.05f, sampleRate), 0.0f);
    Rng rng(0xC11C);
    constexpr std::array<Mode, 2> kClick = {{{1250.0f, 1.0f, 0.005f}, {2900.0f, 0.5f, 0.003f}}};
    AddModes(click, 0, kClick, sr);
    AddBurst(click, 0, {BiquadKind::Bandpass, 3500.0f, 1.0f, 0.6f, 0.0015f}, sr, rng);
    return FinishOneShot("ui_click", sampleRate, Stereo(click, click),
                         {.peak = 0.5f, .fadeInSec = 0.0005f, .fadeOutSec = 0.006f});
}

AudioClip MakeGemSuccess(int sampleRate) {
    constexpr float kLengthSec = 1.2f;
    Stereo out(Frames(kLengthSec, sampleRate));
    // A rising G major arpeggio, spread across the stereo field as it climbs. Every note rings
    // to the end of the clip, where the final fade takes it.
    constexpr std::array<float, 4> kMidi = {79.0f, 83.0f, 86.0f, 91.0f};
    constexpr std::array<float, 4> kPan = {-0.45f, -0.15f, 0.15f, 0.45f};
    for (int n = 0; n < 4; ++n) {
        const float atSec = 0.07f * n;
        const Mono note = ChimeNote(MidiToHz(kMidi[n]), kLengthSec - atSec, sampleRate);
        MixInto(out, note, Frames(atSec, sampleRate), n == 3 ? 1.0f : 0.8f, kPan[n]);
    }
    AddReverb(out, {.size = 0.6f, .feedback = 0.78f, .damping = 0.35f, .wet = 0.35f}, sampleRate);
    return FinishOneShot("gem_success", sampleRate, std::move(out),
                         {.peak = 0.7f, .fadeInSec = 0.0005f, .fadeOutSec = 0.1f});
}

AudioClip MakeGemError(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const int frames = Frames(0.45f, sampleRate);
    Stereo out(frames);
    // Two saws a little over a quarter tone apart: a low, sour beating buzz, sounded twice.
    SawOsc a1, a2(0.3f), b1(0.6f), b2(0.1f);
    Biquad toneL(BiquadKind::Lowpass, 1400.0f, 0.9f, sr);
    Biquad toneR(BiquadKind::Lowpass, 1400.0f, 0.9f, sr);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sr;
        const float gate = Gate(t, 0.0f, 0.17f) + Gate(t, 0.22f, 0.42f);
        const float l = a1.Next(110.0f / sr) + a2.Next(116.5f / sr);
        const float r = b1.Next(110.3f / sr) + b2.Next(116.2f / sr);
        out.left[i] = gate * toneL.Process(l);
        out.right[i] = gate * toneR.Process(r);
    }
    return FinishOneShot("gem_error", sampleRate, std::move(out),
                         {.peak = 0.6f, .fadeInSec = 0.002f, .fadeOutSec = 0.01f});
}

}  // namespace engine::synth
