#pragma once
// OpenAlBackend: voices and buffers on OpenAL Soft, either on the output device (real sound)
// or on a loopback device that renders into memory on demand (integration tests measure it).
//
// Conversions made here, once: the engine is left-handed with +Z forward while OpenAL is
// right-handed facing -Z, so Z is negated in every position and direction. 2D voices are
// listener-relative at the origin and not spatialised; 3D voices are spatialised even when
// their clip is stereo. The distance model is inverse-distance-clamped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <AL/alc.h>

#include "platform/engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    /// Opens an output device (`deviceName` empty: the default one) with `voices` voices.
    /// Returns null and fills `error` when there is no device or no context.
    static std::unique_ptr<OpenAlBackend> OpenOutput(const std::string& deviceName, int voices,
                                                     std::string& error);
    /// Opens a loopback device rendering 32-bit float stereo at `sampleRate` Hz, with HRTF and
    /// the output limiter off so levels are exact. Returns null and fills `error` when the
    /// library lacks loopback rendering or the format.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, int voices,
                                                       std::string& error);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    int SampleRate() const override { return sampleRate_; }
    int VoiceCount() const override { return static_cast<int>(sources_.size()); }
    uint32_t Upload(const AudioClip& clip) override;
    void Start(int voice, uint32_t buffer, const VoiceParams& params) override;
    void Apply(int voice, const VoiceParams& params) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    VoicePhase Phase(int voice) const override;
    void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void SetMasterGain(float gain) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void Advance(double realSeconds) override;
    std::vector<float> TakeRendered() override;

private:
    using RenderFn = void (*)(ALCdevice*, void*, int);
    using DeferFn = void (*)();

    OpenAlBackend(ALCdevice* device, bool loopback);
    /// Creates the context and the voices; fills `error` and returns false on failure.
    bool Init(const int* attributes, int voices, std::string& error);
    void Render(int frames);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    bool hasSpatialize_ = false;
    bool hasFloat_ = false;
    int sampleRate_ = 0;
    std::vector<unsigned> sources_;
    std::vector<unsigned> buffers_;
    RenderFn render_ = nullptr;
    DeferFn deferUpdates_ = nullptr;
    DeferFn processUpdates_ = nullptr;
    double renderedTime_ = 0;      ///< real time the loopback device has been asked to cover, s
    int64_t renderedFrames_ = 0;   ///< frames rendered so far
    std::vector<float> rendered_;  ///< interleaved stereo not yet taken
};

}  // namespace engine
