/*
 * Turns play requests into voices on a sound backend and keeps those voices in step with their
 * sources. A request finds its clip by name, is recorded, takes a slot in voices_ and starts it;
 * the slot's index is also the backend's voice number. Sync then carries later setting changes to
 * the device, and FreeVoice returns a slot to idle. Clips enter clips_ either as uploaded samples
 * or, on the silent device, as bare lengths. Work done before a system exists is handed over
 * through a process-wide future, which the constructor takes before it opens the device.
 */
#include "platform/engine/audio/AudioSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/OpenAlBackend.h"
#include "platform/engine/audio/SilentBackend.h"
#include "platform/engine/audio/Synth.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {

/// What PrepareGameClips made ahead: for an output device the device itself (null when there
/// is none, with the reason), and the clips at the device's rate.
struct PreparedStart {
    AudioDeviceKind device = AudioDeviceKind::Silent;
    std::unique_ptr<AudioBackend> backend;
    std::string error;
    // Stays 0 when no output device opened. Rates are clamped to the synthesis range, so 0 matches
    // none of them and MakeGameClips then makes the clips itself.
    int rate = 0;
    std::vector<AudioClip> clips;
};

namespace {

/// Smallest minimum distance a 3D sound may have, m (the inverse law divides by it).
constexpr float kMinDistanceFloor = 0.01f;

// Process-wide options, built on first use. Each system copies them in its constructor, so a later
// SetStartOptions leaves a running system as it is.
AudioOptions& PendingOptions() {
    static AudioOptions options;
    return options;
}

// Holds a value from PrepareGameClips until a system takes it; while it does, further calls to
// PrepareGameClips do nothing.
std::optional<std::future<PreparedStart>>& Prepared() {
    static std::optional<std::future<PreparedStart>> prepared;
    return prepared;
}

/// Takes what PrepareGameClips made for a system opening `device` (waiting for it); nothing
/// when nothing was prepared, or for another device.
std::optional<PreparedStart> TakePrepared(AudioDeviceKind device) {
    // Emptying the shared slot first lets PrepareGameClips run again for a later system, even when
    // the result below is dropped for being made for another device kind.
    std::optional<std::future<PreparedStart>> prepared = std::exchange(Prepared(), std::nullopt);
    if (!prepared) return std::nullopt;
    // Blocks until the worker is done, and rethrows here whatever exception ended it.
    PreparedStart start = prepared->get();
    if (start.device != device) return std::nullopt;
    return start;
}

/// Synthesises every game clip on `threads` threads (the calling thread is one of them).
std::vector<AudioClip> SynthesiseInParallel(int sampleRate, int threads) {
    const std::vector<std::string>& names = synth::ClipNames();
    // Sized before any thread starts, so each thread writes its own element and the vector never
    // reallocates under them. The clips end up in the order of the names whichever thread finishes
    // first.
    std::vector<AudioClip> clips(names.size());
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        // The shared counter hands each number to exactly one thread. With 10 names, n = 0 gives
        // index 9 and n = 9 gives index 0; a thread that draws 10 or more leaves the loop.
        for (size_t n; (n = next++) < names.size();) {
            // The long music loops sit at the end of the list: start them first, so the short
            // clips fill the other threads meanwhile.
            const size_t i = names.size() - 1 - n;
            try {
                clips[i] = *synth::MakeClip(names[i], sampleRate);
            } catch (...) {
                // An exception leaving a helper thread would terminate the program, so it is kept
                // for the caller. The exchange lets just the first failing thread write `failure`;
                // the other clips are still attempted.
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        // Without a thread the calling thread takes on the rest of the work.
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    // Joining comes before `failure` and `clips` are read: it ends the helpers' use of these
    // locals and makes their writes visible here.
    for (std::thread& h : helpers) h.join();
    if (failure) std::rethrow_exception(failure);
    return clips;
}

/// The rate to synthesise at for a device: its own, within the range the recipes support.
int SynthRate(const AudioBackend& backend) {
    return std::clamp(backend.SampleRate(), synth::kMinSampleRate, synth::kMaxSampleRate);
}

int SynthThreads(int requested) {
    if (requested > 0) return requested;
    // The three music loops take most of the time; past four threads start-up got no faster
    // (measured), only busier.
    constexpr int kMaxDefaultThreads = 4;
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 here. So 0
    // gives 1 thread, 2 cores give 2, and 16 cores give 4.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min(cores, kMaxDefaultThreads);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void AudioSystem::SetStartOptions(const AudioOptions& options) {
    PendingOptions() = options;
}

const AudioOptions& AudioSystem::StartOptions() {
    return PendingOptions();
}

void AudioSystem::PrepareGameClips() {
    std::optional<std::future<PreparedStart>>& prepared = Prepared();
    if (prepared) return;
    // Copied so that the worker keeps these values even if SetStartOptions is called while it
    // runs.
    const AudioOptions options = PendingOptions();
    // A silent device needs no samples of the clips it knows.
    if (options.device == AudioDeviceKind::Silent && options.silentRate == synth::kFactsRate)
        return;
    const int threads = SynthThreads(options.synthThreads);
    // Made before the workers use it, so it outlives them at exit.
    synth::ClipNames();
    try {
        prepared = std::async(std::launch::async, [options, threads] {
            PreparedStart start;
            start.device = options.device;
            // For an output device this value is a placeholder: the rate is known once the device
            // is open and is replaced below.
            int rate = options.device == AudioDeviceKind::Loopback ? options.loopbackRate
                                                                   : options.silentRate;
            if (options.device == AudioDeviceKind::Output) {
                start.backend =
                    OpenAlBackend::OpenOutput(options.deviceName, options.voices, start.error);
                // Without a device the system runs silent, which needs no samples.
                if (!start.backend) return start;
                rate = start.backend->SampleRate();
            }
            // The same clamp as SynthRate applies, so that MakeGameClips can compare the two rates
            // directly.
            start.rate = std::clamp(rate, synth::kMinSampleRate, synth::kMaxSampleRate);
            start.clips = SynthesiseInParallel(start.rate, threads);
            return start;
        });
    } catch (const std::system_error&) {
        // Without a thread the device opens and the clips are made when the system starts.
        prepared.reset();
    }
}

// The order of the steps matters. The prepared start is taken first because OpenDevice may use its
// device, the voice count comes from the opened backend, and synthesis needs the backend's rate.
// Starting lastRealTime_ at the clock's present value keeps the first OnAudio from advancing the
// device by all the time before the system existed.
AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), options_(PendingOptions()), lastRealTime_(engine.Clock().real) {
    assert(options_.voices >= 1 && "AudioOptions::voices must be at least 1");
    prepared_ = std::make_unique<std::optional<PreparedStart>>(TakePrepared(options_.device));
    OpenDevice(options_);
    voices_.resize(static_cast<size_t>(backend_->VoiceCount()));
    backend_->SetMasterGain(masterVolume_);
    if (options_.synthesis == ClipSynthesis::AtStart) SynthesiseGameClips(options_.synthThreads);
}

AudioSystem::~AudioSystem() {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        if (voices_[i].busy) FreeVoice(i);
    }
}

void AudioSystem::OpenDevice(const AudioOptions& options) {
    std::string error;
    device_ = options.device;
    if (options.device == AudioDeviceKind::Output) {
        std::optional<PreparedStart>& prepared = *prepared_;
        // A prepared start without a device also comes this way: its null backend and its reason
        // are taken over, and opening is not tried a second time. Its clips stay in prepared_ for
        // MakeGameClips.
        if (prepared) {
            // Opened while the window opened.
            backend_ = std::move(prepared->backend);
            error = prepared->error;
        } else {
            backend_ = OpenAlBackend::OpenOutput(options.deviceName, options.voices, error);
        }
        if (!backend_) ErrorLog::Warn(fmt::format("audio: {}; running without sound", error));
    } else if (options.device == AudioDeviceKind::Loopback) {
        backend_ = OpenAlBackend::OpenLoopback(options.loopbackRate, options.voices, error);
        if (!backend_) {
            ErrorLog::Write(fmt::format("audio: {}; running on the silent device", error));
        }
    }
    if (backend_) return;
    // Reached when the silent device was asked for and when another device failed to open. device_
    // is corrected so that Device() and SynthesiseGameClips go by what is really running.
    device_ = AudioDeviceKind::Silent;
    backend_ = std::make_unique<SilentBackend>(options.silentRate, options.voices);
}

void AudioSystem::OnSceneBuilt(Scene& scene) {
    if (options_.synthesis != ClipSynthesis::OnFirstUse) return;
    const int rate = SynthRate(*backend_);
    for (SceneObject* root : scene.Roots()) {
        root->VisitDepthFirst(false, [&](const SceneObject& o) {
            for (const AudioSource* source : o.GetComponents<AudioSource>()) {
                const std::string& name = source->clip;
                // AddSilentClip stands last because it has an effect: it adds the clip when it
                // can. The lookups before it keep a name that is loaded or under way from being
                // added or synthesised twice when several sources share it.
                if (!source->playOnAwake || !source->Enabled() || name.empty() ||
                    clips_.count(name) || pending_.count(name) || AddSilentClip(name)) {
                    continue;
                }
                try {
                    // Name and rate are captured by value because the worker may still run after
                    // this visit has moved on. Clip() later collects the result and uploads it on
                    // its caller's thread.
                    pending_.emplace(name, std::async(std::launch::async, [name, rate] {
                                         return synth::MakeClip(name, rate);
                                     }));
                } catch (const std::system_error&) {
                    // Without a thread the clip is made when it is first played.
                }
            }
            return true;
        });
    }
}

std::vector<AudioClip> AudioSystem::MakeGameClips(int threads) {
    const int rate = SynthRate(*backend_);
    // Taken out whether it fits or not, so prepared clips are used at most once and unfit ones are
    // freed on return. If they were made at 48000 Hz and the device now runs at 44100 Hz, they are
    // dropped and made anew.
    std::optional<PreparedStart> prepared = std::exchange(*prepared_, std::nullopt);
    if (prepared && prepared->rate == rate && !prepared->clips.empty()) {
        return std::move(prepared->clips);
    }
    const int count = SynthThreads(threads);
    return count == 1 ? synth::MakeGameClips(rate) : SynthesiseInParallel(rate, count);
}

void AudioSystem::SynthesiseGameClips(int threads) {
    // Tests the device in use, not the one asked for, so an output device that fell back to
    // silence also skips synthesis when its rate allows.
    if (device_ == AudioDeviceKind::Silent && SynthRate(*backend_) == synth::kFactsRate) {
        prepared_->reset();
        for (const std::string& name : synth::ClipNames()) AddSilentClip(name);
        return;
    }
    std::vector<AudioClip> clips = MakeGameClips(threads);
    for (AudioClip& clip : clips) {
        AddClip(clip);
        // The device holds its own copy; keep only the facts.
        clip.samples = {};
    }
}

// ---------------------------------------------------------------------------------------------
// Clips

const UploadedClip* AudioSystem::Clip(std::string_view name) {
    // Loaded clips are found in either synthesis mode, including those added by hand through
    // AddClip.
    if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
    // A name already reported as unknown returns at once, so a source that keeps asking for it
    // does not start a synthesis attempt each time.
    if (options_.synthesis != ClipSynthesis::OnFirstUse || unknownClips_.count(name)) {
        return nullptr;
    }
    if (const UploadedClip* silent = AddSilentClip(name)) return silent;
    std::optional<AudioClip> made;
    if (auto it = pending_.find(name); it != pending_.end()) {
        // Waits for the worker if it is still busy. A future gives its result once, so the entry
        // is erased and later calls find the clip in clips_.
        made = it->second.get();
        pending_.erase(it);
    } else {
        made = synth::MakeClip(name, SynthRate(*backend_));
    }
    if (!made) return nullptr;
    return AddClip(*made);
}

const UploadedClip* AudioSystem::AddClip(const AudioClip& clip) {
    assert(!clips_.count(clip.name) && "AddClip() with the name of a clip that is already loaded");
    if ((clip.channels != 1 && clip.channels != 2) || clip.sampleRate <= 0) {
        ErrorLog::Write(
            fmt::format("audio: clip '{}' has {} channels at {} Hz; a clip must be mono or "
                        "stereo with a positive sample rate",
                        clip.name, clip.channels, clip.sampleRate));
        return nullptr;
    }
    const uint32_t buffer = backend_->Upload(clip);
    // A buffer of 0 means the upload failed. Nothing is stored then, so clips_ holds no clip
    // without a buffer.
    if (buffer == 0) return nullptr;
    UploadedClip info;
    info.name = clip.name;
    info.sampleRate = clip.sampleRate;
    info.channels = clip.channels;
    // A frame is one sample per channel: 88200 samples in stereo are 44100 frames, which last 1 s
    // at 44100 Hz.
    info.frames = static_cast<int64_t>(clip.samples.size()) / clip.channels;
    info.duration = clip.Duration();
    info.loopable = clip.loopable;
    info.buffer = buffer;
    // A std::map leaves its elements in place as it grows, so this pointer stays valid through
    // later additions. Voices rely on that: they keep it for as long as they play.
    return &clips_.emplace(clip.name, std::move(info)).first->second;
}

const UploadedClip* AudioSystem::AddSilentClip(std::string_view name) {
    // Asks the backend itself, so the shortcut also applies after a fallback to silence. With a
    // device that renders sound this returns null and the caller synthesises.
    auto* silent = dynamic_cast<SilentBackend*>(backend_.get());
    if (!silent) return nullptr;
    const int rate = SynthRate(*backend_);
    const std::optional<synth::ClipFacts> facts = synth::FactsOf(name, rate);
    if (!facts) return nullptr;
    UploadedClip info;
    info.name = std::string(name);
    info.sampleRate = rate;
    info.channels = facts->channels;
    info.frames = facts->frames;
    // As AudioClip::Duration reckons it from the samples.
    info.duration = static_cast<float>(facts->frames) / static_cast<float>(rate);
    info.loopable = facts->loopable;
    // The silent device gets a duration in place of samples, which is what it needs to end the
    // voice on time.
    info.buffer = silent->UploadLength(info.duration);
    return &clips_.emplace(info.name, std::move(info)).first->second;
}

void AudioSystem::ReportUnknownClip(std::string_view name, const std::string& askedBy) {
    // Each name is reported once, whoever asks; the empty name counts as one name too. The entry
    // also makes Clip() give up early on that name.
    if (!unknownClips_.insert(std::string(name)).second) return;
    ErrorLog::Write(name.empty()
                        ? fmt::format("audio: {} played no clip: its clip name is empty", askedBy)
                        : fmt::format("audio: {} asked for clip '{}', which the game does not have",
                                      askedBy, name));
}

// ---------------------------------------------------------------------------------------------
// Listener and master volume

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // While muted, the new volume is stored but the device stays at 0. After Mute(true) and
    // SetMasterVolume(0.5), Mute(false) brings the gain to 0.5.
    backend_->SetMasterGain(muted_ ? 0.0f : masterVolume_);
}

