#pragma once
// The music's instruments. A voice renders one note: held for heldSec at hz, followed by its own
// release, so the returned buffer may be longer than the note. Drums ignore pitch and length.

#include "platform/engine/audio/synth/Signal.h"

#include <span>

namespace engine::synth {

/// Renders one note of an instrument.
using Voice = Mono (*)(float hz, float heldSec, int sampleRate);

/// Electric piano: two-operator FM, bright on the attack, mellow as it sustains.
Mono ElectricPiano(float hz, float heldSec, int sampleRate);
/// Marimba: a struck bar, its 1 : 3.9 : 9.2 modes; rings on regardless of heldSec.
Mono Marimba(float hz, float heldSec, int sampleRate);
/// Round bass: a sine with a little second and third harmonic and a soft pluck.
Mono Bass(float hz, float heldSec, int sampleRate);
/// Harp: a soft plucked string that rings about a second and a half.
Mono Harp(float hz, float heldSec, int sampleRate);

/// A warm, slow pad playing a whole chord (MIDI notes) for heldSec, then fading out over a
/// second and a half. Stereo: each side detunes its oscillators differently.
Stereo PadChord(std::span<const float> midi, float heldSec, int sampleRate);

/// Soft kick: a falling sine with a little click.
Mono Kick(float hz, float heldSec, int sampleRate);
/// Soft brushed snare.
Mono Snare(float hz, float heldSec, int sampleRate);
/// Closed hi-hat tick.
Mono HiHat(float hz, float heldSec, int sampleRate);
/// Shaker grain: a short swell of bright noise.
Mono Shaker(float hz, float heldSec, int sampleRate);

}  // namespace engine::synth
