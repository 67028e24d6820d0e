/*
 * Forwards one-shot sounds to AudioSource and converts their settings from and to JSON. Both Play
 * forms end in the same call, so the rule for empty clips sits in one place.
 */
#include "kit/weapons/OneShotAudio.h"

#include "platform/engine/audio/AudioSource.h"

namespace kit {

void OneShotAudio::Play(const std::string& clip, const Vec3& position, float volume,
                        float spatialBlend, float pitch, float minDistance, float maxDistance) {
    if (clip.empty()) return;
    AudioSource::PlayClipAt(clip, position, volume, spatialBlend, pitch, minDistance, maxDistance);
}

void OneShotAudio::Play(const OneShotSound& sound, const Vec3& position) {
    Play(sound.clip, position, sound.volume, sound.spatialBlend, sound.pitch, sound.minDistance,
         sound.maxDistance);
}

}  // namespace kit

namespace engine {

namespace {

void ReadOptional(const Json& j, const char* key, float& v, LoadContext& ctx) {
    // A missing key leaves `v` as it was, which is how the defaults survive.
    if (j.contains(key)) FieldCodec<float>::Read(j.at(key), v, ctx);
}

}  // namespace

void FieldCodec<kit::OneShotSound>::Read(const Json& j, kit::OneShotSound& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("clip")) throw FieldError(Expected());
    // Resets to the defaults first, so left-out keys do not keep values from earlier contents.
    // {"clip": "hit_wood", "volume": 0.8} gives volume 0.8, pitch 1 and maxDistance 500.
    v = {};
    FieldCodec<std::string>::Read(j.at("clip"), v.clip, ctx);
    ReadOptional(j, "volume", v.volume, ctx);
    ReadOptional(j, "spatialBlend", v.spatialBlend, ctx);
    ReadOptional(j, "pitch", v.pitch, ctx);
    ReadOptional(j, "minDistance", v.minDistance, ctx);
    ReadOptional(j, "maxDistance", v.maxDistance, ctx);
}

Json FieldCodec<kit::OneShotSound>::Write(const kit::OneShotSound& v) {
    // Each field is written, defaults included, so a sound reads back the same without relying on
    // the defaults.
    return Json{{"clip", v.clip},
                {"volume", ShortestFloat(v.volume)},
                {"spatialBlend", ShortestFloat(v.spatialBlend)},
                {"pitch", ShortestFloat(v.pitch)},
                {"minDistance", ShortestFloat(v.minDistance)},
                {"maxDistance", ShortestFloat(v.maxDistance)}};
}

}  // namespace engine