void AudioSystem::Mute(bool muted) {
    muted_ = muted;
    backend_->SetMasterGain(muted_ ? 0.0f : masterVolume_);
}

AudioListener* AudioSystem::Listener() const {
    return listeners_.empty() ? nullptr : listeners_.back().Get();
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing it first prevents duplicates and moves a listener enabled again to the end, where
    // it is heard: with A, B in the list, adding A gives B, A.
    RemoveListener(listener);
    listeners_.emplace_back(listener);
}

void AudioSystem::RemoveListener(const AudioListener& listener) {
    std::erase_if(listeners_,
                  [&](const Ref<AudioListener>& l) { return !l || l.Get() == &listener; });
}

void AudioSystem::PlaceListener() {
    // Destroyed listeners go first, since the code below counts the list and dereferences its last
    // entry.
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        ErrorLog::Warn(
            fmt::format("audio: {} AudioListeners are enabled; hearing through '{}', the one "
                        "enabled last (enable only one)",
                        listeners_.size(), listeners_.back()->Path()));
    }
    // Re-arms the warning once the overlap is over, so each new overlap is reported once rather
    // than on every frame.
    if (listeners_.size() <= 1) warnedListeners_ = false;
    if (listeners_.empty()) return;
    const Transform& t = listeners_.back()->GetTransform();
    backend_->SetListener(t.Position(), t.Forward(), t.Up());
}

