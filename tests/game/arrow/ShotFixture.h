#pragma once
// A shooting range for the shot's tests, built in code on the manual clock (60 frames per real
// second): the player rig (body, input reader driven from code, look, main camera with its
// controller and listener, the weapon object with its holder, effects and the bow), the camera
// mover with the action camera and its follow rig, two rig controls, the arrow pool (pool 1
// holds the fixture's Arrow template) and a ground. Helpers place targets and shoot.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class BoxCollider;
class Camera;
class RigidBody;
}  // namespace engine

namespace kit {
class CameraMover;
class FollowCamera;
class InputReader;
class ObjectPool;
class RigControl;
class Weapon;
}  // namespace kit

namespace game {

class ArrowObject;
class FPSPlayer;

namespace shottest {

using namespace engine;

/// Frames per real second of the fixture's clock.
inline constexpr int kFps = 60;
/// The arrow pool's index in the fixture's object pool, and a pool of plain projectiles.
inline constexpr int kArrowPool = 1;
inline constexpr int kShellPool = 2;

/// The range itself (also used by the shot's benchmark).
class ShotRange {
public:
    ShotRange();
    virtual ~ShotRange();
    ShotRange(const ShotRange&) = delete;
    ShotRange& operator=(const ShotRange&) = delete;

    /// Runs the first frame (every set-up step) and settles the player on the ground.
    void StartLevel();
    void Frames(int count) { engine->RunFrames(count); }
    /// Frames until `seconds` more of real time have passed.
    void RealSeconds(double seconds);

    /// Points the view at `point` (world, m) at once.
    void AimAt(const Vec3& point);
    /// Runs the bow's fire sequence now with draw strength `hold` (0..1), as the bow's release
    /// does; returns the arrow launched (null when none was).
    ArrowObject* Shoot(float hold = 1);
    /// Starts the level, launches an arrow with `velFactor` into the sky and holds it still at
    /// `position` facing +Z (no gravity, no time-out), so the next frame's rays are exact.
    ArrowObject& HeldArrow(float velFactor, const Vec3& position = {0, 20, 0});
    /// Holds the fire button for `frames` frames and releases it (the bow's own rules).
    void DrawAndRelease(int frames);

    /// A static box (no body) of `size` at `position`, tagged and on `layer`.
    SceneObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                           const std::string& tag = "Untagged", int layer = 0,
                           bool trigger = false);
    /// A dynamic box with a rigid body of `mass` kg, without gravity (it hangs until pushed).
    SceneObject& BodyBox(const std::string& name, const Vec3& position, const Vec3& size,
                         float mass = 1);

    /// The arrows of the arrow pool.
    std::vector<ArrowObject*> Arrows() const;
    /// Whether the action camera is on.
    bool ActionCamOn() const;

    std::unique_ptr<Engine> engine;
    LogCapture log;
    FPSPlayer* player = nullptr;
    kit::Weapon* bow = nullptr;
    kit::InputReader* input = nullptr;
    kit::CameraMover* mover = nullptr;
    kit::FollowCamera* followRig = nullptr;
    kit::ObjectPool* pool = nullptr;
    kit::RigControl* fireControl = nullptr;
    kit::RigControl* zoomControl = nullptr;
    SceneObject* playerObject = nullptr;
    SceneObject* cameraRig = nullptr;
    SceneObject* mainCamera = nullptr;
    SceneObject* actionCam = nullptr;
    SceneObject* weaponView = nullptr;
};

}  // namespace shottest
}  // namespace game

#include <gtest/gtest.h>

namespace game::shottest {

/// The range as a test fixture.
class ShotTest : public ::testing::Test, public ShotRange {};

}  // namespace game::shottest
