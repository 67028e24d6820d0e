// One shot end to end: the fire sequence's action-camera delay and trail, bullet time frame by
// frame against the table of bulletTimeSpeed values, the view's return after a hit, the bow's
// fire rate against a fast double release, and fast arrows against a thin trigger volume.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/actioncam/ActionCamDisabler.h"
#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "game/targets/BreakableDesctruction.h"
#include "kit/controls/InputReader.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/TrailRenderer.h"
#include "tests/game/arrow/ShotFixture.h"

namespace game::shottest {
namespace {

// Targets and aim points share this height, so each aim point is the centre of its box.
constexpr float kEye = 1.65f;

using ShotCycleTest = ShotTest;

// The parameter is the time scale.
class DelayTest : public ShotTest, public ::testing::WithParamInterface<float> {};

TEST_P(DelayTest, ActionCameraAfterThreeTwentiethsOfARealSecondTrailAfterSeventeenHundredths) {
    StaticBox("Backstop", {0, kEye, 100}, {6, 6, 1}, "Wood");
    StartLevel();
    // The time scale stands where the test puts it.
    player->allowBulletTime = false;
    Time::SetScale(GetParam());
    AimAt({0, kEye, 100});
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    // At 60 frames a second, 0.15 s falls exactly on frame 9, hence the small allowance for
    // rounding in the camera check. 0.17 s lies between frames 10 and 11, so the trail first shows
    // on frame 11, two frames after the camera.
    for (int frame = 1; frame <= 12; ++frame) {
        Frames(1);
        const double since = frame / static_cast<double>(kFps);
        EXPECT_EQ(ActionCamOn(), since >= 0.15 - 1e-9) << "frame " << frame;
        EXPECT_EQ(arrow->arrowTrail->Enabled(), since >= 0.17) << "frame " << frame;
    }
}

// At a scale of 0.2 a delay counted in game time would last five times as long and miss the twelve
// frames.
INSTANTIATE_TEST_SUITE_P(Scales, DelayTest, ::testing::Values(1.0f, 0.2f));

TEST_F(ShotCycleTest, BulletTimeFollowsTheTableOverAShotAtATarget) {
    StaticBox("Target", {0, kEye, 20}, {3, 3, 1}, "BreakAble");
    StartLevel();
    AimAt({0, kEye, 20});
    ASSERT_FLOAT_EQ(player->bulletTimeSpeed, 0.35f) << "a new player controller";
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    ASSERT_FLOAT_EQ(player->bulletTimeSpeed, 0.2f) << "the launch ray meets the target";
    ASSERT_TRUE(player->bulletTimeActive);

    // One frame's record: speed is the target that the regulator steers to, scale the time scale
    // it has reached. The checks run after the flight, because they depend on the frames of the
    // look-ahead and the hit, which are known only then.
    struct Sample {
        float speed, scale;
        bool active, hit, camOn;
        double real;
    };
    std::vector<Sample> s;
    // The state right after the release, before any frame has run, so s[n] is the state after
    // frame n.
    s.push_back({player->bulletTimeSpeed, Time::Scale(), true, false, false, Time::Real()});
    // Sampling goes on while the arrow flies or the action camera is on; the break ends it once
    // the scale is back at 1 as well. The bound of 20 seconds stops a shot that never lands.
    for (int i = 0; i < 20 * kFps && (s.back().camOn || !arrow->hit || s.size() < 20); ++i) {
        Frames(1);
        s.push_back({player->bulletTimeSpeed, Time::Scale(), player->bulletTimeActive, arrow->hit,
                     ActionCamOn(), Time::Real()});
        if (arrow->hit && Time::Scale() == 1 && !ActionCamOn()) break;
    }
    const auto hitAt = std::find_if(s.begin(), s.end(), [](const Sample& x) { return x.hit; });
    ASSERT_NE(hitAt, s.end()) << "the arrow reaches the target";
    const auto aheadAt =
        std::find_if(s.begin(), s.end(), [](const Sample& x) { return x.speed == 0.01f; });
    ASSERT_NE(aheadAt, s.end()) << "the target came within the look-ahead";
    // The look-ahead may meet the target in the same frame as the hit, but not later.
    ASSERT_LE(aheadAt, hitAt);

    for (auto it = s.begin() + 1; it != s.end(); ++it) {
        const Sample& prev = *(it - 1);
        const Sample& now = *it;
        const size_t frame = static_cast<size_t>(it - s.begin());
        // The table: 0.2 until the look-ahead meets the target, then 0.01 until the next launch.
        EXPECT_FLOAT_EQ(now.speed, it < aheadAt ? 0.2f : 0.01f) << "frame " << frame;
        // In the frame of the hit the flag is already off, so the comparison is strict.
        EXPECT_EQ(now.active, it < hitAt) << "frame " << frame;
        // The frame of the hit belongs to neither branch, since the scale turns from falling to
        // rising there.
        if (it < hitAt) {
            // Falling towards the target speed the regulator saw, never past it.
            EXPECT_LE(now.scale, prev.scale + 1e-6f) << "frame " << frame;
            // In the frame where the speed drops from 0.2 to 0.01 the regulator may have seen
            // either value, so the lower one is the floor. While the speed stays at 0.2, the floor
            // is 0.2.
            EXPECT_GE(now.scale, std::min(now.speed, prev.speed) - 1e-6f) << "frame " << frame;
        } else if (it > hitAt) {
            EXPECT_GE(now.scale, prev.scale - 1e-6f) << "rising after the hit, frame " << frame;
        }
    }
    // The view stays on the stuck arrow for one real second after the hit, then comes back.
    const auto leftAt = std::find_if(hitAt, s.end(), [](const Sample& x) { return !x.camOn; });
    ASSERT_NE(leftAt, s.end());
    // Measured on the real clock, because game time is still speeding up during this second.
    EXPECT_NEAR(leftAt->real - hitAt->real, 1.0, 1e-6);
    EXPECT_EQ(log.CountOf("Update Stats called"), 1);
    EXPECT_FLOAT_EQ(s.back().scale, 1);
}

TEST_F(ShotCycleTest, ArrowSticksIntoABreakableTargetWhichBreaksAndDropsIt) {
    SceneObject& pot = engine->CreateObject("Pot");
    pot.SetTag("BreakAble");
    pot.GetTransform().SetPosition({0, kEye, 15});
    pot.AddComponent<MeshRenderer>();
    pot.AddComponent<AudioSource>();
    pot.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto& body = pot.AddComponent<RigidBody>();
    // Kinematic and without gravity, the pot stays at the aim point until the arrow arrives.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& target = pot.AddComponent<BreakableDesctruction>();
    target.AutoDestroy = false;
    target.DestroyAftertime = false;
    StartLevel();
    AimAt({0, kEye, 15});
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    ASSERT_FLOAT_EQ(player->bulletTimeSpeed, 0.2f);

    // Stops at the very frame in which the target breaks, since the checks below describe that
    // moment.
    for (int i = 0; i < 10 * kFps && !target.Broken(); ++i) Frames(1);
    ASSERT_TRUE(target.Broken()) << "the stuck arrow's trigger still carries the tag \"Arrow\"";
    EXPECT_TRUE(arrow->hit) << "it stuck before its trigger reached the target";
    EXPECT_EQ(player->targets, 4);
    EXPECT_FLOAT_EQ(player->bulletTimeSpeed, 0.01f) << "the target's bullet-time hold";
    // The arrow needs one more frame to notice that the collider holding it is off.
    Frames(1);
    EXPECT_TRUE(arrow->falling) << "its target's collider is off";
    EXPECT_FALSE(arrow->myRigidbody->IsKinematic());
    RealSeconds(1.05);
    // 0.3 is neither the 0.35 of a new controller nor the 0.2 set at launch, so the end of the
    // hold sets a value of its own.
    EXPECT_FLOAT_EQ(player->bulletTimeSpeed, 0.3f) << "the hold ends a real second later";
    EXPECT_FALSE(ActionCamOn());
}

TEST_F(ShotCycleTest, FastDoubleReleaseShootsOnceAndKeepsTheActionCamera) {
    StaticBox("Backstop", {0, kEye, 100}, {6, 6, 1}, "Wood");
    // Zero asks for no pause between shots, so the refusal of the second release cannot rest on a
    // long fire rate.
    bow->fireRate = 0;
    StartLevel();
    AimAt({0, kEye, 100});
    DrawAndRelease(3);
    ASSERT_EQ(bow->ammo, 24);
    // Released again within the action-camera delay.
    DrawAndRelease(3);
    EXPECT_EQ(bow->ammo, 24);
    // Outlasts the camera delay of the first shot. A second enable would show in the count and
    // might toggle the view off again.
    RealSeconds(0.3);
    EXPECT_TRUE(ActionCamOn());
    EXPECT_EQ(log.CountOf("Enable Cinema Cam Called at Player"), 1);
}

TEST_F(ShotCycleTest, SixtyMetresPerSecondNeverSkipsAThinTriggerVolume) {
    SceneObject& plate = StaticBox("Plate", {0, kEye, 10}, {8, 8, 0.01f}, "Untagged", 0, true);
    plate.AddComponent<ActionCamDisabler>();
    StaticBox("Backstop", {0, kEye, 140}, {40, 40, 1}, "Wood");
    // The two forces add up to the launch speed checked below: 10 + 50 = 60. At 60 frames a second
    // that is a step of one metre, a hundred times the thickness of the plate.
    bow->projectileForce = 50;
    bow->minimumProjForce = 10;
    bow->ammo = 100;
    StartLevel();
    // Full speed all the way: no slow motion shortening the steps.
    player->allowBulletTime = false;
    AimAt({0, kEye, 140});
    for (int shot = 0; shot < 40; ++shot) {
        // Over the 40 shots the plate moves from 8 m to about 9.45 m, more than one such step, so
        // it meets the arrow's steps at many different points.
        plate.GetTransform().SetPosition({0, kEye, 8 + 0.0371f * static_cast<float>(shot)});
        log.Clear();
        ArrowObject* arrow = Shoot(1);
        ASSERT_NE(arrow, nullptr);
        ASSERT_NEAR(glm::length(arrow->myRigidbody->Velocity()), 60, 1e-3);
        Frames(20);
        // Exactly one line: the volume is neither skipped nor reported twice. The log is cleared
        // for each shot to keep the count separate.
        EXPECT_EQ(log.CountOf("ActionCamDisabler with tag Arrow"), 1) << "shot " << shot;
        // The arrow reached the volume before the action camera came on: give the view back.
        player->DisableCinemaCamPlayer();
        // The next shot starts from whatever state this one leaves behind.
        player->bulletTimeActive = false;
    }
}

}  // namespace
}  // namespace game::shottest
