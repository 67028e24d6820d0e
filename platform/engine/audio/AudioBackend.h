#pragma once
// AudioBackend: the sound device behind the audio system. The system decides what plays and
// how; a backend owns a fixed set of voices (playback channels) and the uploaded sample
// buffers, and turns voice parameters into sound (OpenAL) or into a timeline only (silent).
//
// Everything here uses engine conventions: left-handed world, +Z forward, metres, seconds.
// Backends are driven from the main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

struct AudioClip;

/// How one voice sounds. Positions are world positions in engine coordinates.
struct VoiceParams {
    /// Linear gain, >= 0 (1 is the clip as authored; values above 1 are honoured up to 4).
    float gain = 1;
    /// Playback-rate factor, > 0. A pitch of 0 or less leaves the rate as it was: the audio
    /// system pauses such voices instead, because a device holds a DC level at pitch 0.
    float pitch = 1;
    bool loop = false;
    /// True: attenuated by distance and panned from `position`. False: centred on the
    /// listener with no attenuation.
    bool spatial = false;
    /// World position, m (spatial voices only).
    Vec3 position{0, 0, 0};
    /// Distance up to which a spatial voice plays at full gain, m (> 0).
    float minDistance = 1;
    /// Distance beyond which a spatial voice gets no quieter, m (>= minDistance).
    float maxDistance = 500;
};

/// Where a voice is on its timeline.
enum class VoicePhase { Stopped, Playing, Paused };

/// Largest gain a voice may take (OpenAL clamps source gain to 1 unless told otherwise).
inline constexpr float kMaxVoiceGain = 4.0f;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Output rate, Hz; clips are synthesised at it.
    virtual int SampleRate() const = 0;
    /// Number of voices, fixed when the device opens; voices are numbered 0..VoiceCount()-1.
    virtual int VoiceCount() const = 0;

    /// Uploads a clip's samples once; returns its buffer id, or 0 when the device refused it
    /// (the backend has written the error). The clip's samples may be freed afterwards.
    virtual uint32_t Upload(const AudioClip& clip) = 0;

    /// Plays `buffer` on `voice` from its start, replacing whatever the voice was playing.
    virtual void Start(int voice, uint32_t buffer, const VoiceParams& params) = 0;
    /// Changes the parameters of a playing or paused voice at once.
    virtual void Apply(int voice, const VoiceParams& params) = 0;
    /// Holds a playing voice where it is; Resume continues from there.
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    /// Stops a voice and lets go of its buffer.
    virtual void Stop(int voice) = 0;
    /// A voice that has reached the end of a clip that does not loop reads Stopped.
    virtual VoicePhase Phase(int voice) const = 0;

    /// Places the listener: world position, and its forward and up directions (unit).
    virtual void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
    /// Gain applied to everything the listener hears, 0..1.
    virtual void SetMasterGain(float gain) = 0;

    /// Brackets a frame's parameter changes so a mixing thread applies them together.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    /// Called once per frame after the frame's changes: `realSeconds` of real time have
    /// passed. A real device ignores it (it runs on its own clock); the silent device moves
    /// its voices along; the loopback device renders that much output.
    virtual void Advance(double realSeconds) = 0;

    /// Loopback only: interleaved stereo samples rendered since the last call (empty for
    /// other devices).
    virtual std::vector<float> TakeRendered() { return {}; }
};

}  // namespace engine
