#pragma once
// OneShotAudio: the kit's positional one-shot player. It plays a clip once at a world position
// with its own volume, spatial blend, pitch and distances, with no source object (the arrow's
// shot sound, impact sounds). Sounds run on real time; a pitch of 0 plays nothing.

#include <string>

#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/core/Math.h"

namespace kit {

using namespace engine;

/// A one-shot as authored on kit components: {"clip": "hit_wood", "volume": 0.8, ...}; every key
/// but "clip" may be left out.
struct OneShotSound {
    std::string clip;         ///< clip name; empty plays nothing
    float volume = 1;         ///< linear, 0..1
    float spatialBlend = 1;   ///< 0: 2D (unattenuated, centred); 1: at the position
    float pitch = 1;          ///< playback-rate factor
    float minDistance = 1;    ///< full volume up to this distance, m
    float maxDistance = 500;  ///< no quieter beyond this distance, m
};

class OneShotAudio {
public:
    /// Plays `clip` once at `position` (world, m). Runs on the main thread during a frame; an
    /// empty clip name plays nothing and is not an error (missing clips are tolerated), an
    /// unknown one is the audio system's error line.
    static void Play(const std::string& clip, const Vec3& position, float volume,
                     float spatialBlend, float pitch, float minDistance, float maxDistance);
    /// Plays `sound` once at `position`.
    static void Play(const OneShotSound& sound, const Vec3& position);
};

}  // namespace kit

template <>
struct engine::FieldCodec<kit::OneShotSound> {
    static const char* Expected() {
        return "an object with \"clip\" and any of volume, spatialBlend, pitch, minDistance, "
               "maxDistance";
    }
    static void Read(const Json& j, kit::OneShotSound& v, LoadContext& ctx);
    static Json Write(const kit::OneShotSound& v);
};
