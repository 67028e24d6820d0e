/*
 * Mixes voices into linear or circular buffers and turns finished buffers into clips. The block
 * loops near the middle (scaled add, scale, peak, sum) do the per-sample work for the mixing and
 * finishing code around them. A one-shot is faded, cleared of its mean, then normalised, in that
 * order, because each step disturbs what an earlier one could have measured. A loop gets no fades,
 * since they would dent its seam; it loses its mean, is doubled in rate if need be, and is
 * normalised last.
 */
#include "platform/engine/audio/synth/Signal.h"

#include "platform/engine/audio/synth/Resample.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace engine::synth {
namespace {

// Maps 0..1 to a gain of 0..1 with zero slope at both ends; 0.25 gives 0.146 and 0.5 gives 0.5.
float RaisedCosine(float x) {
    const float s = std::sin(0.5f * std::numbers::pi_v<float> * x);
    return s * s;
}

// Each fade is held to half the sound, so the two never overlap in a short one. A fade of zero
// frames skips its loop, and with it the division by the fade length.
void FadeEdges(Mono& m, int fadeIn, int fadeOut) {
    const int n = static_cast<int>(m.size());
    fadeIn = std::min(fadeIn, n / 2);
    for (int i = 0; i < fadeIn; ++i) m[i] *= RaisedCosine(static_cast<float>(i) / fadeIn);
    FadeOut(m, std::min(fadeOut, n / 2));
}

// Subtracts the mean shaped by a parabola that is zero at both ends, so the edges stay silent.
void RemoveMeanKeepingEdges(Mono& m) {
    // With one or two frames the parabola is zero at every frame, so there would be nothing to
    // divide by.
    const int n = static_cast<int>(m.size());
    if (n < 3) return;
    // Sum of x (1 - x) over x = i / (n - 1), i = 0 .. n - 1.
    const double d = n;
    // For n = 5 the window is 0, 0.1875, 0.25, 0.1875, 0 and this gives 2.5 - 1.875 = 0.625.
    // Dividing the sum of the samples by it makes the subtracted curve add up to exactly that sum.
    const double windowSum = d / 2.0 - d * (2.0 * d - 1.0) / (6.0 * (d - 1.0));
    const float scale = static_cast<float>(SumOf(m.data(), n) / windowSum);
    const float step = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        const float x = step * static_cast<float>(i);
        m[i] -= scale * x * (1.0f - x);
    }
}

void Normalise(Mono& samples, float peak) {
    assert(peak > 0.0f && peak <= 0.98f && "a clip's target peak must leave headroom");
    const int n = static_cast<int>(samples.size());
    const float largest = PeakOf(samples.data(), n);
    // Silence stays silent instead of being divided by zero.
    if (largest > 0.0f) Scale(samples.data(), n, peak / largest);
}

AudioClip ClipOf(std::string_view name, int sampleRate, int channels, Mono&& samples) {
    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.samples = std::move(samples);
    return clip;
}

Mono Interleave(const Stereo& stereo) {
    assert(stereo.left.size() == stereo.right.size() && "stereo channels differ in length");
    Mono samples(2 * stereo.left.size());
    for (size_t i = 0; i < stereo.left.size(); ++i) {
        samples[2 * i] = stereo.left[i];
        samples[2 * i + 1] = stereo.right[i];
    }
    return samples;
}

// The fades change the sum of the samples, so the mean is taken after them; its correction is zero
// at the first and last frame and leaves those silent.
void FinishChannel(Mono& m, int sampleRate, const OneShotFinish& settings) {
    FadeEdges(m, Frames(settings.fadeInSec, sampleRate), Frames(settings.fadeOutSec, sampleRate));
    RemoveMeanKeepingEdges(m);
}

// The remainder takes the sign of index in C++, so -3 in a loop of 10 gives -3 and is lifted to 7.
// n must not be zero.
int Wrap(int index, int n) {
    index %= n;
    return index < 0 ? index + n : index;
}

}  // namespace

void FadeOut(Mono& sound, int frames) {
    const int n = static_cast<int>(sound.size());
    frames = std::min(frames, n);
    // Counts back from the last sample, which is multiplied by 0; with frames = 4 the last four
    // gains are 0.854, 0.5, 0.146 and 0.
    for (int i = 0; i < frames; ++i) {
        sound[n - 1 - i] *= RaisedCosine(static_cast<float>(i) / static_cast<float>(frames));
    }
}

int Frames(float seconds, int sampleRate) {
    return static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate)));
}

std::pair<float, float> PanGains(float pan) {
    // Pan -1..1 becomes an angle of 0 to a quarter turn, so the squares of the two gains add up to
    // 1 at every position.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    return {std::cos(angle), std::sin(angle)};
}

void AddScaled(float* __restrict dst, const float* __restrict src, int count, float gain) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = 0; j < 8; ++j) dst[i + j] += gain * src[i + j];
    }
    for (; i < count; ++i) dst[i] += gain * src[i];
}

