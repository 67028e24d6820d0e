#pragma once
// Long loops and dark sounds are synthesised at half the output rate and doubled at the end,
// which halves the cost of every voice and effect in them. Their content must stay below 0.2
// of the output rate (8.8 kHz at 44.1 kHz), where the doubling filter is flat to 0.05 dB.

#include "platform/engine/audio/synth/Signal.h"

namespace engine::synth {

/// What lies beyond the ends of a sound being doubled.
enum class Edges {
    /// The sound is a loop: its end runs into its start, and the doubled loop wraps as cleanly.
    Loop,
    /// Silence, for a one-shot.
    Silence,
};

/// Rate to synthesise at for an output rate: half of it when that is even and at least 32 kHz,
/// else the output rate itself (then ToOutputRate leaves the sound alone).
int HalfRate(int outputRate);

/// Doubles the rate with a half-band interpolator; images of the content are at least 44 dB
/// down. The result has twice the frames.
Mono Upsample(const Mono& sound, Edges edges);
/// The same, written to out[0], out[stride], out[2 * stride], ... (2 * sound.size() frames),
/// e.g. stride 2 to fill one channel of an interleaved stereo clip.
void UpsampleInto(const Mono& sound, Edges edges, float* out, int stride);

/// Brings a sound synthesised at HalfRate(outputRate) to outputRate.
void ToOutputRate(Mono& sound, int synthesisRate, int outputRate, Edges edges);
void ToOutputRate(Stereo& sound, int synthesisRate, int outputRate, Edges edges);

}  // namespace engine::synth
