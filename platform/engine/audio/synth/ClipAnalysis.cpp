/*
 * Measures a finished clip in a single call: peak, RMS, DC offset, loop seam jump and a rough
 * pitch from zero crossings. AnalyseClip rejects unusable clips first, since the helpers divide by
 * sample or frame counts unchecked. Peak must come before the crossing count, whose dead band is
 * scaled from it.
 */
#include "platform/engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float v : clip.samples) peak = std::max(peak, std::abs(v));
    return peak;
}

float Rms(const AudioClip& clip) {
    // Summed in double so that small squares aren't lost against a large running total in long
    // clips.
    double sum = 0.0;
    for (float v : clip.samples) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())));
}

double ChannelMean(const AudioClip& clip, int channel, size_t frames) {
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) sum += clip.samples[i * clip.channels + channel];
    return sum / static_cast<double>(frames);
}

// Sign changes, where a sample within the dead band keeps the previous sign.
int CountCrossings(const AudioClip& clip, int channel, size_t frames, float deadBand) {
    int crossings = 0;
    int sign = 0;
    for (size_t i = 0; i < frames; ++i) {
        const float v = clip.samples[i * clip.channels + channel];
        const int s = v > deadBand ? 1 : (v < -deadBand ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) ++crossings;
        if (s != 0) sign = s;
    }
    return crossings;
}

}  // namespace

ClipStats AnalyseClip(const AudioClip& clip) {
    ClipStats stats{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return stats;
    const size_t frames = clip.samples.size() / clip.channels;
    // Fewer samples than channels gives zero frames, which would divide by zero in ChannelMean and
    // wrap frames - 1 below.
    if (frames == 0) return stats;
    stats.peak = Peak(clip);
    stats.rms = Rms(clip);
    const float deadBand = 0.01f * stats.peak;
    double crossings = 0.0;
    for (int c = 0; c < clip.channels; ++c) {
        const double mean = ChannelMean(clip, c, frames);
        // Keeps the sign of the mean furthest from zero: channel means of 0.01 and -0.03 report
        // -0.03.
        if (std::abs(mean) > std::abs(stats.dcOffset)) stats.dcOffset = static_cast<float>(mean);
        const float seam = clip.samples[c] - clip.samples[(frames - 1) * clip.channels + c];
        stats.loopSeamJump = std::max(stats.loopSeamJump, std::abs(seam));
        crossings += CountCrossings(clip, c, frames, deadBand);
    }
    // A cycle crosses zero twice, so 880 crossings per channel in one second read as 440 Hz.
    stats.zeroCrossingHz = static_cast<float>(crossings / clip.channels / (2.0 * clip.Duration()));
    return stats;
}

}  // namespace engine
