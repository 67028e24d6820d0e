#pragma once
// The script commands that act through the touch-control rig and the look controller:
//   press BUTTON / release BUTTON / tap BUTTON   a rig button by name ("Fire", "Zoom", "Use",
//                                                "Pause", "Bullet Time"), pressed by a pointer
//                                                at its on-screen centre (each button its own
//                                                pointer, so several can be held at once)
//   look YAW PITCH                               the view's angles in degrees, at once, within
//                                                the look limits (positive yaw right, pitch up)
//   aim TARGET [DRAW]                            the view that makes a shot drawn to DRAW
//                                                (0..1, default 1) hit TARGET's centre
// A button that is off, hidden or covered by the UI takes nothing, exactly as for a player.
// The autoplay bot uses the same code through the functions below.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/core/Math.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

class ScriptRunner;

/// The first pointer id of the rig buttons' pointers (apart from the UI commands' and any
/// `pointer` a script uses): "Fire" 200, "Zoom" 201, "Use" 202, "Pause" 203, "Bullet Time" 204,
/// other names from 210 in order of first use.
constexpr int kScriptRigPointerBase = 200;

/// The rig pointers a script (or the bot) holds down now, shared by its commands.
struct RigPointers {
    struct Held {
        int pointer = 0;
        engine::Vec2 at{0, 0};
    };
    std::map<std::string, Held> held;     ///< by button name
    std::map<std::string, int> extraIds;  ///< ids given to names outside the standard five
    int PointerFor(const std::string& name);
};

/// Presses `name` of the current rig: a pointer goes down at its widget's centre. Returns an
/// error for a name no rig button has; a standard button that is not on the screen now (no
/// active rig, the button inactive) gets no press, as for a player. Pressing a held button
/// again does nothing.
std::string PressRigButton(engine::Engine& engine, RigPointers& pointers, const std::string& name);
/// Lets go the pointer that holds `name` (nothing when none does).
void ReleaseRigButton(engine::Engine& engine, RigPointers& pointers, const std::string& name);

/// The player's look angles, degrees.
struct LookAngles {
    float yaw = 0;
    float pitch = 0;
    float flight = 0;  ///< SolveAim: the arrow's time to the point, s of game time
};

/// Sets the player's view through its look controller, at once and within its limits (while
/// the time scale is 0 nothing turns, as for a player). Error when the level has no look
/// controller.
std::string SetLook(engine::Engine& engine, float yaw, float pitch);

/// Sets the view's angles exactly as a recorded run had them (a replay's direct write). Error
/// when the level has no look controller.
std::string ApplyLook(engine::Engine& engine, float yaw, float pitch);

/// The object a script's TARGET names, as app/ObjectPaths.h resolves it: a path or `Type#i`.
/// Null with `error` set when there is none or the name is ambiguous.
engine::SceneObject* ResolveTarget(engine::Engine& engine, const std::string& name,
                                   std::string& error);

/// Where a shot aimed at an object should arrive: the centre of its colliders' bounds (its
/// own, else its children's), else its position.
engine::Vec3 TargetCentre(const engine::SceneObject& target);

/// The look angles that make the player's bow, drawn to `draw` (0..1), hit `point`: the launch
/// (spawn point, direction, impulse) is the bow's fire sequence's, the flight is simulated step
/// by step as the physics moves the arrow (gravity, the arrow body's mass and drag; steps of the
/// authored physics step at the bullet-time pace a shot at a target flies in), and the lowest arc
/// is chosen. Error when the bow or its arrow is missing, the view is not the player's, the point
/// is out of reach, or the solution lies outside the look limits.
std::string SolveAim(engine::Engine& engine, const engine::Vec3& point, float draw,
                     LookAngles& out);

/// While one lives, SolveAim builds its model of the shot once per draw and reuses it, and
/// answers the same point and draw asked twice in a row with the angles it found, until the look
/// turns (SetLook, ApplyLook): for a caller that solves many aims within one frame while nothing
/// else moves the view, the bow, the arrow or the scenery between them. Results are the same as
/// without it.
class ShotModelReuse {
public:
    ShotModelReuse();
    ~ShotModelReuse();
    ShotModelReuse(const ShotModelReuse&) = delete;
    ShotModelReuse& operator=(const ShotModelReuse&) = delete;
};

/// Adds press, release, tap, look and aim to `runner`; `pointers` is shared by every runner
/// given the same one (a fresh one when null).
void AddRigScriptCommands(ScriptRunner& runner, std::shared_ptr<RigPointers> pointers = nullptr);

}  // namespace app
