#pragma once
// Sound sources: a fast sine, a band-limited saw, an exponential envelope and a plucked string.

#include <cmath>
#include <vector>

namespace engine::synth {

class Rng;

/// Pitch of a MIDI note number in Hz (69 = A4 = 440 Hz).
inline float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

/// Largest whole number not above x, for |x| < 2^31. std::floor is a library call on baseline
/// x86-64 (no SSE4.1), and the sine below needs it for every sample.
inline float FloorFast(float x) {
    const float truncated = static_cast<float>(static_cast<int>(x));
    return truncated > x ? truncated - 1.0f : truncated;
}

/// sin(2π * cycles), error below 4e-6 (-108 dB, far under a 16-bit step). Any |cycles| < 2^31;
/// the integer part is ignored. The recipes call it millions of times, so it is inline: the
/// phase is folded into the quarter cycle around zero, where an odd polynomial of degree 9 does.
inline float SineCycles(float cycles) {
    const float x = cycles - FloorFast(cycles + 0.5f);
    const float folded = std::copysign(0.25f - std::fabs(std::fabs(x) - 0.25f), x);
    const float y = 6.28318530718f * folded;
    const float y2 = y * y;
    constexpr float k3 = -1.0f / 6.0f, k5 = 1.0f / 120.0f, k7 = -1.0f / 5040.0f;
    constexpr float k9 = 1.0f / 362880.0f;
    return y * (1.0f + y2 * (k3 + y2 * (k5 + y2 * (k7 + y2 * k9))));
}

/// Phase accumulator in cycles; Next returns the sine and advances by increment cycles.
class SineOsc {
public:
    explicit SineOsc(float startPhase = 0.0f) : phase_(startPhase) {}
    /// increment = frequency / sample rate; may change every sample (sweeps, vibrato).
    float Next(float increment) {
        const float value = SineCycles(phase_);
        Advance(increment);
        return value;
    }
    /// Current phase in cycles (0..1), for phase modulation.
    float Phase() const { return phase_; }
    /// increment in [0, 1).
    void Advance(float increment) {
        phase_ += increment;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
    }

private:
    float phase_;
};

/// Sine of a fixed frequency by the "magic circle" recursion: two multiply-adds per sample and
/// no phase to wrap. Its amplitude stays exactly bounded however long it runs.
class Rotor {
public:
    /// increment = frequency / sample rate, in [0, 0.45]; starts at sin = 0, rising.
    explicit Rotor(float increment);
    float Next() {
        const float out = sine_;
        cosine_ -= step_ * sine_;
        sine_ += step_ * cosine_;
        return out;
    }

private:
    float step_;
    float sine_ = 0.0f;
    float cosine_;
};

/// Saw wave from -1 to 1 with a poly-BLEP step, so high notes do not alias into whistles.
class SawOsc {
public:
    explicit SawOsc(float startPhase = 0.0f) : phase_(startPhase) {}
    /// increment = frequency / sample rate, in (0, 0.5).
    float Next(float increment) {
        const float value = 2.0f * phase_ - 1.0f - PolyBlep(phase_, increment);
        phase_ += increment;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return value;
    }
    /// Current phase in cycles (0..1); 0 is the moment of the downward step.
    float Phase() const { return phase_; }

private:
    // Correction that rounds off the step over one sample either side of it.
    static float PolyBlep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }

    float phase_;
};

/// Exponential decay from 1 towards 0 with time constant tau (falls to 1/e after tau seconds).
class Decay {
public:
    Decay(float tauSec, float sampleRate) : factor_(std::exp(-1.0f / (tauSec * sampleRate))) {}
    float Next() {
        const float v = value_;
        value_ *= factor_;
        return v;
    }

private:
    float value_ = 1.0f;
    float factor_;
};

/// What a plucked string is made of.
struct StringSettings {
    /// Fundamental in Hz.
    float freqHz = 220.0f;
    /// Seconds for the fundamental to fall by 60 dB.
    float decaySec = 1.5f;
    /// 0 = dull thumb pluck, 1 = bright pick; sets the excitation and the loop filter.
    float brightness = 0.5f;
    /// Where along the string it is plucked (0..0.5); near the end gives a thinner tone.
    float pickPosition = 0.2f;
};

/// Karplus-Strong string: a noise burst circulating in a tuned, lossy delay loop.
class PluckedString {
public:
    PluckedString(const StringSettings& settings, float sampleRate, Rng& rng);
    float Next();

private:
    std::vector<float> line_;
    int pos_ = 0;
    // Weight of the newest sample in the loop's one-zero low-pass (0.5 = classic average).
    float newWeight_;
    // Gain per trip round the loop, from the decay time.
    float loss_;
    // First-order all-pass coefficient that tunes the fractional part of the period.
    float allpassCoef_;
    float previous_ = 0.0f;
    float allpassIn_ = 0.0f;
    float allpassOut_ = 0.0f;
};

}  // namespace engine::synth
