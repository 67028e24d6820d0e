/*
 * Holds a source's settings and passes requests to the AudioSystem, which does the playing. The
 * setters store a value and then call Refresh, so playing voices change at once; plain fields such
 * as clip and spatialBlend trigger no refresh. Activation may start the clip, and deactivation
 * stops everything.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    // Settings that need clamping or a refresh are registered through their setters, so authored
    // values are treated like those set in code.
    t.Field("clip", &AudioSource::clip)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property("mute", &AudioSource::IsMuted, &AudioSource::SetMute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::max(pitch, 0.0f);
    Refresh();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    Refresh();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Refresh();
}

void AudioSource::Play() {
    // Cleared first, so the system sees an unpaused source when it starts the clip.
    paused_ = false;
    Engine::Current().Service<AudioSystem>().PlaySource(*this);
}

void AudioSource::Stop() {
    paused_ = false;
    if (AudioSystem* audio = Engine::Current().FindService<AudioSystem>()) audio->StopSource(*this);
}

void AudioSource::Pause() {
    // The flag is kept even when nothing is playing, until UnPause, Play or Stop clears it.
    paused_ = true;
    Refresh();
}

void AudioSource::UnPause() {
    paused_ = false;
    Refresh();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    // Only negative scales are corrected here; values above 1 pass through.
    Engine::Current().Service<AudioSystem>().PlayOneShot(*this, clipName,
                                                         std::max(volumeScale, 0.0f));
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = Engine::Current().FindService<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

void AudioSource::PlayClipAt(const std::string& clipName, const Vec3& position, float volume,
                             float spatialBlend, float pitch, float minDistance,
                             float maxDistance) {
    VoiceParams params;
    params.gain = std::max(volume, 0.0f);
    params.pitch = std::max(pitch, 0.0f);
    // The blend is a switch: 0.49 plays in 2D, 0.5 in 3D.
    params.spatial = spatialBlend >= 0.5f;
    params.position = position;
    params.minDistance = minDistance;
    params.maxDistance = maxDistance;
    Engine::Current().Service<AudioSystem>().PlayAt(clipName, params);
}

void AudioSource::OnActivate() {
    // Runs on every activation, so enabling the source again restarts the clip from its beginning.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDeactivate() {
    // Stop also clears the pause, so a source disabled while paused does not come back paused.
    Stop();
}

void AudioSource::Refresh() const {
    // A source that is not live has no voices worth updating now (the next audio step applies
    // its settings anyway), and it may be a field being loaded on a worker thread.
    if (!IsLive()) return;
    if (AudioSystem* audio = Engine::Current().FindService<AudioSystem>())
        audio->RefreshSource(*this);
}

}  // namespace engine
