#pragma once
// A small stereo room: three damped feedback combs per side into two all-passes per side.
// Left and right use different delay lengths, so the tail is wide even for a centred source.

#include "platform/engine/audio/synth/Signal.h"

#include <array>
#include <vector>

namespace engine::synth {

/// Shape of the room.
struct ReverbSettings {
    /// Scales every delay; 1 is a medium room, 0.5 a small one.
    float size = 1.0f;
    /// Comb feedback (0..0.95); higher rings longer (0.84 at size 1 is about 1.3 s to -60 dB).
    float feedback = 0.84f;
    /// High-frequency loss inside the combs (0..1); higher gives a darker, softer tail.
    float damping = 0.3f;
    /// Level of the wet signal added to the dry.
    float wet = 0.25f;
};

/// Running reverb state.
class Reverb {
public:
    Reverb(const ReverbSettings& settings, int sampleRate);
    /// Adds wet times the room's answer to count frames, in place (the two channels are
    /// summed on the way in: the room hears both). wet = 0 only listens.
    void Process(float* left, float* right, int count, float wet);
    /// Seconds until the tail has fallen by about 96 dB (below a 16-bit sample).
    float RingOutSec() const { return ringOutSec_; }

private:
    struct Line {
        std::vector<float> buffer;
        int pos = 0;
        float filtered = 0.0f;
    };
    // Frames handled at once, so each comb runs as a tight loop over a block.
    static constexpr int kBlock = 256;

    // Runs all six combs together: their feedback chains are independent, so the processor
    // overlaps them instead of waiting on one chain at a time.
    void Combs(const float* in, float* left, float* right, int count);
    static void Allpass(Line& line, float* io, int count);

    // Left combs first, then right.
    std::array<Line, 6> combs_;
    std::array<Line, 2> allpassLeft_, allpassRight_;
    float feedback_;
    float damping_;
    float ringOutSec_;
};

/// Adds settings.wet of reverb to a one-shot; the tail rings into whatever room is left at the
/// end of the buffer (allocate it long enough).
void AddReverb(Stereo& sound, const ReverbSettings& settings, int sampleRate);

/// Adds reverb to a loop as if it had always been playing: the tail of the last bars rings on
/// into the first ones, so the wrap is seamless.
void AddReverbToLoop(Stereo& loop, const ReverbSettings& settings, int sampleRate);

}  // namespace engine::synth
