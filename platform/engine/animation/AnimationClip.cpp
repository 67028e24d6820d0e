/*
 * Builds animation clips from JSON and samples their rotation and position tracks at a given time.
 * FromJson checks the whole document and throws a LoadError naming the file and the place of the
 * first problem, so no partly read clip is returned. The sampling code relies on what loading
 * guarantees: a channel that is present has at least one key, and its times strictly ascend.
 * Anyone filling tracks by other means must keep to the same rules.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/core/FieldCodec.h"

namespace engine {
namespace {

/// The index of the last key at or before `time` (keys ascending, at least one).
template <typename Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key later than `time` and steps back one. With keys at 0, 1 and 2, a time of
    // 1 finds index 2 and returns 1; a time before the first key returns 0, avoiding a step below
    // the start.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

// Keys at 1 s and 3 s with a time of 1.5 s give 0.25. Clamping makes a time before the first key
// give 0, so the first value holds; a span of zero gives 1 instead of dividing by zero.
template <typename Key>
float Fraction(const Key& a, const Key& b, float time) {
    const float span = b.time - a.time;
    return span > 0 ? Clamp01((time - a.time) / span) : 1.0f;
}

// All three components must convert to float, or the error names the place `at` and the kind of
// value in `what`.
Vec3 ReadVec3(const Json& j, const std::string& file, const std::string& at, const char* what) {
    Vec3 v;
    if (!j.is_array() || j.size() != 3 || !JsonToFloat(j[0], v.x) || !JsonToFloat(j[1], v.y) ||
        !JsonToFloat(j[2], v.z)) {
        throw LoadError(file, at,
                        fmt::format("expected {} as an array of 3 numbers within ±3.4e38", what));
    }
    return v;
}

/// Reads a channel's keys: [{"time": T, "value": [x, y, z]}, ...], times ascending and >= 0.
template <typename Key, typename Convert>
std::vector<Key> ReadKeys(const Json& j, const std::string& file, const std::string& at,
                          const char* what, Convert convert) {
    // An empty channel is refused because sampling reads a key without checking that there is one.
    if (!j.is_array() || j.empty()) throw LoadError(file, at, "expected a non-empty array of keys");
    std::vector<Key> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // Extends the path with the key's index, so an error points at a place such as
        // "/tracks/0/rotation/2".
        const std::string kat = fmt::format("{}/{}", at, i);
        const Json& k = j[i];
        if (!k.is_object() || !k.contains("time") || !k.contains("value")) {
            throw LoadError(file, kat, "expected a key {\"time\": SECONDS, \"value\": [x, y, z]}");
        }
        // Unknown names are refused, so a misspelled key is reported and not silently dropped.
        for (auto& [key, _] : k.items()) {
            if (key != "time" && key != "value")
                throw LoadError(file, kat + "/" + key, "unknown key \"" + key + "\"");
        }
        float t = 0;
        if (!JsonToFloat(k["time"], t) || t < 0) {
            throw LoadError(file, kat + "/time", "expected a time in seconds, 0 to 3.4e38");
        }
        // Equal times are refused too: 0, 0.5, 0.5 fails at the third key. Neighbouring keys
        // therefore have a positive span to interpolate over.
        if (!keys.empty() && t <= keys.back().time) {
            throw LoadError(file, kat + "/time",
                            fmt::format("expected times in ascending order; {} follows {}", t,
                                        keys.back().time));
        }
        // Conversion happens once here, so rotations are stored as quaternions and sampling does
        // no Euler work.
        keys.push_back({t, convert(ReadVec3(k["value"], file, kat + "/value", what))});
    }
    return keys;
}

}  // namespace

// The track must have rotation keys; one with only positions is valid, so callers have to check
// first. From the last key on, the last value holds; otherwise it blends the two keys around
// `time`.
Quat AnimationTrack::SampleRotation(float time) const {
    const size_t i = KeyBefore(rotation, time);
    if (i + 1 >= rotation.size()) return rotation[i].value;
    return Slerp(rotation[i].value, rotation[i + 1].value,
                 Fraction(rotation[i], rotation[i + 1], time));
}

// Works like SampleRotation with a straight-line blend, and likewise needs at least one position
// key. With keys at 0 s and 1 s, a time of 2 s returns the second value unchanged.
Vec3 AnimationTrack::SamplePosition(float time) const {
    const size_t i = KeyBefore(position, time);
    if (i + 1 >= position.size()) return position[i].value;
    return Lerp(position[i].value, position[i + 1].value,
                Fraction(position[i], position[i + 1], time));
}

// Reads the tracks first and "length" last, because the last key time serves as the length when
// none is given.
AnimationClip AnimationClip::FromJson(const Json& doc, const std::string& file, std::string name) {
    if (!doc.is_object()) throw LoadError(file, "", "expected a clip object with \"tracks\"");
    for (auto& [key, _] : doc.items()) {
        if (key != "tracks" && key != "length") {
            throw LoadError(file, "/" + key,
                            "unknown key \"" + key + "\"; expected \"tracks\" or \"length\"");
        }
    }
    AnimationClip clip;
    clip.name = std::move(name);
    const Json* tracks = doc.contains("tracks") ? &doc["tracks"] : nullptr;
    // A missing, mistyped or empty "tracks" ends in the same error, so a loaded clip has at least
    // one track.
    if (!tracks || !tracks->is_array() || tracks->empty()) {
        throw LoadError(file, "/tracks", "expected a non-empty array of tracks");
    }
    float lastKey = 0;
    for (size_t i = 0; i < tracks->size(); ++i) {
        const std::string at = fmt::format("/tracks/{}", i);
        const Json& tj = (*tracks)[i];
        if (!tj.is_object() || !tj.contains("path") || !tj["path"].is_string()) {
            throw LoadError(
                file, at,
                "expected a track {\"path\": PATH, \"rotation\": KEYS, \"position\": KEYS}");
        }
        AnimationTrack track;
        track.path = tj["path"].get<std::string>();
        for (auto& [key, value] : tj.items()) {
            if (key == "path") continue;
            if (key == "rotation") {
                track.rotation =
                    ReadKeys<RotationKey>(value, file, at + "/rotation", "Euler degrees",
                                          [](const Vec3& e) { return EulerToQuat(e); });
            } else if (key == "position") {
                track.position = ReadKeys<PositionKey>(value, file, at + "/position", "a position",
                                                       [](const Vec3& p) { return p; });
            } else {
                throw LoadError(
                    file, at + "/" + key,
                    "unknown key \"" + key + "\"; expected \"rotation\" or \"position\"");
            }
        }
        // Either channel may be left out, but a track with neither would animate nothing.
        if (track.rotation.empty() && track.position.empty()) {
            throw LoadError(file, at, "expected \"rotation\" or \"position\" keys");
        }
        // Times ascend within a channel, so its last key is its latest; the maximum runs over both
        // channels of all tracks.
        if (!track.rotation.empty()) lastKey = std::max(lastKey, track.rotation.back().time);
        if (!track.position.empty()) lastKey = std::max(lastKey, track.position.back().time);
        clip.tracks.push_back(std::move(track));
    }
    clip.length = lastKey;
    // An authored length replaces the derived one and isn't compared with the keys. With keys
    // ending at 1.5 s and a length of 2, sampling between them holds the last values.
    if (doc.contains("length")) {
        const Json& l = doc["length"];
        if (!JsonToFloat(l, clip.length) || clip.length < 0)
            throw LoadError(file, "/length", "expected a length in seconds, 0 to 3.4e38");
    }
    return clip;
}

// The file path is passed on as well, so that errors in the content name the file they came from.
AnimationClip AnimationClip::Load(const std::string& file, std::string name) {
    return FromJson(ReadJsonFile(file), file, std::move(name));
}

}  // namespace engine