// ---------------------------------------------------------------------------------------------
// Playing

bool AudioSystem::CanPlay(const AudioSource& source, const char* call) const {
    if (source.Enabled() && source.Object().ActiveInHierarchy()) return true;
    ErrorLog::Warn(fmt::format("audio: AudioSource on '{}' is disabled or inactive; {}() ignored",
                               source.Path(), call));
    return false;
}

// Starts the source's own clip on one voice. The play is recorded before a voice is sought, so
// Plays() also lists unknown clips and plays that found no voice; a play refused by CanPlay leaves
// no record.
void AudioSystem::PlaySource(AudioSource& source) {
    if (!CanPlay(source, "Play")) return;
    const UploadedClip* clip = Clip(source.clip);
    if (!clip) ReportUnknownClip(source.clip, "the AudioSource on '" + source.Path() + "'");
    // A default Voice stands for the source's own play: scale 1 and not a one-shot, so the
    // source's loop setting applies.
    const VoiceParams params = ParamsOf(source, Voice{});
    Record(clip, source.clip, &source, params, 1.0f, false);
    if (!clip) return;
    // Play restarts: the source's own voice is reused when it has one.
    int index = -1;
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        // One-shots of the same source are passed over, so they play on while the clip restarts.
        if (voices_[i].busy && !voices_[i].oneShot && voices_[i].owner.Get() == &source) index = i;
    }
    if (index < 0) index = TakeVoice(clip->name);
    if (index < 0) return;
    Voice& v = voices_[index];
    v.owner = Ref<AudioSource>(source);
    v.owned = true;
    v.oneShot = false;
    v.volumeScale = 1;
    StartVoice(index, *clip, params, source.IsPaused() || params.pitch <= 0);
}

