#pragma once
// How scripts and watches name an object. A path of names without a leading '/' names every
// object whose path ends with those names ("PausePanel/ResumeButton" finds
// "LevelScreens/PausePanel/ResumeButton"; a single name finds the objects of that name); with a
// leading '/' it starts at a root object. `Type#i` names the object of the i-th component of a
// registered type in scene order. An object showing in the scene (active in its hierarchy) is
// preferred to a hidden one; a name is ambiguous only when several objects of the same
// preference match, and then none is chosen and the error names them.

#include <string>
#include <string_view>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

struct ObjectLookup {
    engine::SceneObject* object = nullptr;  ///< the one match; null when none or ambiguous
    bool ambiguous = false;                 ///< several matches tie
    std::string error;                      ///< why `object` is null: no match, or the candidates
};

/// Why `path` cannot name an object (an empty name between slashes), or empty when it can.
std::string ObjectPathError(std::string_view path);

/// Resolves a path among the persistent objects and the active scene's; objects being
/// destroyed this frame are gone already.
ObjectLookup FindObjectByPath(const engine::Engine& engine, std::string_view path);

/// Resolves `Type#i` when the part before '#' is a registered type and the rest a number,
/// else a path as FindObjectByPath does.
ObjectLookup ResolveObject(engine::Engine& engine, std::string_view name);

}  // namespace app
