// Breakable targets: the break by an arrow and by itself, the target count, the bullet-time
// hold, the action camera's end, the drag of the pieces, and a target that breaks only once.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "game/screens/HUD.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "game/targets/BreakableDesctruction.h"
#include "game/targets/PingPongDistance.h"
#include "kit/controls/CameraMover.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Rotator.h"
#include "tests/game/targets/TargetsLevel.h"

namespace game::targetstest {
namespace {

// Lets the waits below be written as whole frames on either side of a time limit.
constexpr double kFrame = gametest::PlayerLevel::kFrame;
const Vec3 kTargetAt{0, 1, 8};

/// Runs frames until `target` breaks (at most two real seconds); the real time of the break.
double RunUntilBroken(TargetsTest&, BreakableDesctruction& target) {
    // 120 frames of 1/60 s make the two seconds, and a target already broken runs none. Running
    // out of frames is not reported, so the caller has to check Broken() itself.
    for (int i = 0; i < 120 && !target.Broken(); ++i) Engine::Current().Frame();
    return Time::Real();
}

// The piece must still exist and carry a RigidBody, as neither is checked here.
float Drag(const Ref<SceneObject>& chunk) {
    return chunk->GetComponent<RigidBody>()->drag;
}

TEST_F(TargetsTest, AnArrowBreaksAWholeTarget) {
    Build(kSceneL1, /*targets=*/3);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    // These two movers are added only to show that the break switches off the target's own motion.
    auto& spinner = target.Object().AddComponent<Rotator>();
    auto& mover = target.Object().AddComponent<PingPongDistance>();
    Start();
    const float pitch = target.GetComponent<AudioSource>()->Pitch();
    EXPECT_GE(pitch, 0.7f);
    EXPECT_LE(pitch, 1.1f);
    EXPECT_TRUE(target.HidingObjs[0]->ActiveSelf());
    // Drops any sound of the first frame, so that the counts below belong to the break.
    level->ClearPlays();

    MakeArrowAt(kTargetAt);
    RunUntilBroken(*this, target);
    ASSERT_TRUE(target.Broken());
    // Three targets at the start less this one leave 2, and the HUD label must follow in the same
    // run.
    EXPECT_EQ(Player().targets, 2);
    EXPECT_EQ(HUD::Instance->TargetLabel->text, "2");
    EXPECT_EQ(log.CountOf("Crushing Called"), 1);
    EXPECT_TRUE(log.Contains("Arrow"));  // the contact's tag
    EXPECT_FALSE(target.GetComponent<MeshRenderer>()->Enabled());
    EXPECT_FALSE(target.GetComponent<BoxCollider>()->Enabled());
    EXPECT_TRUE(target.GetComponent<RigidBody>()->IsKinematic());
    EXPECT_FALSE(target.HidingObjs[0]->ActiveSelf());
    EXPECT_TRUE(target.FX->ActiveSelf());
    EXPECT_FALSE(spinner.Enabled());
    EXPECT_FALSE(mover.Enabled());
    // The pieces leave the target's hierarchy, which lets them outlive it when the target object
    // is destroyed later.
    EXPECT_TRUE(target.GetTransform().Children().empty());
    for (const Ref<SceneObject>& chunk : target.Chunks) {
        EXPECT_TRUE(chunk->ActiveSelf());
        EXPECT_EQ(chunk->GetTransform().Parent(), nullptr);
        EXPECT_EQ(Drag(chunk), BreakableDesctruction::kChunkHoldDrag);
    }
    // An assertion, not an expectation: with no such play the search below would return end() and
    // be dereferenced.
    ASSERT_EQ(level->PlaysOf("break_glass"), 1);
    const PlayRecord& play =
        *std::find_if(level->Plays().begin(), level->Plays().end(),
                      [](const PlayRecord& r) { return r.clip == "break_glass"; });
    EXPECT_FLOAT_EQ(play.volume, 0.25f);
    // The target's source has a pitch between 0.7 and 1.1, yet the break is expected at exactly 1:
    // that pitch does not carry over to this sound.
    EXPECT_FLOAT_EQ(play.pitch, 1);
    EXPECT_TRUE(play.spatial);
    EXPECT_NEAR(glm::length(play.position - kTargetAt), 0, 1e-4f);
}

TEST_F(TargetsTest, ATargetWithoutItsAudioSourceStillBreaksAndCounts) {
    Build(kSceneL1, /*targets=*/1);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    // Removed before Start(), so the target never runs a frame with its source. The break must
    // still count, 1 to 0, with one error and no sound.
    Engine::Current().Destroy(*target.GetComponent<AudioSource>());
    Start();

    MakeArrowAt(kTargetAt);
    RunUntilBroken(*this, target);
    ASSERT_TRUE(target.Broken());
    EXPECT_EQ(Player().targets, 0);
    EXPECT_EQ(level->PlaysOf("break_glass"), 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no AudioSource"), std::string::npos) << log.Errors()[0];
}

TEST_F(TargetsTest, TheHoldKeepsBulletTimeNearStillForOneRealSecond) {
    Build(kSceneL1, 3);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    Start();
    // At this scale one real second is only 0.01 s of game time, so a hold measured in game time
    // would last far beyond the waits below.
    HoldTimeScale(0.01f);
    Player().bulletTimeSpeed = 0.35f;
    MakeArrowAt(kTargetAt);
    const double hit = RunUntilBroken(*this, target);
    ASSERT_TRUE(target.Broken());
    EXPECT_EQ(Player().bulletTimeSpeed, 0.01f);
    EXPECT_TRUE(log.Contains("StayAndSpeedUpBulletTime waiting for 1 and speed now is 0.002"));
    // No frame has run since the hit, so this waits 58 frames and stops two short of the full
    // second. The three frames further down end one frame past it.
    Real(hit + 1 - Time::Real() - 2 * kFrame);
    EXPECT_EQ(Player().bulletTimeSpeed, 0.01f);
    Real(3 * kFrame);
    EXPECT_EQ(Player().bulletTimeSpeed, 0.3f);
    EXPECT_TRUE(log.Contains("StayAndSpeedUpBulletTime wait completed 1 and speed now is 0.2"));
}

TEST_F(TargetsTest, ATargetThatEndsTheActionCamReturnsTheViewAndCompletesTheLevel) {
    Build(kSceneL1_5, /*targets=*/1);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    target.disableActionCam = true;
    Start();
    Player().bulletTimeActive = true;
    // Puts the action camera in charge first; the assertion below makes sure there is a view to
    // give back.
    Player().EnableCinemaCamPlayer();
    auto* mover = level->playerObject->GetComponent<kit::CameraMover>();
    ASSERT_TRUE(mover->actionCamActive);
    SceneObject& arrow = MakeArrowAt(kTargetAt);
    RunUntilBroken(*this, target);
    ASSERT_TRUE(target.Broken());
    EXPECT_FALSE(arrow.GetComponent<TrailRenderer>()->Enabled());
    EXPECT_FALSE(mover->actionCamActive);
    EXPECT_FALSE(Player().bulletTimeActive);
    EXPECT_TRUE(log.Contains("Restor Action Cam Transform called"));
    // The return of the view decided the level: the last target was broken.
    EXPECT_EQ(level->engine->Settings().GetInt("L5", 0), 1);
    Real(2.1);
    EXPECT_TRUE(PanelOpen(screens.completed));
}

TEST_F(TargetsTest, WithoutTheActionCamOnlyTrailAndBulletTimeChange) {
    Build(kSceneL1, 2);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    target.disableActionCam = true;
    Start();
    Player().bulletTimeActive = true;
    Player().bulletTimeSpeed = 0.2f;
    // Forgets the lines of the first frame, so the count of "Update Stats called" covers the break
    // alone.
    log.Clear();
    SceneObject& arrow = MakeArrowAt(kTargetAt);
    RunUntilBroken(*this, target);
    EXPECT_FALSE(arrow.GetComponent<TrailRenderer>()->Enabled());
    EXPECT_FALSE(Player().bulletTimeActive);
    // The speed set above survives: a target with disableActionCam ends bullet time and does not
    // slow it to 0.01 as a plain arrow hit does.
    EXPECT_EQ(Player().bulletTimeSpeed, 0.2f);
    // No shot owns the view and its camera is off: the break is judged at once (one target of
    // two is left, so nothing more happens).
    EXPECT_EQ(log.CountOf("Update Stats called"), 1);
    EXPECT_EQ(Player().targets, 1);
}

TEST_F(TargetsTest, ATargetBreaksByItselfAfterItsGameTime) {
    Build(kSceneL1, 2);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    target.AutoDestroy = true;
    target.AutoDestTime = 1;
    Start();
    HoldTimeScale(0.5f);
    Player().bulletTimeSpeed = 0.5f;
    // Stops at about 0.983 s of game time, just short of AutoDestTime. The four frames below bring
    // it to about 1.017 s, just past it.
    Real(2 - 2 * kFrame);  // 1 s of game time at half speed
    EXPECT_FALSE(target.Broken());
    Real(4 * kFrame);
    EXPECT_TRUE(target.Broken());
    EXPECT_EQ(Player().targets, 1);
    EXPECT_EQ(Player().bulletTimeSpeed, 0.5f);  // no hold without an arrow
    EXPECT_FALSE(log.Contains("StayAndSpeedUpBulletTime waiting for 1 and speed now is 0.002"));
}

// An arrow breaks a self-breaking target before its timer: the timer must not break it again.
TEST_F(TargetsTest, ATargetCountsOnceWhenItsTimerFollowsAnArrow) {
    Build(kSceneL1, 2);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    target.AutoDestroy = true;
    target.AutoDestTime = 1;
    // The target is used again after the wait below, so it has to stay in the level until then.
    target.DestroyAftertime = false;
    Start();
    SceneObject& arrow = MakeArrowAt(kTargetAt);
    RunUntilBroken(*this, target);
    ASSERT_TRUE(target.Broken());
    // Outlasts the one-second timer, which therefore comes due on a target that is already broken.
    Real(1.5);
    EXPECT_EQ(Player().targets, 1);
    EXPECT_EQ(HUD::Instance->TargetLabel->text, "1");
    EXPECT_EQ(log.CountOf("Crushing Called"), 1);

    // A second collider's contact in the same step reaches a broken target: nothing changes.
    const size_t lines = log.Lines().size();
    target.OnTriggerContact(*arrow.GetComponent<BoxCollider>());
    // The direct call is tried as well as the contact. An unchanged number of log lines shows that
    // both return before doing anything, since a real break logs "Crushing Called".
    target.Crushing();
    EXPECT_EQ(Player().targets, 1);
    EXPECT_EQ(log.Lines().size(), lines);
}

// The level is told of one target but holds two, so the count goes 1, 0, -1. It is not clamped,
// and the label shows the negative number. No frame is needed between the calls, as Crushing()
// counts at once.
TEST_F(TargetsTest, MoreBreaksThanTargetsGoBelowZero) {
    Build(kSceneL1, /*targets=*/1);
    BreakableDesctruction& a = MakeTarget("A", {-2, 1, 8});
    BreakableDesctruction& b = MakeTarget("B", {2, 1, 8});
    Start();
    a.Crushing();
    b.Crushing();
    EXPECT_EQ(Player().targets, -1);
    EXPECT_EQ(HUD::Instance->TargetLabel->text, "-1");
}

struct DragCase {
    const char* name;
    float time;           ///< the target's `time`, s of game time
    bool destroyed;       ///< after 1.5 s
    float dragAfterHold;  ///< the pieces' drag after 1.5 s
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because TargetsTest already brings in the test base class; TestWithParam
// would add a second one.
class ChunkDragTest : public TargetsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ChunkDragTest, PiecesFallFreelyAfterAGameSecondUnlessTheTargetIsGone) {
    const DragCase& c = GetParam();
    Build(kSceneL1, 3);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    target.time = c.time;
    Start();
    // The references are copied before the break because in the short case the target is destroyed
    // during the wait, and reading target.Chunks afterwards would touch a dead object.
    std::vector<Ref<SceneObject>> chunks = target.Chunks;
    Ref<SceneObject> fx = target.FX;
    Ref<SceneObject> self = &target.Object();
    target.Crushing();
    // Still inside the one-second hold for both cases; the next wait brings the total to 1.5 s,
    // past it.
    Real(0.9);
    EXPECT_EQ(Drag(chunks[0]), BreakableDesctruction::kChunkHoldDrag);
    Real(0.6);
    // An empty reference means that the target is gone. With a time of 0.5 it goes before the hold
    // ends, so nothing frees the pieces and they keep the hold drag; with 15 it lives on and frees
    // them after one second.
    EXPECT_EQ(!self, c.destroyed);
    for (const Ref<SceneObject>& chunk : chunks) {
        ASSERT_TRUE(chunk) << "the pieces stay in the level";
        EXPECT_EQ(Drag(chunk), c.dragAfterHold);
    }
    EXPECT_TRUE(fx);
}

// The lambda turns each case's name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Times, ChunkDragTest,
    ::testing::Values(DragCase{"Default", 15, false, BreakableDesctruction::kChunkFreeDrag},
                      DragCase{"ShorterThanTheHold", 0.5f, true,
                               BreakableDesctruction::kChunkHoldDrag}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST_F(TargetsTest, ATargetDestroyedDuringItsHoldLeavesBulletTimeNearStill) {
    Build(kSceneL1, 3);
    BreakableDesctruction& target = MakeTarget("Pot", kTargetAt);
    // Shorter than the one-second hold, so the target is gone before it could raise the speed
    // again.
    target.time = 0.3f;
    Start();
    MakeArrowAt(kTargetAt);
    RunUntilBroken(*this, target);
    Real(1.5);
    // Looked up by name because the target reference no longer names a live object at this point.
    EXPECT_EQ(level->engine->FindObject("Pot"), nullptr);
    // The step that would set 0.3 goes with the target, so the speed stays at 0.01 even after 1.5
    // s.
    EXPECT_EQ(Player().bulletTimeSpeed, 0.01f);
}

}  // namespace
}  // namespace game::targetstest