void AudioSystem::PlayOneShot(AudioSource& source, std::string_view clipName, float volumeScale) {
    if (!CanPlay(source, "PlayOneShot")) return;
    const UploadedClip* clip = Clip(clipName);
    if (!clip) ReportUnknownClip(clipName, "PlayOneShot on '" + source.Path() + "'");
    // Built before a slot is taken because ParamsOf reads two things from it: the one-shot flag,
    // which turns looping off, and the scale. A source volume of 0.5 with a scale of 2 gives a
    // gain of 1.
    Voice shot;
    shot.oneShot = true;
    shot.volumeScale = volumeScale;
    const VoiceParams params = ParamsOf(source, shot);
    Record(clip, clipName, &source, params, volumeScale, true);
    if (!clip) return;
    const int index = TakeVoice(clip->name);
    if (index < 0) return;
    shot.owner = Ref<AudioSource>(source);
    shot.owned = true;
    voices_[index] = shot;
    StartVoice(index, *clip, params, source.IsPaused() || params.pitch <= 0);
}

void AudioSystem::PlayAt(std::string_view clipName, const VoiceParams& params) {
    const UploadedClip* clip = Clip(clipName);
    if (!clip) ReportUnknownClip(clipName, "PlayClipAt");
    VoiceParams p = params;
    // The same limits as in ParamsOf, which this path does not go through: distances of 0 and 0
    // become 0.01 and 0.01.
    p.minDistance = std::max(p.minDistance, kMinDistanceFloor);
    p.maxDistance = std::max(p.maxDistance, p.minDistance);
    Record(clip, clipName, nullptr, p, 1.0f, true);
    // Nothing can raise the pitch of a sound with no source: at 0 it would never be heard.
    if (!clip || p.pitch <= 0) return;
    const int index = TakeVoice(clip->name);
    if (index < 0) return;
    Voice shot;
    // `owned` stays false, which tells Sync to leave this voice alone: it keeps its starting
    // parameters until it ends or gives way to another sound.
    shot.oneShot = true;
    voices_[index] = shot;
    StartVoice(index, *clip, p, false);
}

