#pragma once
// The two filters every recipe is built from: a one-pole smoother and an RBJ biquad.
// Both keep their state when their coefficients change, so they can be swept while running.

namespace engine::synth {

/// First-order low-pass (and its complementary high-pass). Cheap; 6 dB per octave.
class OnePole {
public:
    /// Cutoff in Hz, clamped below the Nyquist frequency; keeps the state.
    void SetCutoff(float cutoffHz, float sampleRate);
    /// Low-passed input.
    float Lowpass(float x) {
        state_ += coef_ * (x - state_);
        return state_;
    }
    /// High-passed input (the input minus its low-passed part).
    float Highpass(float x) { return x - Lowpass(x); }

private:
    // Share of the gap to the input closed per sample (0..1).
    float coef_ = 1.0f;
    float state_ = 0.0f;
};

enum class BiquadKind { Lowpass, Highpass, Bandpass };

/// Second-order section (transposed direct form II). The band-pass has 0 dB gain at its centre.
class Biquad {
public:
    Biquad() = default;
    Biquad(BiquadKind kind, float freqHz, float q, float sampleRate) {
        Set(kind, freqHz, q, sampleRate);
    }
    /// Centre or corner frequency in Hz (clamped to 10 Hz .. 0.45 * sampleRate), quality factor
    /// q > 0 (0.707 for a flat low-pass; centre / bandwidth for a band-pass). Keeps the state.
    void Set(BiquadKind kind, float freqHz, float q, float sampleRate);

    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float z1_ = 0.0f, z2_ = 0.0f;
};

}  // namespace engine::synth
