#pragma once
// AnimatorController: the state machine an Animator plays, read from a JSON controller file of
// the content's animations folder:
//
//     {
//       "entry": "Idle",                                 // the state played first
//       "states": [
//         {"name": "Idle", "clip": "Girl_Idle", "loop": true},
//         {"name": "CanCan", "clip": "Girl_CanCan", "loop": true, "speed": 1.2}
//       ],
//       "triggers": [
//         {"name": "CanCan", "state": "CanCan", "fade": 0.25}  // fade: s of cross-fade, optional
//       ]
//     }
//
// Each state's clip is the clip file "<clip>.clip.json" beside the controller. A trigger moves
// the machine to its state from any state, cross-fading over `fade` seconds.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    AnimationClipHandle clip;
    bool loop = true;
    float speed = 1;  ///< multiplies the animator's playback speed
};

struct AnimatorTrigger {
    std::string name;
    int state = 0;       ///< index into the controller's states
    float fade = 0.25f;  ///< cross-fade length, s of animation time
};

struct AnimatorController {
    static constexpr float kDefaultFade = 0.25f;

    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTrigger> triggers;
    int entry = 0;  ///< index of the entry state

    /// The index of a state by name, or -1.
    int FindState(std::string_view stateName) const;
    /// A trigger by name, or null.
    const AnimatorTrigger* FindTrigger(std::string_view triggerName) const;

    /// Parses a controller document whose clips live in `folder`; throws LoadError naming the
    /// controller file (or a clip file) and the JSON path.
    static AnimatorController FromJson(const Json& doc, const std::string& file,
                                       const std::string& folder, std::string name);
};

using AnimatorControllerHandle = std::shared_ptr<const AnimatorController>;

/// Controllers by name. A name not registered in code is read from
/// "<content root>/animations/<name>.controller.json" on first use and kept. Names are never
/// paths: one with a slash, a backslash or "..", or an empty one, names nothing. Safe from any
/// thread (scene files may be read on a loading thread).
class AnimationLibrary {
public:
    /// Registers a controller built in code under `name` (replacing an earlier one).
    static AnimatorControllerHandle Register(const std::string& name,
                                             AnimatorController controller);
    /// The controller called `name`; throws LoadError when its file is missing or bad.
    static AnimatorControllerHandle Controller(const std::string& name);
    /// Reads a controller file directly (clips beside it); throws LoadError. Not cached.
    static AnimatorControllerHandle LoadFile(const std::string& file);
    /// Forgets every controller (tests).
    static void Clear();
};

}  // namespace engine