void Scale(float* __restrict x, int count, float gain) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = 0; j < 8; ++j) x[i + j] *= gain;
    }
    for (; i < count; ++i) x[i] *= gain;
}

float PeakOf(const float* __restrict x, int count) {
    std::array<float, 8> peaks{};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = 0; j < 8; ++j) peaks[j] = std::max(peaks[j], std::fabs(x[i + j]));
    }
    float peak = 0.0f;
    for (; i < count; ++i) peak = std::max(peak, std::fabs(x[i]));
    for (float p : peaks) peak = std::max(peak, p);
    return peak;
}

float SumOf(const float* __restrict x, int count) {
    // Eight independent partial sums let the additions run side by side; the rounding can differ
    // slightly from adding in order.
    std::array<float, 8> sums{};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int j = 0; j < 8; ++j) sums[j] += x[i + j];
    }
    float sum = 0.0f;
    for (; i < count; ++i) sum += x[i];
    for (float p : sums) sum += p;
    return sum;
}

void MixInto(Mono& dst, const Mono& src, int offset, float gain) {
    const int n = static_cast<int>(dst.size());
    const int count = std::min(static_cast<int>(src.size()), n - offset);
    // A negative offset drops the head of src: at offset -10, a 50-frame src adds its frames 10 to
    // 49 to dst frames 0 to 39. An offset at or past the end leaves count at or below first, and
    // nothing is added.
    const int first = std::max(0, -offset);
    if (count <= first) return;
    AddScaled(dst.data() + offset + first, src.data() + first, count - first, gain);
}

void MixInto(Stereo& dst, const Mono& src, int offset, float gain, float pan) {
    const auto [l, r] = PanGains(pan);
    MixInto(dst.left, src, offset, gain * l);
    MixInto(dst.right, src, offset, gain * r);
}

void MixCircular(Mono& dst, const Mono& src, int offset, float gain) {
    const int n = static_cast<int>(dst.size());
    if (n == 0) return;
    int at = Wrap(offset, n);
    // In contiguous runs up to the end of the loop, then on from its start.
    for (size_t from = 0; from < src.size();) {
        // A src longer than the loop goes round again and layers on itself: 150 frames at offset
        // 90 in a loop of 100 run as 10, 100 and 40.
        const int run = std::min(static_cast<int>(src.size() - from), n - at);
        AddScaled(dst.data() + at, src.data() + from, run, gain);
        from += run;
        at = 0;
    }
}

void MixCircular(Stereo& dst, const Mono& src, int offset, float gain, float pan) {
    const auto [l, r] = PanGains(pan);
    MixCircular(dst.left, src, offset, gain * l);
    MixCircular(dst.right, src, offset, gain * r);
}

AudioClip FinishOneShot(std::string_view name, int sampleRate, Mono&& mono,
                        const OneShotFinish& settings) {
    FinishChannel(mono, sampleRate, settings);
    Normalise(mono, settings.peak);
    return ClipOf(name, sampleRate, 1, std::move(mono));
}

AudioClip FinishOneShot(std::string_view name, int sampleRate, Stereo&& stereo,
                        const OneShotFinish& settings) {
    FinishChannel(stereo.left, sampleRate, settings);
    FinishChannel(stereo.right, sampleRate, settings);
    // Interleaving before normalising gives both channels one common gain, which keeps the stereo
    // balance.
    Mono samples = Interleave(stereo);
    Normalise(samples, settings.peak);
    return ClipOf(name, sampleRate, 2, std::move(samples));
}

AudioClip FinishLoop(std::string_view name, int synthesisRate, int outputRate, Stereo&& loop,
                     float peak) {
    // The doubling filter passes a constant unchanged, so the mean can go first, at low rate.
    for (Mono* m : {&loop.left, &loop.right}) {
        const float mean = m->empty() ? 0.0f
                                      : SumOf(m->data(), static_cast<int>(m->size())) /
                                            static_cast<float>(m->size());
        for (float& v : *m) v -= mean;
    }
    Mono samples;
    if (synthesisRate == outputRate) {
        samples = Interleave(loop);
    } else {
        assert(2 * synthesisRate == outputRate &&
               "loops are synthesised at the output rate or half");
        // Two channels, each with twice the frames; left fills the even slots and right the odd
        // ones.
        samples.resize(4 * loop.left.size());
        UpsampleInto(loop.left, Edges::Loop, samples.data(), 2);
        UpsampleInto(loop.right, Edges::Loop, samples.data() + 1, 2);
    }
    // Done after the doubling, because interpolated samples can rise above the ones they lie
    // between.
    Normalise(samples, peak);
    AudioClip clip = ClipOf(name, outputRate, 2, std::move(samples));
    clip.loopable = true;
    return clip;
}

}  // namespace engine::synth
