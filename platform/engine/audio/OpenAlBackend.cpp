/*
 * Plays voices as OpenAL sources, one per voice index, on either a real output device or a
 * loopback device that renders into memory. The open functions return a backend only once device,
 * context and sources are all in place; otherwise they return null with the reason in error, and
 * the destructor releases whatever had been made. The al calls act on the context that Init()
 * makes current. Output devices play on by themselves, while loopback audio is rendered only as
 * Advance() asks for it.
 */
#include "platform/engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/engine/audio/Synth.h"
#include "platform/engine/core/Log.h"

namespace engine {
namespace {

// Positions and directions alike must pass through here, or a sound ahead would be heard behind:
// (1, 2, 3) becomes (1, 2, -3).
ALfloat* AlVector(const Vec3& v, ALfloat* out) {
    // Right-handed, facing -Z: the engine's +Z forward becomes -Z.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
    return out;
}

std::string AlErrorText(ALenum error) {
    const ALchar* text = alGetString(error);
    return text ? text : fmt::format("error 0x{:x}", error);
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // Clamping keeps louder samples from overflowing the 16-bit range; 0.5 becomes 16384 and
        // -1 becomes -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

}  // namespace

// The backend owns the device from here on, so every later early return in the open functions also
// closes it.
OpenAlBackend::OpenAlBackend(ALCdevice* device, bool loopback)
    : device_(device), loopback_(loopback) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenOutput(const std::string& deviceName, int voices,
                                                         std::string& error) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        error = deviceName.empty() ? "no default sound device"
                                   : fmt::format("no sound device named '{}'", deviceName);
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(device, false));
    if (!backend->Init(nullptr, voices, error)) return nullptr;
    return backend;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, int voices,
                                                           std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "the OpenAL library has no loopback rendering (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(device, true));
    if (!supported || !supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        error = fmt::format("the loopback device cannot render float stereo at {} Hz", sampleRate);
        return nullptr;
    }
    backend->render_ =
        reinterpret_cast<RenderFn>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (!backend->render_) {
        error = "the OpenAL library has no alcRenderSamplesSOFT";
        return nullptr;
    }
    // Pairs of key and value, ended by 0. HRTF and the limiter are off so that the output is not
    // reshaped before tests measure it.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!backend->Init(attributes, voices, error)) return nullptr;
    return backend;
}

bool OpenAlBackend::Init(const int* attributes, int voices, std::string& error) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error = "the sound device refused an OpenAL context";
        return false;
    }
    // Read back, because the device may run at another rate than the one asked for.
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &sampleRate_);
    hasSpatialize_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
    hasFloat_ = alIsExtensionPresent("AL_EXT_FLOAT32");
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        deferUpdates_ = reinterpret_cast<DeferFn>(alGetProcAddress("alDeferUpdatesSOFT"));
        processUpdates_ = reinterpret_cast<DeferFn>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    sources_.resize(voices);
    alGenSources(voices, sources_.data());
    if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
        error =
            fmt::format("the sound device could not make {} voices ({})", voices, AlErrorText(e));
        // No sources were made on failure, so the destructor must not try to delete these names.
        sources_.clear();
        return false;
    }
    // OpenAL caps a source's gain at AL_MAX_GAIN, 1 by default; the same constant as in Apply()
    // keeps the two limits equal.
    for (ALuint s : sources_) alSourcef(s, AL_MAX_GAIN, kMaxVoiceGain);
    return true;
}

OpenAlBackend::~OpenAlBackend() {
    if (context_) {
        alcMakeContextCurrent(context_);
        // A buffer still attached to a source cannot be deleted: detach first.
        for (ALuint s : sources_) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!sources_.empty())
            alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        if (!buffers_.empty())
            alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        // The context is released before it is destroyed, and destroyed before the device is
        // closed, because alcCloseDevice() fails while a context remains.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    alcCloseDevice(device_);
}

uint32_t OpenAlBackend::Upload(const AudioClip& clip) {
    assert((clip.channels == 1 || clip.channels == 2) &&
           "Upload() of a clip that is neither mono nor stereo");
    // Clear a stale error, so the check below is about this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const bool mono = clip.channels == 1;
    if (hasFloat_) {
        alBufferData(buffer, mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                     clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(float)),
                     clip.sampleRate);
    } else {
        const std::vector<int16_t> pcm = ToPcm16(clip.samples);
        alBufferData(buffer, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate);
    }
    if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
        ErrorLog::Write(
            fmt::format("audio: clip '{}' could not be uploaded ({})", clip.name, AlErrorText(e)));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back(buffer);
    return buffer;
}

