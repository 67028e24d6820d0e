#pragma once
// The targets' tests: the shared player level (tests/game/support) with the HUD and the four
// panels built by BuildLevelScreens, plus helpers that place a girl and breakable targets.
//
//   TargetsTest: Build(sceneNumber) makes the level (nothing runs yet), the test adds its
//   objects, Start() brings everything to life and runs the first frame.
//
// The girl (MakeGirl): "Girl" with PlayerObject and an Animator playing the code-built
// controller "TestGirl" (an entry state "Idle" and a state per pose trigger), and three limbs
// with box colliders and kinematic-capable bodies: "Torso" (tag "PlayerObject"), its child
// "Head" (tag "PlayerObject", ball joint to the torso) and "ArmL" (tag "BreakAble", ball joint to
// the torso). A target (MakeTarget): a box with renderer, trigger collider, kinematic body, audio
// source ("break_wood") and BreakableDesctruction, with `chunks` pieces as inactive children.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/screens/LevelScreenLayout.h"
#include "platform/engine/core/Log.h"
#include "tests/game/support/PlayerLevel.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

namespace game {

class BreakableDesctruction;
class PlayerObject;

namespace targetstest {

using namespace engine;

/// Fixture scene numbers (tests/game/support/content): 1 "L1" … 7 "L1-7", 8 "Menu".
inline constexpr int kSceneL1 = 1;
inline constexpr int kSceneL1_5 = 5;
inline constexpr int kSceneL1_6 = 6;
inline constexpr int kSceneMenu = 8;

struct Girl {
    SceneObject* root = nullptr;
    PlayerObject* girl = nullptr;
    Animator* animator = nullptr;
    RigidBody* torso = nullptr;
    RigidBody* head = nullptr;
    RigidBody* arm = nullptr;
    SceneObject* fx = nullptr;
};

class TargetsTest : public ::testing::Test {
protected:
    ~TargetsTest() override;

    /// Makes the level in scene `sceneNumber`; `targets` is the level's authored target count,
    /// `arrows` its arrow count.
    void Build(int sceneNumber = kSceneL1, int targets = 1, int arrows = 5);
    /// Brings the level to life and runs its first frame.
    void Start();

    void Frames(int n) { level->Frame(n); }
    /// Runs frames for `seconds` of real time.
    void Real(double seconds) { level->Run(seconds); }
    /// Holds the time scale at `scale` (bullet time towards it, so the player's regulator keeps
    /// it).
    void HoldTimeScale(float scale);

    Girl MakeGirl(const Vec3& position = {0, 1, 5});
    BreakableDesctruction& MakeTarget(const std::string& name, const Vec3& position,
                                      int chunks = 2);
    /// An arrow-tagged trigger body that an ArrowObject rides on, placed at `position`.
    SceneObject& MakeArrowAt(const Vec3& position);

    FPSPlayer& Player() const { return *level->player; }
    bool PanelOpen(const Component* panel) const;

    std::unique_ptr<gametest::PlayerLevel> level;
    LevelScreens screens;
    LogCapture log;
};

}  // namespace targetstest
}  // namespace game
