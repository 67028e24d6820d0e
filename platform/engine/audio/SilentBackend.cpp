/*
 * Keeps one duration per uploaded buffer and one playback record per voice. Start copies the
 * buffer's duration into the voice, so a buffer must be uploaded before it can be started. Advance
 * then moves the playing voices on and resets those that finish, which Phase reports as Stopped.
 */
#include "platform/engine/audio/SilentBackend.h"

#include <cassert>
#include <cmath>

#include "platform/engine/audio/Synth.h"

namespace engine {

SilentBackend::SilentBackend(int sampleRate, int voices)
    : sampleRate_(sampleRate), voices_(voices) {
    assert(voices >= 1 && "the silent device needs at least one voice");
}

uint32_t SilentBackend::Upload(const AudioClip& clip) {
    return UploadLength(clip.Duration());
}

uint32_t SilentBackend::UploadLength(double seconds) {
    bufferDurations_.push_back(seconds);
    // The id is the new size, so the first buffer is 1, stored at index 0; entries are never
    // removed, so ids stay valid.
    return static_cast<uint32_t>(bufferDurations_.size());
}

void SilentBackend::Start(int voice, uint32_t buffer, const VoiceParams& params) {
    assert(buffer >= 1 && buffer <= bufferDurations_.size() &&
           "Start() with a buffer this device never uploaded");
    Voice& v = voices_.at(voice);
    v.duration = bufferDurations_[buffer - 1];
    v.time = 0;
    // Reset before Apply, which keeps the current pitch when params.pitch is not positive.
    v.pitch = 1;
    v.phase = VoicePhase::Playing;
    Apply(voice, params);
}

void SilentBackend::Apply(int voice, const VoiceParams& params) {
    Voice& v = voices_.at(voice);
    if (params.pitch > 0) v.pitch = params.pitch;
    v.loop = params.loop;
}

void SilentBackend::Pause(int voice) {
    Voice& v = voices_.at(voice);
    if (v.phase == VoicePhase::Playing) v.phase = VoicePhase::Paused;
}

void SilentBackend::Resume(int voice) {
    Voice& v = voices_.at(voice);
    if (v.phase == VoicePhase::Paused) v.phase = VoicePhase::Playing;
}

void SilentBackend::Stop(int voice) {
    voices_.at(voice) = Voice{};
}

void SilentBackend::Advance(double realSeconds) {
    for (Voice& v : voices_) {
        if (v.phase != VoicePhase::Playing) continue;
        v.time += realSeconds * v.pitch;
        if (v.time < v.duration) continue;
        // An empty clip cannot loop: it ends like any clip that reached its end.
        if (v.loop && v.duration > 0) {
            // Keeps the overshoot: 2.5 s into a 1 s clip becomes 0.5 s.
            v.time = std::fmod(v.time, v.duration);
        } else {
            v = Voice{};
        }
    }
}

}  // namespace engine