// Picks a slot without marking it busy, so the caller must start it before another is taken. The
// first idle slot wins; otherwise the one-shot with the lowest serial is stopped, as with 7 among
// serials 12, 7 and 9. A source's own clip is not cut off for a newcomer: if such clips fill all
// voices, the result is -1 and the new sound is dropped.
int AudioSystem::TakeVoice(std::string_view clipName) {
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        if (!voices_[i].busy) return i;
        if (voices_[i].oneShot && (oldest < 0 || voices_[i].serial < voices_[oldest].serial)) {
            oldest = i;
        }
    }
    // Every voice is busy: the oldest one-shot gives way (it is the likeliest to be fading).
    if (oldest >= 0) {
        FreeVoice(oldest);
        return oldest;
    }
    if (!warnedVoices_) {
        warnedVoices_ = true;
        ErrorLog::Warn(fmt::format("audio: all {} voices are playing sources; '{}' was not played",
                                   voices_.size(), clipName));
    }
    return -1;
}

void AudioSystem::StartVoice(int index, const UploadedClip& clip, const VoiceParams& params,
                             bool wantPaused) {
    Voice& v = voices_[index];
    v.busy = true;
    v.clip = &clip;
    v.params = params;
    v.serial = nextSerial_++;
    backend_->Start(index, clip.buffer, params);
    // Must match what the device was told: Sync sends Pause or Resume just when this flag changes.
    // A voice held from the start is started first and then paused, so that a later Resume has
    // something to continue.
    v.suspended = wantPaused;
    if (wantPaused) backend_->Pause(index);
}

