#pragma once
// Watched values of a run: paths such as "time.scale", "settings.L1", "FPSPlayer.targets",
// "Weapon#1.ammo", "ArrowsLabel:Label.text", "Player:active", "Mover:position" or
// "ArrowObject#0:rotation", checked before any frame and sampled after a frame's end. OBJECT
// names an object as app/ObjectPaths.h says (a path, or `Type#i`).

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Component;
class Engine;
class SceneObject;
class TypeInfo;
struct FieldInfo;
}  // namespace engine

namespace app {

/// A watched object whose name matches several objects alike: the run stops with this text.
struct WatchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WatchPath {
public:
    /// Parses a path; returns false with `error` naming what is wrong (unknown type or field,
    /// malformed path).
    static bool Parse(const std::string& text, WatchPath& out, std::string& error);

    /// The value now: null when the object or component is gone or a setting is absent; world
    /// positions in metres and rotations in Euler degrees, as scene files write them. Throws
    /// WatchError when the object's name is ambiguous.
    nlohmann::json Sample(engine::Engine& engine) const;
    const std::string& Text() const { return text_; }

private:
    enum class Kind {
        TimeScale,
        TimeGame,
        TimeReal,
        PhysicsStep,
        SceneName,
        SceneNumber,
        Setting,
        Field,
        Active,
        Position,
        Rotation
    };
    engine::SceneObject* WatchedObject(engine::Engine& engine) const;
    std::string text_;
    Kind kind_ = Kind::TimeScale;
    std::string key_;  ///< setting key, or object name/path
    const engine::TypeInfo* type_ = nullptr;
    const engine::FieldInfo* field_ = nullptr;
    int index_ = 0;
    bool onObject_ = false;
};

/// Samples every path into one JSON object, keys in the order given.
nlohmann::ordered_json SampleAll(engine::Engine& engine, const std::vector<WatchPath>& paths);

/// The `index`-th component of `type` (or a class derived from it) in scene order, inactive
/// objects included: what `Type#i` names in watch paths and script commands. Null when there
/// are fewer.
engine::Component* NthComponent(engine::Engine& engine, const engine::TypeInfo& type, int index);

}  // namespace app
