/*
 * Turns a frequency in Hz into the coefficients that the per-sample filter methods use. Both
 * setters clamp the frequency first and write coefficients only, so a running filter carries its
 * state across a change.
 */
#include "platform/engine/audio/synth/Filters.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

float ClampFrequency(float freqHz, float sampleRate) {
    assert(sampleRate > 0.0f && "filter set up before the sample rate was known");
    return std::clamp(freqHz, 10.0f, 0.45f * sampleRate);
}

}  // namespace

void OnePole::SetCutoff(float cutoffHz, float sampleRate) {
    const float f = ClampFrequency(cutoffHz, sampleRate);
    // Exact step response of a one-pole: 1000 Hz at 48000 Hz gives about 0.123, so each sample
    // closes 12% of the gap.
    coef_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * f / sampleRate);
}

void Biquad::Set(BiquadKind kind, float freqHz, float q, float sampleRate) {
    assert(q > 0.0f && "a biquad needs a positive quality factor");
    const float w0 =
        2.0f * std::numbers::pi_v<float> * ClampFrequency(freqHz, sampleRate) / sampleRate;
    const float cosW = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    switch (kind) {
        case BiquadKind::Lowpass:
            // These sum to 2 * (1 - cosW), as do the unscaled feedback terms, so a constant input
            // passes at gain 1.
            b0 = b2 = (1.0f - cosW) * 0.5f;
            b1 = 1.0f - cosW;
            break;
        case BiquadKind::Highpass:
            b0 = b2 = (1.0f + cosW) * 0.5f;
            b1 = -(1.0f + cosW);
            break;
        case BiquadKind::Bandpass:
            b0 = alpha;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here makes the leading feedback coefficient 1, which Process relies on by
    // leaving it out.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cosW / a0;
    a2_ = (1.0f - alpha) / a0;
}

}  // namespace engine::synth
