#pragma once
// Struck objects ring at a few resonant frequencies, each dying away at its own rate. Impacts,
// shards and chimes add up such modes; noise bursts give them their attack.

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Signal.h"

#include <span>

namespace engine::synth {

/// One resonance of a struck object.
struct Mode {
    /// Frequency in Hz; modes at or above 0.45 * sample rate are skipped.
    float freqHz;
    /// Peak amplitude.
    float amplitude;
    /// Time constant of the decay in seconds (1/e after tau).
    float tauSec;
};

/// Adds the ringing of modes struck at frame offset (>= 0) into dst, for as long as they stay above
/// -80 dB or until the end of dst.
void AddModes(Mono& dst, int offset, std::span<const Mode> modes, float sampleRate);

/// A filtered noise burst: the crack, slap or hiss of an impact.
struct Burst {
    /// Filter the noise passes through before the envelope.
    BiquadKind kind;
    float freqHz;
    float q;
    /// Peak amplitude and decay time constant (s); it starts at full level.
    float amplitude;
    float tauSec;
};

/// Adds a noise burst starting at frame offset into dst, until it falls below -80 dB.
void AddBurst(Mono& dst, int offset, const Burst& burst, float sampleRate, Rng& rng);

}  // namespace engine::synth
