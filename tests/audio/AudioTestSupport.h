#pragma once
// Shared pieces of the audio tests: an engine on the manual clock with an audio system opened
// on a chosen device, test tones, and the few measurements the loopback tests make.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/Synth.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace audiotest {

using namespace engine;

inline constexpr int kRate = 48000;
inline constexpr double kFrame = 1.0 / 60.0;

/// A mono sine of `hz` lasting `seconds`, at `amplitude` (peak).
AudioClip Tone(std::string name, float hz, float seconds, float amplitude = 0.25f,
               int rate = kRate);

/// An engine on the manual clock (1/60 s) and its audio system on the device of `options`.
class AudioTest : public ::testing::Test {
protected:
    void TearDown() override;

    void Start(AudioOptions options);
    /// An object at `position` with an AudioSource playing `clip` (not yet playing).
    AudioSource& AddSource(const std::string& name, const std::string& clip, const Vec3& position,
                           float spatialBlend);
    /// An object at `position`, turned `yaw` degrees about Y, carrying an AudioListener.
    AudioListener& AddListener(const std::string& name, const Vec3& position, float yaw = 0);
    void Run(double seconds) { engine->RunSeconds(seconds); }

    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
};

// --- Measurements on interleaved stereo output ---

struct Stereo {
    std::vector<float> left, right;
};
Stereo Split(const std::vector<float>& interleaved);
/// Root mean square of samples [from, to).
double Rms(const std::vector<float>& s, size_t from = 0, size_t to = static_cast<size_t>(-1));
/// Largest absolute sample.
float Peak(const std::vector<float>& s);
/// First and one past the last sample louder than `threshold`; {0, 0} for silence.
std::pair<size_t, size_t> SoundingSpan(const std::vector<float>& s, float threshold = 1e-3f);
/// Frequency from upward zero crossings over samples [from, to), Hz.
double ZeroCrossingHz(const std::vector<float>& s, size_t from, size_t to, int rate = kRate);

}  // namespace audiotest
