#pragma once
// The game's sounds are not files: they are synthesised once at start-up from fixed recipes and
// fixed seeds, so every run hears the same samples. The device layer uploads the clips as buffers.
//
// Channel layout: effects that the game plays at a position in the world are mono (OpenAL only
// spatialises mono buffers); 2D sounds (UI, bullet time, music, ambience) are stereo, which also
// keeps them level with the music, since a centred mono source plays about 4.5 dB quieter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A block of PCM audio ready to upload: interleaved float samples in -1..1.
struct AudioClip {
    /// The name the game asks for (e.g. "bow_release").
    std::string name;
    /// Frames per second.
    int sampleRate = 44100;
    /// 1 for sounds played at a position, 2 for music and 2D sounds.
    int channels = 1;
    /// Interleaved samples (L, R, L, R, ... for stereo), each in -1..1.
    std::vector<float> samples;
    /// True when the last frame runs into the first without a click, so the clip may loop.
    bool loopable = false;

    /// Length in seconds (frames / sampleRate); 0 for an empty clip.
    float Duration() const;
};

namespace synth {

/// Lowest and highest sample rates the recipes are tuned for (Hz); partials above the Nyquist
/// frequency of a low rate are dropped.
inline constexpr int kMinSampleRate = 22050;
inline constexpr int kMaxSampleRate = 192000;

/// Synthesises every clip the game uses, in ClipNames() order. Deterministic: fixed seeds, the
/// same samples on every call. Runs on the calling thread, allocates, has no other side effects;
/// MakeGameClips, MakeClip and ClipNames may run on several threads at once (no shared state).
/// sampleRate must lie in [kMinSampleRate, kMaxSampleRate].
std::vector<AudioClip> MakeGameClips(int sampleRate = 44100);

/// Synthesises one clip by name, identical to its entry in MakeGameClips(sampleRate); nullopt for
/// a name the game does not have (the caller reports it, since it knows who asked).
std::optional<AudioClip> MakeClip(std::string_view name, int sampleRate = 44100);

/// The rate whose clip facts are known without synthesis: the silent device's, Hz.
inline constexpr int kFactsRate = 44100;

/// What a clip is, without its samples.
struct ClipFacts {
    int channels = 1;
    int64_t frames = 0;
    bool loopable = false;
};

/// The facts of the clip `name` at `sampleRate`, the same as MakeClip's, without synthesising
/// it: known at kFactsRate (a device that plays nothing needs only how long a clip lasts);
/// nullopt at other rates and for a name the game does not have.
std::optional<ClipFacts> FactsOf(std::string_view name, int sampleRate);

/// Names of all clips, in a stable order (the order of MakeGameClips).
const std::vector<std::string>& ClipNames();

}  // namespace synth

/// Level and shape figures of a clip, for tests and tools.
struct ClipStats {
    /// Largest absolute sample value (0..1 for a valid clip).
    float peak;
    /// Root mean square over every sample of every channel.
    float rms;
    /// Mean sample value of the channel whose mean is furthest from zero (signed).
    float dcOffset;
    /// Largest absolute step from the last frame to the first over the channels (sample units):
    /// what a listener hears as a click each time a loop wraps.
    float loopSeamJump;
    /// Zero crossings per second divided by two, averaged over the channels (Hz; a sine of f Hz
    /// reads f). Wiggles smaller than 1% of the peak around zero do not count, so silent tails
    /// do not inflate the figure.
    float zeroCrossingHz;
};

/// Measures a clip. An empty clip gives all zeros. Pure; any thread.
ClipStats AnalyseClip(const AudioClip& clip);

}  // namespace engine
