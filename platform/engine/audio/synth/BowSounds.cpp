// The bow and the arrow in flight: the draw's creak, the release's twang and the whoosh.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Signal.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::synth {
namespace {

// Filters that sweep are re-tuned every this many frames (their coefficients cost a sin/cos).
constexpr int kSweepBlock = 32;

float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Stick-slip friction of the limbs and the string at the nock: a train of clicks whose rate
// rises as the bow bends, ringing the wood's resonances.
Mono CreakClicks(int frames, float sr, Rng& rng) {
    Mono clicks(frames, 0.0f);
    float t = 0.02f;
    const float length = static_cast<float>(frames) / sr;
    while (t < length) {
        const float progress = t / length;
        const float rate = 28.0f + 95.0f * progress + 20.0f * SineCycles(3.1f * t);
        const int index = static_cast<int>(t * sr);
        clicks[index] += rng.Range(0.4f, 1.0f) * (rng.Uniform() < 0.5f ? 1.0f : -1.0f);
        t += rng.Range(0.7f, 1.3f) / rate;
    }
    return clicks;
}

}  // namespace

AudioClip MakeBowDraw(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const int frames = Frames(0.62f, sampleRate);
    Rng rng(0xB0D5A1);
    const Mono clicks = CreakClicks(frames, sr, rng);
    Biquad body1(BiquadKind::Bandpass, 540.0f, 14.0f, sr);
    Biquad body2(BiquadKind::Bandpass, 1170.0f, 12.0f, sr);
    Biquad body3(BiquadKind::Bandpass, 2450.0f, 10.0f, sr);
    Biquad slide(BiquadKind::Bandpass, 1900.0f, 0.8f, sr);
    Mono out(frames);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sr;
        // The creak grows with the draw and settles as the archer reaches full draw.
        const float tension = Smoothstep(0.0f, 0.18f, t) * (1.0f - Smoothstep(0.5f, 0.62f, t));
        const float c = clicks[i];
        const float creak =
            1.0f * body1.Process(c) + 0.7f * body2.Process(c) + 0.35f * body3.Process(c);
        // The arrow shaft sliding over the rest: soft, airy.
        const float hiss = 0.035f * slide.Process(rng.Bipolar());
        out[i] = tension * (creak + hiss);
    }
    return FinishOneShot("bow_draw", sampleRate, std::move(out),
                         {.peak = 0.8f, .fadeOutSec = 0.03f});
}

AudioClip MakeBowRelease(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const int frames = Frames(0.5f, sampleRate);
    Rng rng(0x7A4E6);
    // Two strings a little apart in pitch: the bowstring's two strands beat against each other.
    PluckedString strand1(
        {.freqHz = 148.0f, .decaySec = 0.38f, .brightness = 0.5f, .pickPosition = 0.46f}, sr, rng);
    PluckedString strand2(
        {.freqHz = 149.6f, .decaySec = 0.3f, .brightness = 0.4f, .pickPosition = 0.41f}, sr, rng);
    Biquad snapFilter(BiquadKind::Highpass, 2200.0f, 0.7f, sr);
    Biquad whumpFilter(BiquadKind::Bandpass, 320.0f, 1.2f, sr);
    SineOsc thump;
    Decay thumpEnv(0.045f, sr), snapEnv(0.004f, sr), whumpEnv(0.03f, sr), stopEnv(0.16f, sr);
    Decay thumpDrop(0.03f, sr);
    Mono out(frames);
    for (int i = 0; i < frames; ++i) {
        // The string silencers and the archer's hand stop the twang sooner than free ringing.
        const float twang =
            (strand1.Next() + 0.55f * strand2.Next()) * (0.35f + 0.65f * stopEnv.Next());
        const float thumpHz = 55.0f + 45.0f * thumpDrop.Next();
        const float body = 0.9f * thumpEnv.Next() * thump.Next(thumpHz / sr);
        const float noise = rng.Bipolar();
        const float snap = 0.35f * snapEnv.Next() * snapFilter.Process(noise);
        const float whump = 0.8f * whumpEnv.Next() * whumpFilter.Process(noise);
        out[i] = 0.8f * twang + body + snap + whump;
    }
    return FinishOneShot("bow_release", sampleRate, std::move(out),
                         {.peak = 0.9f, .fadeOutSec = 0.06f});
}

AudioClip MakeArrowWhoosh(int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const float length = 0.7f;
    const int frames = Frames(length, sampleRate);
    Rng rng(0xA770);
    Biquad air, whistle;
    OnePole push;
    push.SetCutoff(380.0f, sr);
    Mono out(frames);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sr;
        const float x = t / length;
        // Loudest just before the middle, when the arrow passes closest.
        const float rise = SineCycles(0.25f * x / 0.38f);
        const float fall = (1.0f - x) / 0.62f;
        const float swell = x < 0.38f ? rise * rise : fall * fall;
        if (i % kSweepBlock == 0) {
            // Doppler: the rush is high while the arrow comes in and drops as it goes away.
            const float centre = 700.0f + 1900.0f * (1.0f - Smoothstep(0.2f, 0.75f, x));
            air.Set(BiquadKind::Bandpass, centre, 2.2f, sr);
            whistle.Set(BiquadKind::Bandpass, centre * 1.6f, 14.0f, sr);
        }
        const float noise = rng.Bipolar();
        // The fletching flutters the air at a few tens of hertz.
        const float flutter = 1.0f + 0.35f * SineCycles(31.0f * t);
        const float rush = air.Process(noise) * flutter;
        const float tone = 0.8f * whistle.Process(noise);
        const float low = 0.5f * push.Lowpass(noise);
        out[i] = swell * (rush + tone + low);
    }
    return FinishOneShot("arrow_whoosh", sampleRate, std::move(out),
                         {.peak = 0.85f, .fadeInSec = 0.005f, .fadeOutSec = 0.03f});
}

}  // namespace engine::synth
