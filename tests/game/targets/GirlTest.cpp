// The girl: her pose from the scene's name, the hit, and the ragdoll released one real second
// later with the "BreakAble" limbs moved to a new root in place.

#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/targets/PingPongDistance.h"
#include "game/targets/PlayerObject.h"
#include "kit/controls/TouchButton.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/ui/Rotator.h"
#include "tests/game/targets/TargetsLevel.h"

namespace game::targetstest {
namespace {

constexpr double kFrame = gametest::PlayerLevel::kFrame;

// `state` and `speed` are what her animator must show after Start() in the given scene.
struct PoseCase {
    const char* name;
    int scene;
    const char* state;
    float speed;
};

void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

class GirlPoseTest : public TargetsTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(GirlPoseTest, TakesThePoseOfTheScene) {
    const PoseCase& c = GetParam();
    Build(c.scene);
    Girl g = MakeGirl();
    // Set before Start() and different from the 0.5 of the row with a speed, so the test can tell
    // a speed written by the scene's row from one left alone.
    g.animator->SetSpeed(0.8f);  // her authored speed
    // The torso starts out free, so finding it kinematic after Start() is a result of the start
    // and not of how she was built.
    EXPECT_FALSE(g.torso->IsKinematic());
    Start();
    EXPECT_EQ(Player().GirlObject.Get(), g.girl);
    EXPECT_EQ(g.girl->animator.Get(), g.animator);
    EXPECT_EQ(g.animator->CurrentState(), c.state);
    EXPECT_EQ(g.animator->Speed(), c.speed);
    for (RigidBody* body : {g.torso, g.head, g.arm})
        EXPECT_TRUE(body->IsKinematic()) << body->Object().Name();
}

// The rows cover a pose with its own speed, a pose that keeps the authored 0.8, the first level's
// pose, and a scene with no entry, which falls back to "Idle".
INSTANTIATE_TEST_SUITE_P(
    Scenes, GirlPoseTest,
    ::testing::Values(PoseCase{"RowWithSpeed", kSceneL1_5, "JumpingUp", 0.5f},
                      PoseCase{"RowWithoutSpeed", kSceneL1_6, "JumpingUp", 0.8f},
                      PoseCase{"FirstLevel", kSceneL1, "CanCan", 0.8f},
                      PoseCase{"SceneWithoutRow", kSceneMenu, "Idle", 0.8f}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return info.param.name; });

TEST_F(TargetsTest, KillEndsTheLevelAndFreezesThePose) {
    Build();
    Girl g = MakeGirl();
    auto& spinner = g.root->AddComponent<Rotator>();
    spinner.degreesPerSecond = {0, 90, 0};
    auto& mover = g.root->AddComponent<PingPongDistance>();
    mover.MoveDirection = {1, 0, 0};
    Start();
    // Lets the animation and both movers run first, so the freeze is tested on a girl in motion.
    Frames(20);
    const Quat arm = g.arm->GetTransform().LocalRotation();

    g.girl->Kill();
    EXPECT_TRUE(log.Contains("Killed Called"));
    EXPECT_TRUE(Player().isGirlDead);
    EXPECT_TRUE(log.Contains("Update Stats called"));  // CheckStats ran
    // The hit runs the level's outcome check, and its freeze empties the bow.
    EXPECT_EQ(level->bow->ammo, 0);
    EXPECT_FALSE(level->fireButton->isEnabled);  // the game-over panel turned the controls off
    EXPECT_FALSE(g.animator->Enabled());
    EXPECT_FALSE(spinner.Enabled());
    EXPECT_FALSE(mover.Enabled());
    EXPECT_TRUE(g.fx->ActiveSelf());

    const Vec3 at = g.root->GetTransform().Position();
    // Half a second, which is inside the one-second wait before the ragdoll is released. The
    // bodies are still kinematic, so position and rotation can be compared exactly.
    Frames(30);
    EXPECT_EQ(g.root->GetTransform().Position(), at);
    EXPECT_EQ(g.arm->GetTransform().LocalRotation(), arm);
    // Together with the 30 frames this makes 4.5 s since the hit, past the four real seconds of
    // the game-over wait.
    Real(4);
    EXPECT_TRUE(PanelOpen(screens.gameOver));
}

// The parameter is the time scale during the wait.
class RagdollTest : public TargetsTest, public ::testing::WithParamInterface<float> {};

TEST_P(RagdollTest, ReleasesOneRealSecondAfterTheHit) {
    Build();
    Girl g = MakeGirl({0, 2, 5});
    Start();
    HoldTimeScale(GetParam());
    Frames(5);
    g.girl->Kill();

    // Two frames before the release, when the limbs must still be held and the arm still hangs on
    // the torso. The next wait of three frames ends one frame after it.
    Real(1 - 2 * kFrame);
    for (RigidBody* body : {g.torso, g.head, g.arm}) EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(g.arm->GetTransform().Parent(), &g.torso->GetTransform());
    const Vec3 armAt = g.arm->GetTransform().Position();
    const Quat armTurn = g.arm->GetTransform().Rotation();

    Real(3 * kFrame);
    for (RigidBody* body : {g.torso, g.head, g.arm}) EXPECT_FALSE(body->IsKinematic());
    Transform* newRoot = g.arm->GetTransform().Parent();
    ASSERT_NE(newRoot, nullptr);
    EXPECT_EQ(newRoot->Parent(), nullptr);
    EXPECT_NE(newRoot, &g.root->GetTransform());
    // World position and rotation are compared, since the local values may change with the new
    // parent. The absolute dot product is used because a quaternion and its negative are the same
    // rotation.
    EXPECT_NEAR(glm::length(g.arm->GetTransform().Position() - armAt), 0, 1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(g.arm->GetTransform().Rotation(), armTurn)), 1, 1e-4f);
    // Limbs not tagged "BreakAble" stay with her.
    EXPECT_EQ(g.head->GetTransform().Parent(), &g.torso->GetTransform());

    // Let time run: the body falls under physics.
    Player().bulletTimeActive = false;
    // In the 0.01 case the half second below would otherwise be 0.005 s of game time, too short
    // for a visible fall.
    Time::SetScale(1);
    const float torsoY = g.torso->GetTransform().Position().y;
    Real(0.5);
    EXPECT_LT(g.torso->GetTransform().Position().y, torsoY - 0.2f);
}

// At 0.01 a release counted in game time would take 100 real seconds, so this case proves the
// real-time wait.
INSTANTIATE_TEST_SUITE_P(TimeScales, RagdollTest, ::testing::Values(1.0f, 0.01f));

}  // namespace
}  // namespace game::targetstest
