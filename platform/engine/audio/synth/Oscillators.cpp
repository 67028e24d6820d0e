#include "platform/engine/audio/synth/Oscillators.h"

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Random.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine::synth {
Rotor::Rotor(float increment) {
    assert(increment >= 0.0f && increment <= 0.45f && "a rotor's frequency must be below Nyquist");
    const double half = std::numbers::pi * increment;
    step_ = static_cast<float>(2.0 * std::sin(half));
    // The recursion's sine has amplitude cosine / cos(half step); this start makes it 1.
    cosine_ = static_cast<float>(std::cos(half));
}

PluckedString::PluckedString(const StringSettings& s, float sampleRate, Rng& rng) {
    assert(s.freqHz > 20.0f && s.freqHz < 0.25f * sampleRate && "string pitch out of range");
    newWeight_ = 0.5f + 0.45f * std::clamp(s.brightness, 0.0f, 1.0f);
    // The loop is the delay line plus the low-pass's delay plus the all-pass's fractional delay.
    const float period = sampleRate / s.freqHz;
    const float filterDelay = 1.0f - newWeight_;
    const int length = std::max(2, static_cast<int>(period - filterDelay - 0.1f));
    const float fraction = period - filterDelay - static_cast<float>(length);
    allpassCoef_ = (1.0f - fraction) / (1.0f + fraction);
    loss_ = std::pow(10.0f, -3.0f / (s.decaySec * s.freqHz));

    // Excitation: noise, darkened for a soft pluck, with the pick position's comb notch.
    OnePole tone;
    tone.SetCutoff(800.0f + 9000.0f * s.brightness, sampleRate);
    std::vector<float> burst(length);
    for (float& v : burst) v = tone.Lowpass(rng.Bipolar());
    const int pick = std::max(1, static_cast<int>(s.pickPosition * length));
    line_.resize(length);
    float mean = 0.0f;
    for (int i = 0; i < length; ++i) {
        line_[i] = burst[i] - (i >= pick ? burst[i - pick] : 0.0f);
        mean += line_[i];
    }
    // The loop passes DC almost unchanged, so a biased burst would leave an offset behind.
    mean /= static_cast<float>(length);
    for (float& v : line_) v -= mean;
}

float PluckedString::Next() {
    const float out = line_[pos_];
    const float smoothed = loss_ * (newWeight_ * out + (1.0f - newWeight_) * previous_);
    previous_ = out;
    const float tuned = allpassCoef_ * smoothed + allpassIn_ - allpassCoef_ * allpassOut_;
    allpassIn_ = smoothed;
    allpassOut_ = tuned;
    line_[pos_] = tuned;
    if (++pos_ == static_cast<int>(line_.size())) pos_ = 0;
    return out;
}

}  // namespace engine::synth
