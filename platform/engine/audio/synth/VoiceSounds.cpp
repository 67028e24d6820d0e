// Wordless vocal sounds of a struck target: a glottal buzz with breath, shaped by three vowel
// formants. The pain grunt is short and pushed; the death groan falls in pitch and closes from
// "ah" towards "oh" while the breath takes over.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Resample.h"
#include "platform/engine/audio/synth/Signal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {
namespace {

// Pitch, vowel and formant settings are re-computed every this many frames.
constexpr int kControlBlock = 32;

struct VoiceShape {
    float lengthSec;
    // Pitch glides from start up to peak (at peakSec), then falls exponentially to end (Hz).
    float startHz, peakHz, peakSec, endHz;
    // Formant centres at the start and at the end (Hz); they move linearly in between.
    std::array<float, 3> formantsStart, formantsEnd;
    // Share of breath noise in the source, start and end.
    float breathStart, breathEnd;
    // Loudness: sin² attack, hold at full, then exponential decay with tau (s).
    float attackSec, holdSec, decayTauSec;
    // Slow pitch wobble: rate (Hz) and depth (fraction of the pitch).
    float vibratoHz, vibratoDepth;
    // Roughness: every other glottal pulse weaker by this share (vocal fry, a strained voice).
    float fry;
};

constexpr std::array<float, 3> kFormantGains = {1.0f, 0.55f, 0.28f};
constexpr std::array<float, 3> kFormantQ = {6.0f, 9.0f, 14.0f};

float PitchAt(const VoiceShape& v, float t) {
    if (t < v.peakSec) {
        const float x = t / v.peakSec;
        return v.startHz + (v.peakHz - v.startHz) * x * (2.0f - x);
    }
    const float x = (t - v.peakSec) / (v.lengthSec - v.peakSec);
    return v.peakHz * std::pow(v.endHz / v.peakHz, x);
}

Mono RenderVoiceAt(const VoiceShape& v, int sampleRate, Rng& rng) {
    const float sr = static_cast<float>(sampleRate);
    const int frames = Frames(v.lengthSec, sampleRate);
    Mono out(frames);
    SawOsc glottis;
    OnePole tilt, jitter;
    tilt.SetCutoff(500.0f, sr);
    jitter.SetCutoff(30.0f, sr);
    std::array<Biquad, 3> formants;
    Decay decay(v.decayTauSec, sr);
    float f0 = v.startHz, breath = v.breathStart, lastPhase = 0.0f, pulseGain = 1.0f;
    const int holdEnd = Frames(v.attackSec + v.holdSec, sampleRate);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sr;
        if (i % kControlBlock == 0) {
            const float x = t / v.lengthSec;
            f0 = PitchAt(v, t);
            breath = v.breathStart + (v.breathEnd - v.breathStart) * x;
            for (int f = 0; f < 3; ++f) {
                const float hz = v.formantsStart[f] + (v.formantsEnd[f] - v.formantsStart[f]) * x;
                formants[f].Set(BiquadKind::Bandpass, hz, kFormantQ[f], sr);
            }
        }
        // Voices are never steady: a slow wobble plus a little random jitter.
        const float wobble = 1.0f + v.vibratoDepth * SineCycles(v.vibratoHz * t) +
                             0.25f * jitter.Lowpass(rng.Bipolar());
        const float pulse = glottis.Next(f0 * wobble / sr);
        if (glottis.Phase() < lastPhase) pulseGain = pulseGain < 1.0f ? 1.0f : 1.0f - v.fry;
        lastPhase = glottis.Phase();
        // Breath is strongest while the folds are open, late in each cycle.
        const float air = rng.Bipolar() * (0.5f + 0.5f * glottis.Phase());
        const float source =
            (1.0f - breath) * pulseGain * tilt.Lowpass(pulse) + breath * 0.6f * air;
        float voiced = 0.0f;
        for (int f = 0; f < 3; ++f) voiced += kFormantGains[f] * formants[f].Process(source);
        const float rise = SineCycles(0.25f * std::min(1.0f, t / v.attackSec));
        const float level = i < holdEnd ? rise * rise : decay.Next();
        out[i] = level * voiced;
    }
    return out;
}

// A voice has nothing above its third formant worth the cost of the full rate.
Mono RenderVoice(const VoiceShape& v, int outputRate, Rng& rng) {
    const int rate = HalfRate(outputRate);
    Mono voice = RenderVoiceAt(v, rate, rng);
    ToOutputRate(voice, rate, outputRate, Edges::Silence);
    return voice;
}

}  // namespace

AudioClip MakePain(int sampleRate) {
    Rng rng(0x9A1);
    const VoiceShape grunt{.lengthSec = 0.42f,
                           .startHz = 138.0f,
                           .peakHz = 182.0f,
                           .peakSec = 0.045f,
                           .endHz = 112.0f,
                           .formantsStart = {690.0f, 1160.0f, 2500.0f},
                           .formantsEnd = {560.0f, 1040.0f, 2440.0f},
                           .breathStart = 0.22f,
                           .breathEnd = 0.5f,
                           .attackSec = 0.018f,
                           .holdSec = 0.07f,
                           .decayTauSec = 0.075f,
                           .vibratoHz = 0.0f,
                           .vibratoDepth = 0.0f,
                           .fry = 0.25f};
    return FinishOneShot("pain", sampleRate, RenderVoice(grunt, sampleRate, rng),
                         {.peak = 0.85f, .fadeInSec = 0.003f, .fadeOutSec = 0.05f});
}

AudioClip MakeDeath(int sampleRate) {
    Rng rng(0xDEAD);
    const VoiceShape groan{.lengthSec = 1.5f,
                           .startHz = 150.0f,
                           .peakHz = 172.0f,
                           .peakSec = 0.12f,
                           .endHz = 70.0f,
                           .formantsStart = {780.0f, 1190.0f, 2560.0f},
                           .formantsEnd = {430.0f, 780.0f, 2380.0f},
                           .breathStart = 0.18f,
                           .breathEnd = 0.7f,
                           .attackSec = 0.04f,
                           .holdSec = 0.32f,
                           .decayTauSec = 0.38f,
                           .vibratoHz = 5.5f,
                           .vibratoDepth = 0.02f,
                           .fry = 0.35f};
    return FinishOneShot("death", sampleRate, RenderVoice(groan, sampleRate, rng),
                         {.peak = 0.85f, .fadeInSec = 0.004f, .fadeOutSec = 0.25f});
}

}  // namespace engine::synth
