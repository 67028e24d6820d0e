#pragma once
// AudioSystem: the platform's sound. It opens the sound device, synthesises and uploads the
// game's clips, places the listener on the one enabled AudioListener, plays AudioSource
// components and one-shots on a fixed pool of voices, and records every play for tests.
//
// Devices:
//  - Output: the sound card. When there is none (a NULL default device), the system writes one
//    warning and runs on the silent device instead.
//  - Silent: no sound; voices still start, loop, pause and end on real time, so headless runs
//    and tests see the same source states as a player would.
//  - Loopback: renders 48 kHz float stereo into memory as frames run (TakeOutput), for tests
//    that measure what a player would hear.
// Plays are recorded on every device (AudioOptions::recordPlays), the latest playHistory of
// them, so that a long session's record stays the same size.
//
// Time: audio runs on real time. The time scale sets no pitch by itself; game code sets the
// pitch of the sources it wants slowed. A source whose pitch is 0 is paused until its pitch
// rises again (a device playing at pitch 0 would hold a DC level).
//
// Frame: OnAudio (step 9, after the late steps that move cameras) places the listener, moves
// voices to their sources' positions, applies their parameters, advances the device and
// frees the voices whose clips have ended.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio/AudioBackend.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Ref.h"

namespace engine {

struct AudioClip;
struct PreparedStart;
class AudioSource;
class AudioListener;

enum class AudioDeviceKind { Silent, Output, Loopback };

/// When the game's clips are synthesised.
enum class ClipSynthesis {
    /// All of them while the system starts (the game: no synthesis hitch during play).
    AtStart,
    /// Each the first time it is asked for (tests that use few clips start faster).
    OnFirstUse,
};

/// How the next AudioSystem starts (see AudioSystem::SetStartOptions).
struct AudioOptions {
    AudioDeviceKind device = AudioDeviceKind::Silent;
    /// Output device to open; empty for the default device.
    std::string deviceName;
    /// Loopback output rate, Hz.
    int loopbackRate = 48000;
    /// Rate the silent device reports, Hz (clips are synthesised at it).
    int silentRate = 44100;
    ClipSynthesis synthesis = ClipSynthesis::AtStart;
    /// Threads that synthesise at start-up: 0 for one per core up to 4, 1 for the calling
    /// thread only (the calling thread is always one of them).
    int synthThreads = 0;
    /// Voices shared by sources and one-shots.
    int voices = 64;
    /// Whether every play is kept in Plays().
    bool recordPlays = true;
    /// Most plays Plays() holds (at least 1): a play past it first drops the oldest quarter,
    /// so the record's room is taken once and a long session does not grow it.
    int playHistory = 1024;
};

/// A clip as the device holds it: its facts, and the buffer its samples were uploaded into.
struct UploadedClip {
    std::string name;
    /// Frames per second of the samples.
    int sampleRate = 0;
    /// 1 (mono: may be placed in the world) or 2 (stereo).
    int channels = 0;
    int64_t frames = 0;
    /// Length, s.
    float duration = 0;
    bool loopable = false;
    uint32_t buffer = 0;
};

/// One play, as recorded when it was asked for.
struct PlayRecord {
    std::string clip;
    /// Path of the object whose AudioSource played it; empty for a sound played at a position.
    std::string sourcePath;
    /// Source volume times the one-shot scale, before mute and the master volume.
    float volume = 1;
    float pitch = 1;
    /// Played in 3D (spatial blend 0.5 or more).
    bool spatial = false;
    /// World position of the sound when it started, m.
    Vec3 position{0, 0, 0};
    /// Game time of the play, s.
    double time = 0;
    /// Real time of the play, s.
    double realTime = 0;
    /// PlayOneShot or PlayClipAt rather than a source's own Play.
    bool oneShot = false;
    /// Distances of a 3D sound, m: full volume within the minimum, no further fall beyond the
    /// maximum.
    float minDistance = 1;
    float maxDistance = 500;
};

enum class SoundState {
    Playing,
    /// Paused by the source's Pause().
    Paused,
    /// Held because its pitch is 0; resumes when the pitch rises.
    Held,
};

/// A sound on a voice now.
struct ActiveSound {
    std::string clip;
    /// Empty for a sound played at a position.
    std::string sourcePath;
    /// Volume now (source volume times one-shot scale; 0 while the source is muted).
    float volume = 1;
    float pitch = 1;
    bool spatial = false;
    /// World position now, m.
    Vec3 position{0, 0, 0};
    bool loop = false;
    bool oneShot = false;
    SoundState state = SoundState::Playing;
};

class AudioSystem final : public Subsystem {
public:
    /// Opens the device named by StartOptions() and, with ClipSynthesis::AtStart, synthesises
    /// and uploads every game clip. Created through engine.Service<AudioSystem>().
    explicit AudioSystem(Engine& engine);
    /// Stops every voice and closes the device (after the scenes' removal steps).
    ~AudioSystem() override;

    /// Options every AudioSystem created from now on starts with. Set them before the first
    /// Service<AudioSystem>() (the app picks Output for windowed play; tests pick theirs).
    static void SetStartOptions(const AudioOptions& options);
    static const AudioOptions& StartOptions();
    /// Starts, on worker threads, what the next AudioSystem does at its start with the device of
    /// StartOptions(), and returns at once: an output device is opened, and every game clip is
    /// synthesised at the device's rate. That system (for the same device kind) takes the
    /// device and, when it synthesises at start, the clips, waiting for what is not done. The
    /// app calls it before opening the window, so both run while the window opens. Main
    /// thread; a second call before an AudioSystem took what was made does nothing.
    static void PrepareGameClips();

