// Bullet time. Going in, the world's sound sinks: a tone and a rush of air slide down as if a
// tape were slowing. Coming out is the same gesture reversed, so its reverb swells up into it.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Resample.h"
#include "platform/engine/audio/synth/Reverb.h"
#include "platform/engine/audio/synth/Signal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine::synth {
namespace {

constexpr int kSweepBlock = 32;
// Room left after the swell for the reverb to ring out (s).
constexpr float kTailSec = 0.3f;

struct SwellShape {
    float lengthSec;
    // Tone pitch at the start and the end (Hz); the air sweeps over the same ratio from airHz.
    float fromHz, toHz, airHz;
    uint64_t seed;
};

// Progress of the glide: quick at first, settling at the end, like a slowing motor.
float Glide(float x) {
    return 1.0f - (1.0f - x) * (1.0f - x);
}

// A slowing-down swell in stereo; the two sides detune a little for width.
Stereo SinkingSwell(const SwellShape& shape, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const int frames = Frames(shape.lengthSec, sampleRate);
    Stereo out(frames + Frames(kTailSec, sampleRate));
    Rng rng(shape.seed);
    std::array<SineOsc, 2> tone, sub;
    std::array<SawOsc, 2> body{SawOsc(0.0f), SawOsc(0.5f)};
    std::array<Biquad, 2> air, bodyTone;
    constexpr std::array<float, 2> ratio = {0.996f, 1.004f};
    float hz = shape.fromHz, airHz = shape.airHz;
    const float bodyEnd = 0.75f * shape.lengthSec;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sr;
        const float x = t / shape.lengthSec;
        if (i % kSweepBlock == 0) {
            const float g = std::pow(shape.toHz / shape.fromHz, Glide(x));
            hz = shape.fromHz * g;
            airHz = shape.airHz * g;
            for (int c = 0; c < 2; ++c) {
                air[c].Set(BiquadKind::Bandpass, airHz * ratio[c], 1.4f, sr);
                bodyTone[c].Set(BiquadKind::Lowpass, 3.0f * hz, 0.7f, sr);
            }
        }
        const float rise = SineCycles(0.25f * std::min(1.0f, t / 0.08f));
        const float fall = t < bodyEnd ? 1.0f - 0.85f * t / bodyEnd : 0.15f * (1.0f - x) / 0.25f;
        const float level = rise * rise * fall * fall;
        for (int c = 0; c < 2; ++c) {
            const float inc = hz * ratio[c] / sr;
            const float voice = tone[c].Next(inc) + 0.5f * sub[c].Next(0.5f * inc) +
                                0.3f * bodyTone[c].Process(body[c].Next(inc));
            const float rush = 0.9f * air[c].Process(rng.Bipolar());
            (c == 0 ? out.left : out.right)[i] = level * (voice + rush);
        }
    }
    return out;
}

// The swell and its room, at half rate: little of it lies above 4 kHz.
Stereo SwellInRoom(const SwellShape& shape, int outputRate) {
    const int rate = HalfRate(outputRate);
    Stereo out = SinkingSwell(shape, rate);
    AddReverb(out, {.size = 1.0f, .feedback = 0.8f, .damping = 0.4f, .wet = 0.3f}, rate);
    ToOutputRate(out, rate, outputRate, Edges::Silence);
    return out;
}

}  // namespace

AudioClip MakeBulletTimeIn(int sampleRate) {
    Stereo out = SwellInRoom({1.1f, 220.0f, 55.0f, 2800.0f, 0xB711}, sampleRate);
    return FinishOneShot("bullet_time_in", sampleRate, std::move(out),
                         {.peak = 0.8f, .fadeInSec = 0.004f, .fadeOutSec = 0.05f});
}

AudioClip MakeBulletTimeOut(int sampleRate) {
    // Rendered sinking, with its reverb, then played backwards: it rises and the room leads in.
    Stereo out = SwellInRoom({0.9f, 240.0f, 60.0f, 3000.0f, 0xB722}, sampleRate);
    std::reverse(out.left.begin(), out.left.end());
    std::reverse(out.right.begin(), out.right.end());
    return FinishOneShot("bullet_time_out", sampleRate, std::move(out),
                         {.peak = 0.8f, .fadeInSec = 0.05f, .fadeOutSec = 0.004f});
}

}  // namespace engine::synth