void OpenAlBackend::Start(int voice, uint32_t buffer, const VoiceParams& params) {
    const ALuint s = sources_.at(voice);
    // A source's buffer can only change while it is stopped.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    // Apply() leaves the pitch alone at 0, so without this reset a voice started at 0 would keep
    // the pitch of its previous sound.
    alSourcef(s, AL_PITCH, 1);
    Apply(voice, params);
    alSourcePlay(s);
}

void OpenAlBackend::Apply(int voice, const VoiceParams& params) {
    const ALuint s = sources_.at(voice);
    ALfloat v[3];
    alSourcef(s, AL_GAIN, std::clamp(params.gain, 0.0f, kMaxVoiceGain));
    // OpenAL accepts only a pitch above 0; AudioSystem pauses voices at 0 instead.
    if (params.pitch > 0) alSourcef(s, AL_PITCH, params.pitch);
    alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // OpenAL places only mono sounds by default; the extension lets stereo ones be placed too.
    if (hasSpatialize_)
        alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, params.spatial ? AL_TRUE : AL_FALSE);
    // A position of zero relative to the listener with no rolloff gives plain playback. Both
    // branches set these values, since a voice may have had the other kind before.
    if (!params.spatial) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        return;
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(s, AL_POSITION, AlVector(params.position, v));
    // Within the reference distance the gain is full; beyond it is minimum / distance. With 2 m
    // and 50 m, a sound at 10 m plays at 0.2 and beyond 50 m stays at 0.04.
    alSourcef(s, AL_REFERENCE_DISTANCE, params.minDistance);
    alSourcef(s, AL_MAX_DISTANCE, std::max(params.minDistance, params.maxDistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, 1);
}

void OpenAlBackend::Pause(int voice) {
    alSourcePause(sources_.at(voice));
}

void OpenAlBackend::Resume(int voice) {
    const ALuint s = sources_.at(voice);
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    // alSourcePlay() restarts a playing or stopped source from the beginning, so only a paused one
    // is resumed.
    if (state == AL_PAUSED) alSourcePlay(s);
}

void OpenAlBackend::Stop(int voice) {
    const ALuint s = sources_.at(voice);
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
}

VoicePhase OpenAlBackend::Phase(int voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_.at(voice), AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoicePhase::Playing;
    if (state == AL_PAUSED) return VoicePhase::Paused;
    return VoicePhase::Stopped;
}

void OpenAlBackend::SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
    ALfloat p[3];
    ALfloat orientation[6];
    alListenerfv(AL_POSITION, AlVector(position, p));
    AlVector(forward, orientation);
    AlVector(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::BeginUpdate() {
    // Without the deferred-updates extension there is nothing to call, and each change takes
    // effect on its own.
    if (deferUpdates_) deferUpdates_();
}

void OpenAlBackend::EndUpdate() {
    if (processUpdates_) processUpdates_();
}

void OpenAlBackend::Advance(double realSeconds) {
    if (!loopback_) return;
    // Frames are counted from the total time asked for, so rounding never drifts.
    renderedTime_ += std::max(0.0, realSeconds);
    // At 48000 Hz and 144 frames per second the total due runs 333, 667, 1000, so calls render
    // 333, 334 and 333 frames.
    const auto due = static_cast<int64_t>(std::llround(renderedTime_ * sampleRate_));
    if (due > renderedFrames_) Render(static_cast<int>(due - renderedFrames_));
}

void OpenAlBackend::Render(int frames) {
    const size_t start = rendered_.size();
    rendered_.resize(start + static_cast<size_t>(frames) * 2);
    // Two floats per frame, written after what is already waiting. The pointer is taken after
    // resize(), which may move the storage.
    render_(device_, rendered_.data() + start, frames);
    renderedFrames_ += frames;
}

std::vector<float> OpenAlBackend::TakeRendered() {
    // Only the samples are handed over; renderedFrames_ runs on, so the next Advance() renders no
    // audio twice.
    return std::exchange(rendered_, {});
}

}  // namespace engine