    /// The device in use (Silent after a fallback).
    AudioDeviceKind Device() const { return device_; }
    /// Output rate of the device, Hz.
    int SampleRate() const { return backend_->SampleRate(); }

    // --- Clips ---

    /// The clip of that name, or null when the game has none (with OnFirstUse synthesis this
    /// synthesises and uploads a game clip the first time it is asked for).
    const UploadedClip* Clip(std::string_view name);
    /// Uploads a clip made elsewhere (tools, tests). The name must be new. Returns null and
    /// writes an error for a clip that is not mono or stereo or has no sample rate.
    const UploadedClip* AddClip(const AudioClip& clip);

    // --- Listener and master volume ---

    /// Master volume, 0..1 (clamped).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }
    /// Silences everything without losing the master volume (the window lost focus).
    void Mute(bool muted);
    bool IsMuted() const { return muted_; }
    /// The listener heard through: the enabled AudioListener (the one enabled last if several
    /// are). With none, the listener stays where the last one was.
    AudioListener* Listener() const;

    // --- What was played ---

    /// The plays since start or ClearPlays(), in order: the latest AudioOptions::playHistory
    /// at most.
    const std::vector<PlayRecord>& Plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    /// The sounds on voices now, in voice order.
    std::vector<ActiveSound> ActiveSounds() const;
    /// Loopback device: interleaved stereo samples rendered since the last call (empty on the
    /// other devices). Output piles up until taken: 384 KB per second.
    std::vector<float> TakeOutput() { return backend_->TakeRendered(); }

    /// With ClipSynthesis::OnFirstUse: starts synthesising, on worker threads, the clips that
    /// the scene's sources play on awake, so the creation steps that play them wait for the
    /// longest of them instead of making each in turn.
    void OnSceneBuilt(Scene& scene) override;

    /// Step 9: places the listener, applies every voice's settings and position, advances
    /// the device by the frame's real time, and frees the voices whose clips have ended.
    void OnAudio() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        bool busy = false;
        bool oneShot = false;
        /// Paused on the device, by Pause() or because the pitch is 0.
        bool suspended = false;
        /// Had an owner when it started (an empty owner then means it was destroyed).
        bool owned = false;
        /// Empty for a sound played at a position.
        Ref<AudioSource> owner;
        const UploadedClip* clip = nullptr;
        /// One-shot volume scale.
        float volumeScale = 1;
        /// Parameters last applied.
        VoiceParams params;
        /// Start order, so the oldest one-shot is the first to give its voice up.
        uint64_t serial = 0;
    };

    // Used by the components.
    void PlaySource(AudioSource& source);
    void PlayOneShot(AudioSource& source, std::string_view clipName, float volumeScale);
    void PlayAt(std::string_view clipName, const VoiceParams& params);
    void StopSource(const AudioSource& source);
    /// Applies a source's current settings to its voices at once.
    void RefreshSource(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(const AudioListener& listener);

    void OpenDevice(const AudioOptions& options);
    void SynthesiseGameClips(int threads);
    /// What PrepareGameClips made for this system, while it is not taken.
    std::unique_ptr<std::optional<PreparedStart>> prepared_;
    /// The game's clips at the device's rate: the prepared ones when they match it.
    std::vector<AudioClip> MakeGameClips(int threads);
    /// The silent device plays nothing: a game clip whose facts are known needs no samples.
    /// The clip added so, or null when it must be synthesised.
    const UploadedClip* AddSilentClip(std::string_view name);
    /// Writes one error per unknown name, naming who asked.
    void ReportUnknownClip(std::string_view name, const std::string& askedBy);
    bool CanPlay(const AudioSource& source, const char* call) const;
    int TakeVoice(std::string_view clipName);
    void StartVoice(int index, const UploadedClip& clip, const VoiceParams& params,
                    bool wantPaused);
    void Record(const UploadedClip* clip, std::string_view clipName, const AudioSource* source,
                const VoiceParams& params, float volumeScale, bool oneShot);
    VoiceParams ParamsOf(const AudioSource& source, const Voice& voice) const;
    void Sync(int index);
    void FreeVoice(int index);
    void PlaceListener();

    Engine& engine_;
    AudioOptions options_;
    AudioDeviceKind device_ = AudioDeviceKind::Silent;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, UploadedClip, std::less<>> clips_;
    /// Names asked for that no clip has, each reported once.
    std::set<std::string, std::less<>> unknownClips_;
    /// Clips being synthesised by OnSceneBuilt's workers, taken by Clip().
    std::map<std::string, std::future<std::optional<AudioClip>>, std::less<>> pending_;
    std::vector<Voice> voices_;
    uint64_t nextSerial_ = 1;
    bool warnedVoices_ = false;
    /// Listeners in the order they were enabled; the last one is heard.
    std::vector<Ref<AudioListener>> listeners_;
    bool warnedListeners_ = false;
    float masterVolume_ = 1;
    bool muted_ = false;
    std::vector<PlayRecord> plays_;
    /// Real time the device was last advanced to, s.
    double lastRealTime_ = 0;
};

}  // namespace engine
