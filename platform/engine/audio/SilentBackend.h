#pragma once
// SilentBackend: a sound device that produces no sound but keeps every voice's timeline, so
// headless runs and tests see sources start, loop, pause and end as they would on a sound card.
// Time moves only when the audio system advances it (real time, scaled by each voice's pitch).

#include <vector>

#include "platform/engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
public:
    /// `sampleRate` is only reported (clips are synthesised at it); `voices` >= 1.
    SilentBackend(int sampleRate, int voices);

    int SampleRate() const override { return sampleRate_; }
    int VoiceCount() const override { return static_cast<int>(voices_.size()); }
    uint32_t Upload(const AudioClip& clip) override;
    /// A buffer of a clip known only by its length (s): all this device keeps of any clip.
    uint32_t UploadLength(double seconds);
    void Start(int voice, uint32_t buffer, const VoiceParams& params) override;
    void Apply(int voice, const VoiceParams& params) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    VoicePhase Phase(int voice) const override { return voices_.at(voice).phase; }
    void SetListener(const Vec3&, const Vec3&, const Vec3&) override {}
    void SetMasterGain(float) override {}
    void Advance(double realSeconds) override;

private:
    struct Voice {
        VoicePhase phase = VoicePhase::Stopped;
        double duration = 0;  ///< length of the clip playing, s
        double time = 0;      ///< position in the clip, s
        float pitch = 1;      ///< playback-rate factor
        bool loop = false;
    };

    int sampleRate_;
    std::vector<double> bufferDurations_;  ///< s, indexed by buffer id - 1
    std::vector<Voice> voices_;
};

}  // namespace engine
