// The arrow's launch and flight: the launch ray's three outcomes, the recorded flight scale, the
// look-ahead and hit rays, the flight time-out and the return to the pool.

#include <gtest/gtest.h>

#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/RigControl.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/TrailRenderer.h"
#include "tests/game/arrow/ShotFixture.h"

namespace game::shottest {
namespace {

/// Eye height of the fixture's view, m.
constexpr float kEye = 1.65f;

struct LaunchCase {
    const char* name;
    const char* tag;  ///< empty: nothing in front (the view looks into the sky)
    bool trigger;
    float speed;
    const char* line;
};

class LaunchRayTest : public ShotTest, public ::testing::WithParamInterface<LaunchCase> {};

// The box must stand and the view must be turned before Shoot, because the ray's outcome is read
// right after the launch with no frame in between. The TargetTrigger row expects the same 0.2 as
// the solid target, so the launch ray has to count triggers, unlike the per-frame hit ray tested
// below.
TEST_P(LaunchRayTest, SetsTheBulletTimeSpeedFromWhatLiesAhead) {
    const LaunchCase& c = GetParam();
    StartLevel();
    if (*c.tag) {
        StaticBox("Ahead", {0, kEye, 60}, {2, 2, 1}, c.tag, 0, c.trigger);
        AimAt({0, kEye, 60});
    } else {
        // From the eye at 1.65 m this looks up by about 58.6° (98.35 m of height over 60 m ahead),
        // so the ray should meet nothing.
        AimAt({0, 100, 60});
    }
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(player->bulletTimeSpeed, c.speed);
    EXPECT_TRUE(log.Contains(c.line));
    // Five real seconds of flight are granted when something lies ahead and none otherwise, which
    // makes a shot into the sky time out on its first frame.
    EXPECT_EQ(arrow->bulletActiveTime, *c.tag ? 5 : 0);
    EXPECT_FLOAT_EQ(arrow->arrowTrail->startWidth, *c.tag ? 0.01f : 0.02f);
    EXPECT_EQ(arrow->Object().Tag(), "Arrow");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LaunchRayTest,
    ::testing::Values(
        LaunchCase{"Target", "BreakAble", false, 0.2f, "Start Hit Ray Hit BreakAble"},
        LaunchCase{"TargetTrigger", "BreakAble", true, 0.2f, "Start Hit Ray Hit BreakAble"},
        LaunchCase{"Girl", "PlayerObject", false, 0.2f, "Start Hit Ray Hit PlayerObject"},
        LaunchCase{"Other", "Wood", false, 0.21f, "Start Hit Ray Hit Wood"},
        LaunchCase{"Nothing", "", false, 0.5f, "Start Hit Ray Hit Did Not Hit anything"}),
    [](const auto& info) { return std::string(info.param.name); });

using ShotLaunchTest = ShotTest;

// Shoot returns null here although a projectile flies: it reports CurrentArrowRef, which stays
// empty for a projectile with no ArrowObject. The projectile itself is therefore reached through
// the bow.
TEST_F(ShotLaunchTest, APooledProjectileWithoutArrowFliesPlainly) {
    StartLevel();
    StaticBox("Far", {0, kEye, 60}, {2, 2, 1}, "Wood");
    AimAt({0, kEye, 60});
    bow->projectilePoolIndex = kShellPool;
    EXPECT_EQ(Shoot(1), nullptr);
    ASSERT_TRUE(bow->projectile);
    EXPECT_GT(glm::length(bow->projectile->GetComponent<RigidBody>()->Velocity()), 1);
    EXPECT_TRUE(player->bulletTimeActive) << "bullet time runs until something else ends it";
    EXPECT_FLOAT_EQ(player->bulletTimeSpeed, 0.35f);
    EXPECT_FALSE(log.Contains("Current Arrow Ref is set in WeaponBehaviour"));
    RealSeconds(0.5);
    EXPECT_FALSE(ActionCamOn());
}

TEST_F(ShotLaunchTest, ApproachFovWidensTheViewUntilItPassesEighty) {
    StartLevel();
    StaticBox("Far", {0, kEye, 100}, {2, 2, 1}, "Wood");
    AimAt({0, kEye, 100});
    ArrowObject& arrow = *Shoot(1);
    // On the action camera, whose view nothing else widens or narrows.
    RealSeconds(0.2);
    ASSERT_TRUE(ActionCamOn());
    Camera& cam = *actionCam->GetComponent<Camera>();
    cam.fieldOfView = 60;
    arrow.StartSequence(arrow.ApproachFOV(30));
    EXPECT_NEAR(cam.fieldOfView, 60 + 30.0f / kFps, 1e-3) << "the first step runs at once";
    RealSeconds(0.5);
    // Each frame adds 30 / 60 = 0.5 degrees. Half a second is 30 frames, which with the immediate
    // step makes 31 steps: 60 + 31 × 0.5 = 75.5.
    EXPECT_NEAR(cam.fieldOfView, 60 + 30 * (0.5f * kFps + 1) / kFps, 1e-3);
    RealSeconds(1);
    EXPECT_GT(cam.fieldOfView, 80);
    // Forty steps reach exactly 80, which does not yet end the sequence; the next one gives 80.5
    // and is the last. Without the stop, the 91 steps due by now would give 105.5.
    EXPECT_LT(cam.fieldOfView, 80 + 30.0f / kFps + 1e-3) << "it stops at the first frame past 80";
}

TEST_F(ShotLaunchTest, FireSequenceHandsTheArrowToTheActionCamera) {
    StartLevel();
    StaticBox("Far", {0, kEye, 60}, {2, 2, 1}, "Wood");
    AimAt({0, kEye, 60});
    ArrowObject* arrow = Shoot(0.5f);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(player->bulletTimeActive);
    EXPECT_TRUE(log.Contains("Bullet Time Activated at fire one shot"));
    EXPECT_TRUE(log.Contains("Initialized Projectile called"));
    EXPECT_TRUE(log.Contains("Current Arrow Ref is set in WeaponBehaviour"));
    EXPECT_EQ(bow->ammo, 24);
    EXPECT_EQ(followRig->Target(), &arrow->GetTransform());
    EXPECT_FALSE(arrow->arrowTrail->Enabled());
    EXPECT_FLOAT_EQ(arrow->velFactor, 0.5f);
    EXPECT_FLOAT_EQ(arrow->damageAddAmt, 10);
    EXPECT_EQ(arrow->objectPoolIndex, kArrowPool);
    // Impulse 40 × 0.5 + 10 on the template's 1 kg.
    EXPECT_NEAR(glm::length(arrow->myRigidbody->Velocity()), 30, 1e-3);

    // A second shot while bullet time is on does not announce it again.
    Frames(60);
    // The bow hides with the player's view; give the view back while bullet time runs on.
    player->DisableCinemaCamPlayer();
    // Were bullet time already over, the second shot would rightly announce it again and the last
    // check would fail for the wrong cause.
    ASSERT_TRUE(player->bulletTimeActive);
    // The first shot's announcement is still in the capture and would be found again.
    log.Clear();
    ASSERT_NE(Shoot(1), nullptr);
    EXPECT_FALSE(log.Contains("Bullet Time Activated at fire one shot"));
}

// Launches one arrow ten times in all. A launch that multiplied the current scale would grow the
// arrow each time, and the comparison with the first launch would fail.
TEST_F(ShotLaunchTest, EveryLaunchOfAnArrowHasTheSameScale) {
    StartLevel();
    AimAt({0, kEye, 60});
    ArrowObject* first = Shoot(1);
    ASSERT_NE(first, nullptr);
    const Vec3 once = first->GetTransform().LocalScale();
    EXPECT_EQ(once, Vec3(8, 8, 1));
    for (int i = 0; i < 9; ++i) {
        Frames(20);
        pool->Return(kArrowPool, first->Object());
        ASSERT_EQ(Shoot(1), first) << "the pool hands out its first free arrow";
    }
    EXPECT_EQ(first->GetTransform().LocalScale(), once);
    // These include arrows that were never launched, so the flight scale has to be recorded before
    // a first flight.
    for (ArrowObject* other : Arrows()) EXPECT_EQ(other->FlightScale(), once);
}

// --- Look-ahead and hit rays, on an arrow held still in front of a box ---

using RayTest = ShotTest;

struct HitRayCase {
    float velFactor;
    float distance;  ///< from the arrow to the box's face, m
    bool hits;
};

class HitRayLengthTest : public RayTest, public ::testing::WithParamInterface<HitRayCase> {};

// The arrow hangs still at z = 0 and the box is 1 m deep, so a face at 0.38 needs a centre at
// 0.88. The rows bracket the ray's reach from both sides: between 0.38 and 0.42 m at strength 0,
// between 1.58 and 1.62 m at full strength.
TEST_P(HitRayLengthTest, ReachesHitCheckDistScaledByTheShotsStrength) {
    const HitRayCase& c = GetParam();
    ArrowObject& arrow = HeldArrow(c.velFactor);
    StaticBox("Wall", {0, 20, c.distance + 0.5f}, {4, 4, 1}, "Wood");
    Frames(1);
    EXPECT_EQ(arrow.hit, c.hits);
    EXPECT_EQ(log.Contains("Tickeeeedddddddddddddddddd with Wood"), c.hits);
}

INSTANTIATE_TEST_SUITE_P(Lengths, HitRayLengthTest,
                         ::testing::Values(HitRayCase{0, 0.38f, true}, HitRayCase{0, 0.42f, false},
                                           HitRayCase{1, 1.58f, true},
                                           HitRayCase{1, 1.62f, false}));

struct AheadCase {
    const char* tag;
    bool trigger;
    float distance;
    float speed;  ///< bulletTimeSpeed after one frame (0.35 unchanged)
};

class LookAheadTest : public RayTest, public ::testing::WithParamInterface<AheadCase> {};

// Strength 0 keeps the hit ray shorter than 0.42 m, so solid boxes at 1 m and beyond concern the
// look-ahead ray alone. The 1.65 and 1.75 rows bracket that ray's reach, and the Wood row shows
// that being close is not enough to slow time.
TEST_P(LookAheadTest, SlowsTimeNearATargetOrTheGirl) {
    const AheadCase& c = GetParam();
    ArrowObject& arrow = HeldArrow(0);
    StaticBox("Ahead", {0, 20, c.distance + 0.5f}, {4, 4, 1}, c.tag, 0, c.trigger);
    Frames(1);
    EXPECT_FLOAT_EQ(player->bulletTimeSpeed, c.speed);
    // Beyond the hit ray, or a trigger: the hit ray meets nothing.
    EXPECT_FALSE(arrow.hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookAheadTest,
                         ::testing::Values(AheadCase{"BreakAble", false, 1.65f, 0.01f},
                                           AheadCase{"PlayerObject", false, 1.65f, 0.01f},
                                           AheadCase{"BreakAble", true, 0.2f, 0.01f},
                                           AheadCase{"BreakAble", false, 1.75f, 0.35f},
                                           AheadCase{"Wood", false, 1.0f, 0.35f}));

TEST_F(RayTest, HitRayIgnoresTriggersAndTheArrowFliesThrough) {
    ArrowObject& arrow = HeldArrow(1);
    // Centred at 0.8 m and 1 m deep, the volume starts at 0.3 m, well within the roughly 1.6 m hit
    // ray of a full-strength shot, so distance cannot be why it is not hit.
    StaticBox("Volume", {0, 20, 0.8f}, {4, 4, 1}, "Wood", 0, true);
    Frames(3);
    EXPECT_FALSE(arrow.hit);
    EXPECT_FALSE(arrow.arrowRayHit.collider);
}

TEST_F(RayTest, LookAheadRepeatsOnEveryFrameTheTargetStaysClose) {
    HeldArrow(0);
    // The face stands at 1 m: inside the look-ahead's reach, outside the hit ray's at strength 0.
    StaticBox("Target", {0, 20, 1.5f}, {4, 4, 1}, "BreakAble");
    for (int i = 0; i < 5; ++i) {
        // Putting another value back before each frame shows that 0.01 is written anew, not just
        // on first contact.
        player->bulletTimeSpeed = 0.3f;
        Frames(1);
        EXPECT_FLOAT_EQ(player->bulletTimeSpeed, 0.01f) << "frame " << i;
    }
}

// --- Time-out and return to the pool ---

TEST_F(ShotLaunchTest, FlightTimesOutAfterFiveRealSecondsAndReturnsThreeGameSecondsLater) {
    StartLevel();
    // A trigger serves two needs here: the launch ray counts it, which grants the five seconds,
    // while the hit ray ignores it, so it cannot end the flight.
    StaticBox("FarVolume", {0, kEye, 140}, {40, 40, 1}, "Wood", 0, true);
    AimAt({0, kEye, 140});
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    // A flight with no end in sight: straight on, no gravity.
    arrow->myRigidbody->SetUseGravity(false);
    ASSERT_EQ(arrow->bulletActiveTime, 5);

    // These 300 frames use up the five seconds without ending the flight; frame 301 ends it.
    Frames(5 * kFps);
    EXPECT_FALSE(arrow->restoreToPool);
    EXPECT_TRUE(ActionCamOn());
    EXPECT_TRUE(player->bulletTimeActive);
    Frames(1);
    EXPECT_TRUE(arrow->restoreToPool);
    EXPECT_EQ(arrow->bulletActiveTime, 5);
    EXPECT_TRUE(log.Contains("Arrow is about to recycle"));
    EXPECT_FALSE(ActionCamOn());
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_LT(Time::Scale(), 1) << "bullet time eases back, it does not end at once";

    // The return is timed in game seconds while the time scale is still easing back, so a fixed
    // number of frames would not do. The loop steps while one and a half deltas still fit before
    // the deadline, and the arrow must stay active throughout; the two frames after the loop then
    // cross the deadline.
    const double timedOut = Time::Game();
    for (int i = 0; Time::Game() + Time::Delta() * 1.5 < timedOut + ArrowObject::kRestoreDelay;
         ++i) {
        // Ten real seconds bound the loop in case the scale stays too low for game time to get
        // there.
        ASSERT_LT(i, 10 * kFps) << "scale " << Time::Scale() << " game " << Time::Game();
        Frames(1);
        ASSERT_TRUE(arrow->Object().ActiveSelf()) << "game time " << Time::Game();
    }
    Frames(2);
    EXPECT_FALSE(arrow->Object().ActiveSelf());
    EXPECT_TRUE(log.Contains("Arrow Restored"));
    EXPECT_EQ(arrow->GetTransform().Parent(), &pool->GetTransform());
}

TEST_F(ShotLaunchTest, ShotIntoTheSkyGivesTheViewAndTheControlsBack) {
    StartLevel();
    AimAt({0, 100, 60});
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    Frames(1);
    EXPECT_TRUE(arrow->restoreToPool) << "the time-out comes on the first frame";
    EXPECT_FALSE(player->bulletTimeActive);
    RealSeconds(0.5);
    EXPECT_FALSE(ActionCamOn());
    EXPECT_TRUE(mainCamera->GetComponent<Camera>()->Enabled());
    EXPECT_TRUE(fireControl->Enabled());
    EXPECT_TRUE(arrow->arrowTrail->Enabled()) << "the trail still shows from the player's view";
    // Leaves time for the scale to ease back to 1 and for the return delay, counted in game time,
    // to pass.
    RealSeconds(4);
    EXPECT_FALSE(arrow->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Time::Scale(), 1);
}

}  // namespace
}  // namespace game::shottest
