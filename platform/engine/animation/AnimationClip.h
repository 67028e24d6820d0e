#pragma once
// AnimationClip: keyframed local rotations and positions of named descendant transforms, read
// from a JSON clip file of the content's animations folder:
//
//     {
//       "length": 2.0,                                   // s; optional, default: the last key
//       "tracks": [
//         {"path": "Hips/ArmL",                          // from the animated object; "" is itself
//          "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}],
//          "position": [{"time": 0, "value": [0.2, 1.4, 0]}]}
//       ]
//     }
//
// Rotations are Euler degrees in the scene files' convention; positions are metres in the
// parent's space. Between keys rotations are slerped and positions interpolated linearly;
// before the first key and after the last the nearest key holds. A track may carry only one of
// the two channels; the other is left as it is.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Project.h"

namespace engine {

struct RotationKey {
    float time = 0;  ///< s from the clip's start
    Quat value{1, 0, 0, 0};
};

struct PositionKey {
    float time = 0;  ///< s from the clip's start
    Vec3 value{0, 0, 0};
};

struct AnimationTrack {
    /// Path of the animated transform below the animator's object ("Hips/ArmL"); empty for the
    /// animator's own object.
    std::string path;
    std::vector<RotationKey> rotation;  ///< ascending times; may be empty
    std::vector<PositionKey> position;  ///< ascending times; may be empty

    Quat SampleRotation(float time) const;
    Vec3 SamplePosition(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;  ///< s; a looping clip wraps at this time
    std::vector<AnimationTrack> tracks;

    /// Parses a clip document; throws LoadError naming `file`, the JSON path and what was
    /// expected (a missing or empty track list, keys out of order, a value of the wrong shape).
    static AnimationClip FromJson(const Json& doc, const std::string& file, std::string name);
    /// Reads and parses a clip file; throws LoadError.
    static AnimationClip Load(const std::string& file, std::string name);
};

using AnimationClipHandle = std::shared_ptr<const AnimationClip>;

}  // namespace engine
