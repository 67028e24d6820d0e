#pragma once
// Buffers and the steps every recipe shares: mixing (also round a loop), panning, running a
// filter round a loop so it has no start, and finishing a clip (DC, edges, level).

#include "platform/engine/audio/Synth.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::synth {

/// One channel of samples.
using Mono = std::vector<float>;

/// Two channels of equal length.
struct Stereo {
    /// Silence.
    explicit Stereo(int frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    /// From two channels of equal length.
    Stereo(Mono l, Mono r) : left(std::move(l)), right(std::move(r)) {}
    int Frames() const { return static_cast<int>(left.size()); }
    Mono left;
    Mono right;
};

/// Whole frames in a duration (rounded).
int Frames(float seconds, int sampleRate);

/// Equal-power pan gains; pan -1 = hard left, 0 = centre (0.707 each), 1 = hard right.
std::pair<float, float> PanGains(float pan);

// The loops below run over millions of samples. They are written so that the compiler
// vectorises them at -O2: fixed blocks of eight with a scalar tail, non-aliasing pointers.

/// dst[i] += gain * src[i] for i < count; dst must not overlap src.
void AddScaled(float* __restrict dst, const float* __restrict src, int count, float gain);
/// x[i] *= gain for i < count.
void Scale(float* __restrict x, int count, float gain);
/// Largest |x[i]| for i < count (0 when count is 0).
float PeakOf(const float* __restrict x, int count);
/// Sum of x[i] for i < count.
float SumOf(const float* __restrict x, int count);

/// Adds gain * src into dst starting at frame offset; what falls past the end of dst is dropped.
void MixInto(Mono& dst, const Mono& src, int offset, float gain);
/// Same, panned into a stereo buffer.
void MixInto(Stereo& dst, const Mono& src, int offset, float gain, float pan);
/// Adds gain * src into a loop buffer; what runs past the end wraps to the start, so a note
/// that rings over the seam carries on at the head. offset may be negative or past the end.
void MixCircular(Mono& dst, const Mono& src, int offset, float gain);
/// Same, panned into a stereo loop.
void MixCircular(Stereo& dst, const Mono& src, int offset, float gain, float pan);

/// Fades the last `frames` frames of a sound to silence (raised cosine), so a note that is cut
/// off at the end of its buffer does not click.
void FadeOut(Mono& sound, int frames);

/// Runs stateful filters round a loop of frames frames as if the loop had always been playing:
/// step(index, false) for the last warmupFrames of the loop (filters only listen), then
/// step(index, true) for every frame in order (filters listen and write their output). Choose
/// warmupFrames long enough for the filters' memory to die away; then the output's end runs
/// into its start without a seam. Time-varying settings must be periodic in index.
template <class Step>
void RunRoundLoop(int frames, int warmupFrames, Step&& step) {
    if (frames == 0) return;
    int index = (frames - warmupFrames % frames) % frames;
    for (int i = 0; i < warmupFrames; ++i) {
        step(index, false);
        if (++index == frames) index = 0;
    }
    for (int i = 0; i < frames; ++i) step(i, true);
}

/// How a one-shot is finished.
struct OneShotFinish {
    /// Level of the loudest sample after normalising (below 0.98, so nothing clips).
    float peak = 0.9f;
    /// Raised-cosine fade at the head and the tail (seconds); keeps the edges from clicking.
    float fadeInSec = 0.0015f;
    float fadeOutSec = 0.02f;
};

/// Turns a one-shot into a clip: fades the edges, removes any DC without moving the edges and
/// normalises to settings.peak. Consumes the samples.
AudioClip FinishOneShot(std::string_view name, int sampleRate, Mono&& mono,
                        const OneShotFinish& settings = {});
AudioClip FinishOneShot(std::string_view name, int sampleRate, Stereo&& stereo,
                        const OneShotFinish& settings = {});

/// Turns a stereo loop synthesised at synthesisRate into a loopable clip at outputRate (the
/// same rate or twice it, see HalfRate): removes the mean (a constant, so the seam is
/// untouched), brings it to the output rate round the loop and normalises to peak. The loop
/// must already be periodic. Consumes the samples.
AudioClip FinishLoop(std::string_view name, int synthesisRate, int outputRate, Stereo&& loop,
                     float peak);

}  // namespace engine::synth