void AudioSystem::Record(const UploadedClip* clip, std::string_view clipName,
                         const AudioSource* source, const VoiceParams& params, float volumeScale,
                         bool oneShot) {
    if (!options_.recordPlays) return;
    // With the default 1024, a full record drops its oldest 256 plays and the new one becomes the
    // 769th. With a history of 1, a quarter rounds down to 0, hence the minimum drop of 1.
    const size_t history = static_cast<size_t>(std::max(options_.playHistory, 1));
    if (plays_.capacity() < history) plays_.reserve(history);
    if (plays_.size() >= history) {
        // A quarter at a time, so that dropping costs one move of the record per quarter of
        // its plays rather than one per play.
        const size_t drop = std::max<size_t>(history / 4, 1);
        plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    PlayRecord r;
    r.clip = clip ? clip->name : std::string(clipName);
    r.sourcePath = source ? source->Path() : std::string();
    // Reckoned from the source rather than from params.gain, which is 0 for a muted source: the
    // record keeps the volume from before mute.
    r.volume = source ? source->Volume() * volumeScale : params.gain;
    r.pitch = params.pitch;
    r.spatial = params.spatial;
    r.position = params.position;
    r.minDistance = params.minDistance;
    r.maxDistance = params.maxDistance;
    r.time = engine_.Clock().game;
    r.realTime = engine_.Clock().real;
    r.oneShot = oneShot;
    plays_.push_back(std::move(r));
}

void AudioSystem::StopSource(const AudioSource& source) {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        // Matches by owner, so the source's one-shots stop too. Sounds played at a position have
        // an empty owner and match no source.
        if (voices_[i].busy && voices_[i].owner.Get() == &source) FreeVoice(i);
    }
}

void AudioSystem::RefreshSource(const AudioSource& source) {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        if (voices_[i].busy && voices_[i].owner.Get() == &source) Sync(i);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    if (source.IsPaused()) return false;
    // A voice held by pitch 0 is still busy and counts. One whose clip has ended counts until
    // OnAudio frees it.
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.busy && !v.oneShot && v.owner.Get() == &source;
    });
}

