#pragma once
// A music loop on a beat grid. The loop is a whole number of beats long and every note is mixed
// in circularly, so a note that rings past the last beat continues at the first: the loop is
// exactly periodic and wraps without a seam. Identical notes are rendered once and reused.

#include "platform/engine/audio/synth/Instruments.h"
#include "platform/engine/audio/synth/Signal.h"

#include <span>

namespace engine::synth {

/// One note of a part, in beats from the top of the loop.
struct Note {
    float beat;
    float lengthBeats;
    float midi;
    /// Loudness (0..1).
    float velocity = 1.0f;
    /// -1 left .. 1 right.
    float pan = 0.0f;
};

class LoopArrangement {
public:
    /// A loop of beats beats at bpm beats per minute; both positive.
    LoopArrangement(float bpm, int beats, int sampleRate);

    int Frames() const { return mix_.Frames(); }
    float BeatSec() const { return beatSec_; }
    /// Frame of a beat position, wrapped into the loop.
    int FrameOf(float beat) const;

    /// Mixes every note of a part played by voice, times gain. Each note's sound is faded out
    /// over its last 10 ms, so a voice's tail never ends in a click.
    void AddPart(Voice voice, std::span<const Note> notes, float gain);
    /// Mixes a stereo sound (a pad chord) at a beat, times gain, faded out the same way.
    void AddStereo(Stereo sound, float beat, float gain);

    /// The mixed loop, for effects and finishing.
    Stereo& Mix() { return mix_; }

private:
    float beatSec_;
    int sampleRate_;
    Stereo mix_;
};

}  // namespace engine::synth
