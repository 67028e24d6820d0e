/*
 * Builds the engine the audio tests run on, fills scenes with sources and listeners, and measures
 * sample buffers. Start must come before the scene helpers, which use the engine it creates, and
 * TearDown undoes it. The measuring functions keep no state and accept empty input.
 */
#include "tests/audio/AudioTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/audio/AudioTypes.h"

namespace audiotest {

AudioClip Tone(std::string name, float hz, float seconds, float amplitude, int rate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = rate;
    clip.channels = 1;
    // Rounded, not truncated, so a product just under a whole number does not lose a frame.
    const auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    clip.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Computed afresh from the index, so rounding errors do not build up over a long tone.
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        clip.samples[i] = amplitude * static_cast<float>(std::sin(phase));
    }
    // The wrap is smooth only if hz * seconds is whole, as with 1000 Hz for 1 s.
    clip.loopable = true;
    return clip;
}

void AudioTest::Start(AudioOptions options) {
    RegisterAudioTypes();
    // Options are static and must be set before the engine exists, as its audio system starts from
    // them.
    AudioSystem::SetStartOptions(options);
    EngineOptions o;
    o.clock = std::make_unique<ManualClock>(kFrame);
    engine = std::make_unique<Engine>(std::move(o));
    // Borrowed from the engine and valid only while that lives.
    audio = &engine->Service<AudioSystem>();
}

void AudioTest::TearDown() {
    engine.reset();
    // Keeps this test's options from reaching the next one.
    AudioSystem::SetStartOptions({});
}

AudioSource& AudioTest::AddSource(const std::string& name, const std::string& clip,
                                  const Vec3& position, float spatialBlend) {
    SceneObject& o = engine->CreateObject(name);
    o.GetTransform().SetPosition(position);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = clip;
    s.spatialBlend = spatialBlend;
    return s;
}

AudioListener& AudioTest::AddListener(const std::string& name, const Vec3& position, float yaw) {
    SceneObject& o = engine->CreateObject(name);
    o.GetTransform().SetPositionAndRotation(position, EulerToQuat({0, yaw, 0}));
    return o.AddComponent<AudioListener>();
}

Stereo Split(const std::vector<float>& interleaved) {
    Stereo out;
    // An unpaired last sample is dropped.
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        out.left.push_back(interleaved[i]);
        out.right.push_back(interleaved[i + 1]);
    }
    return out;
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
    // The default end is the largest size_t, so this clamp makes it mean the whole buffer.
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    return peak;
}

std::pair<size_t, size_t> SoundingSpan(const std::vector<float>& s, float threshold) {
    auto loud = [&](float x) { return std::abs(x) > threshold; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return {0, 0};
    const auto last = std::find_if(s.rbegin(), s.rend(), loud);
    // The reverse distance is already one past the last loud sample: {0, 0.5, 0.5, 0} gives {1,
    // 3}.
    return {static_cast<size_t>(first - s.begin()), static_cast<size_t>(s.rend() - last)};
}

double ZeroCrossingHz(const std::vector<float>& s, size_t from, size_t to, int rate) {
    to = std::min(to, s.size());
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        // Counting upward crossings alone gives one per cycle. The count can be a cycle out, which
        // is 1 Hz over 1 s but 10 Hz over 0.1 s.
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    }
    // The test comes first because an unsigned to - from would wrap when the range is reversed.
    return to > from ? crossings * static_cast<double>(rate) / static_cast<double>(to - from) : 0;
}

}  // namespace audiotest