// ---------------------------------------------------------------------------------------------
// Frame

VoiceParams AudioSystem::ParamsOf(const AudioSource& source, const Voice& voice) const {
    VoiceParams p;
    p.gain = source.IsMuted() ? 0.0f : source.Volume() * voice.volumeScale;
    p.pitch = source.Pitch();
    p.loop = !voice.oneShot && source.Loop();
    p.spatial = source.spatialBlend >= 0.5f;
    p.position = source.GetTransform().Position();
    p.minDistance = std::max(source.minDistance, kMinDistanceFloor);
    // Keeps the range from turning inside out: a minimum of 5 with a maximum of 2 gives 5 and 5.
    p.maxDistance = std::max(source.maxDistance, p.minDistance);
    return p;
}

void AudioSystem::Sync(int index) {
    Voice& v = voices_[index];
    // An empty owner alone is ambiguous: the sound was played at a position, or its source was
    // destroyed. `owned` tells them apart, and in the second case the voice is freed below.
    if (!v.owned) return;
    const AudioSource* source = v.owner.Get();
    if (!source) {
        FreeVoice(index);
        return;
    }
    v.params = ParamsOf(*source, v);
    // Applied before any Resume, so a voice whose pitch rises from 0 to 0.5 continues at 0.5. If
    // its source is also paused, wantPaused stays true and the voice remains held.
    backend_->Apply(index, v.params);
    const bool wantPaused = source->IsPaused() || v.params.pitch <= 0;
    if (wantPaused == v.suspended) return;
    v.suspended = wantPaused;
    if (wantPaused) {
        backend_->Pause(index);
    } else {
        backend_->Resume(index);
    }
}

void AudioSystem::FreeVoice(int index) {
    // The device stops before the slot is cleared, so a slot that is not busy has no sound running
    // behind it. Clearing also drops the owner and the clip pointer.
    backend_->Stop(index);
    voices_[index] = Voice{};
}

// Listener and voice changes are sent between BeginUpdate and EndUpdate, before the device
// advances, so the frame's time passes with this frame's positions and settings. Ended voices are
// collected last, which lets a clip that ends within this frame give up its slot at once.
void AudioSystem::OnAudio() {
    backend_->BeginUpdate();
    PlaceListener();
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        if (voices_[i].busy) Sync(i);
    }
    backend_->EndUpdate();
    // Real time is exact (the clock counts it from whole frames), so its differences add up
    // to it without the drift that summing the float frame deltas would bring.
    const double now = engine_.Clock().real;
    backend_->Advance(now - lastRealTime_);
    lastRealTime_ = now;
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        Voice& v = voices_[i];
        // Suspended voices are skipped: they are waiting to resume, so they keep their slot
        // whatever phase the device reports.
        if (v.busy && !v.suspended && backend_->Phase(i) == VoicePhase::Stopped) FreeVoice(i);
    }
}

std::vector<ActiveSound> AudioSystem::ActiveSounds() const {
    std::vector<ActiveSound> out;
    for (const Voice& v : voices_) {
        if (!v.busy) continue;
        const AudioSource* source = v.owner.Get();
        ActiveSound s;
        s.clip = v.clip->name;
        s.sourcePath = source ? source->Path() : std::string();
        // These are the parameters last sent to the device, so a source that has moved since then
        // still shows its earlier position.
        s.volume = v.params.gain;
        s.pitch = v.params.pitch;
        s.spatial = v.params.spatial;
        s.position = v.params.position;
        s.loop = v.params.loop;
        s.oneShot = v.oneShot;
        // A pause outranks pitch 0: a source that is paused and also has pitch 0 is reported as
        // Paused, and as Held once the pause is lifted.
        s.state = !v.suspended                     ? SoundState::Playing
                  : (source && source->IsPaused()) ? SoundState::Paused
                                                   : SoundState::Held;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace engine
