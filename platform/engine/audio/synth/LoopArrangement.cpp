/*
 * Turns beat positions into frames and sums sounds into one fixed-length stereo buffer. The
 * constructor sets the buffer's length from tempo and beat count, and later calls only add to it,
 * so parts can be layered. Each sound is faded before mixing, while its own last frames can still
 * be reached.
 */
#include "platform/engine/audio/synth/LoopArrangement.h"

#include "platform/engine/audio/synth/Oscillators.h"

#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::synth {
namespace {

// Every note ends with this fade (s), whatever its voice left in the buffer's last frames.
constexpr float kTailFadeSec = 0.01f;

struct RenderedNote {
    float midi;
    int lengthFrames;
    Mono sound;
};

}  // namespace

LoopArrangement::LoopArrangement(float bpm, int beats, int sampleRate)
    : beatSec_(60.0f / bpm),
      sampleRate_(sampleRate),
      mix_(synth::Frames(static_cast<float>(beats) * 60.0f / bpm, sampleRate)) {
    assert(bpm > 0.0f && beats > 0 && "a loop needs a tempo and at least one beat");
}

int LoopArrangement::FrameOf(float beat) const {
    const int frame = synth::Frames(beat * beatSec_, sampleRate_);
    const int n = Frames();
    // The remainder of a negative frame is negative in C++, so n is added and the remainder taken
    // again: frame -1 gives n - 1, and frame n gives 0. This needs a loop of at least one frame.
    return ((frame % n) + n) % n;
}

void LoopArrangement::AddPart(Voice voice, std::span<const Note> notes, float gain) {
    // Lives for one call because the key holds only pitch and length, not the voice.
    std::vector<RenderedNote> rendered;
    for (const Note& note : notes) {
        const int length = synth::Frames(note.lengthBeats * beatSec_, sampleRate_);
        const RenderedNote* found = nullptr;
        for (const RenderedNote& r : rendered) {
            if (r.midi == note.midi && r.lengthFrames == length) found = &r;
        }
        if (found == nullptr) {
            // Taken from the rounded frame count, so notes that share a key also share the held
            // time.
            const float heldSec = static_cast<float>(length) / static_cast<float>(sampleRate_);
            Mono sound = voice(MidiToHz(note.midi), heldSec, sampleRate_);
            FadeOut(sound, synth::Frames(kTailFadeSec, sampleRate_));
            rendered.push_back({note.midi, length, std::move(sound)});
            // Growing the vector can move its elements, so this pointer is used only before the
            // next push_back.
            found = &rendered.back();
        }
        // Velocity and pan are applied here, so notes differing only in those share one rendering.
        MixCircular(mix_, found->sound, FrameOf(note.beat), gain * note.velocity, note.pan);
    }
}

void LoopArrangement::AddStereo(Stereo sound, float beat, float gain) {
    FadeOut(sound.left, synth::Frames(kTailFadeSec, sampleRate_));
    FadeOut(sound.right, synth::Frames(kTailFadeSec, sampleRate_));
    MixCircular(mix_.left, sound.left, FrameOf(beat), gain);
    MixCircular(mix_.right, sound.right, FrameOf(beat), gain);
}

}  // namespace engine::synth
