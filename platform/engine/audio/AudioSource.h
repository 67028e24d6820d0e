#pragma once
// AudioSource: plays clips from a scene object, in 2D (centred, no attenuation) or in 3D (at the
// object's world position, inverse-distance-clamped between minDistance and maxDistance and
// panned around the listener). Volume, pitch, loop and mute act at once on what is playing;
// the clip, spatial blend and distances are read when it plays and at every audio step.
// A source that is disabled or whose object is deactivated stops, one-shots included.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)

public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    /// Name of the clip Play() plays (a clip of the AudioSystem).
    std::string clip;
    /// 0: 2D; 1: 3D. There is no partial blend: 0.5 and above count as 3D.
    float spatialBlend = 0;
    /// Distance up to which a 3D source plays at full volume, m (at least 0.01).
    float minDistance = 1;
    /// Distance beyond which a 3D source gets no quieter, m.
    float maxDistance = 500;
    /// Plays `clip` each time the source becomes active (when it has a clip).
    bool playOnAwake = true;

    /// Linear volume, 0..1 (clamped).
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback-rate factor, >= 0 (negative values become 0). At 0 the source is held where
    /// it is and still counts as playing; it resumes when the pitch rises again.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    /// A muted source keeps playing, silently.
    bool IsMuted() const { return mute_; }
    void SetMute(bool mute);

    /// Plays `clip` from its start (restarting it if it was playing) and lifts a pause. A source
    /// that is disabled or on an inactive object does not play (a warning says so); an unknown
    /// clip is an error line, once per name.
    void Play();
    /// Stops the clip and the source's one-shots.
    void Stop();
    /// Holds the clip and the source's one-shots where they are; UnPause or Play continues.
    void Pause();
    void UnPause();
    /// Plays `clipName` once over whatever the source is playing, at volume × volumeScale
    /// (volumeScale >= 0, up to 4 is honoured), with the source's pitch, position and spatial
    /// settings. It does not count in IsPlaying().
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    /// True from Play() until the clip ends or is stopped; false while paused; true while held
    /// by pitch 0.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    /// Plays a clip once at a world position with no source object (the sound keeps its
    /// settings; a pitch of 0 plays nothing). Records the play with an empty source path.
    static void PlayClipAt(const std::string& clipName, const Vec3& position, float volume = 1,
                           float spatialBlend = 1, float pitch = 1, float minDistance = 1,
                           float maxDistance = 500);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    /// Pushes changed settings to the voices playing now.
    void Refresh() const;

    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
};

}  // namespace engine
