// Tweens and rotators on their clocks: forward, reverse and reset while the time scale is 0,
// the curves, the finished handlers, and game time against real time.

#include <gtest/gtest.h>

#include "platform/engine/core/Time.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Rotator.h"
#include "platform/engine/ui/ScaleTween.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

/// A panel with a one-second linear alpha tween from 0 to 1, with time stopped (as when a
/// result panel opens).
class PanelTweenTest : public UiTest {
protected:
    // The frame counts in these tests follow from 60 frames to a second: with a duration of 1,
    // each frame moves the tween by 1/60, so 30 frames are half way.
    PanelTweenTest() {
        fade.duration = 1;
        fade.AddFinishedHandler([this] { ++finished; });
        Time::SetScale(0);
    }
    // The panel has to be declared before the tween, whose initialiser adds a component to the
    // panel's object.
    Sprite& panel = Make<Sprite>("Panel");
    AlphaTween& fade = panel.Object().AddComponent<AlphaTween>();
    int finished = 0;
};

TEST_F(PanelTweenTest, PlaysForwardOnRealTimeWhileTheGameStandsStill) {
    fade.PlayForward();
    EXPECT_FLOAT_EQ(panel.alpha, 0) << "playing applies the start at once";
    engine->RunFrames(30);
    EXPECT_NEAR(panel.alpha, 0.5f, 1e-4);
    EXPECT_EQ(Time::Game(), 0) << "the game clock did not move";
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(panel.alpha, 1);
    EXPECT_FALSE(fade.IsPlaying());
    EXPECT_EQ(finished, 1);
    // The extra frames run past the end, to show that a tween resting there does not call its
    // handlers again.
    engine->RunFrames(30);
    EXPECT_EQ(finished, 1) << "finished once";
}

TEST_F(PanelTweenTest, PlaysInReverseFromWhereverItIs) {
    fade.PlayForward();
    // 45 frames forward reach 0.75, 15 back give 0.5, and 30 more reach 0. The reverse starts from
    // 0.75 and not from 1. The forward run never got to its end, so the only finish counted is the
    // reverse one.
    engine->RunFrames(45);
    fade.PlayReverse();
    engine->RunFrames(15);
    EXPECT_NEAR(panel.alpha, 0.5f, 1e-4);
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(panel.alpha, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(fade.Direction(), -1);
}

TEST_F(PanelTweenTest, ResetGoesBackToTheStartOfTheDirectionAndPlayingRunsAgain) {
    fade.PlayForward();
    engine->RunFrames(60);
    ASSERT_EQ(finished, 1);
    // The reset writes the start value to the panel at once, without waiting for a frame. It also
    // lets the next PlayForward run the full second and finish a second time.
    fade.ResetToBeginning();
    EXPECT_FLOAT_EQ(panel.alpha, 0);
    EXPECT_FLOAT_EQ(fade.Factor(), 0);
    fade.PlayForward();
    engine->RunFrames(60);
    EXPECT_FLOAT_EQ(panel.alpha, 1);
    EXPECT_EQ(finished, 2);

    fade.PlayReverse();
    engine->RunFrames(30);
    // The reverse play is half way down, at 0.5, when it is reset. The reset follows the current
    // direction, so it jumps back up to 1 and not down to 0.
    fade.ResetToBeginning();
    EXPECT_FLOAT_EQ(panel.alpha, 1) << "the beginning of a reverse play is its 'to' end";
}

TEST_F(PanelTweenTest, AStoppedTweenLeavesTheAlphaToCode) {
    fade.PlayForward();
    engine->RunFrames(60);
    // A finished tween no longer writes to the panel. If it went on applying its end value every
    // frame, this 0.3 would be overwritten with 1.
    panel.alpha = 0.3f;
    engine->RunFrames(10);
    EXPECT_FLOAT_EQ(panel.alpha, 0.3f);
}

TEST_F(PanelTweenTest, ATweenOnAnInactivePanelWaitsWhereItIs) {
    fade.PlayForward();
    engine->RunFrames(30);
    panel.Object().SetActive(false);
    // These 60 frames would be more than enough to finish the tween if hidden time counted. It
    // holds at 0.5 instead and needs the remaining 30 frames once the panel is back.
    engine->RunFrames(60);
    EXPECT_NEAR(fade.Factor(), 0.5f, 1e-4);
    panel.Object().SetActive(true);
    engine->RunFrames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(PanelTweenTest, OnGameTimeItStandsWhileTheTimeScaleIsZero) {
    fade.ignoreTimeScale = false;
    fade.PlayForward();
    engine->RunFrames(60);
    EXPECT_FLOAT_EQ(panel.alpha, 0);
    // At half speed, 60 frames are one real second but only half a second of game time, which
    // takes the one-second tween to 0.5.
    Time::SetScale(0.5f);
    engine->RunFrames(60);
    EXPECT_NEAR(panel.alpha, 0.5f, 1e-4);
}

TEST_F(UiTest, AScaleTweenPopsTheObjectAndBack) {
    auto& label = Make<Sprite>("ArrowsLabel");
    auto& pop = label.Object().AddComponent<ScaleTween>();
    pop.from = {1, 1, 1};
    pop.to = {1.5f, 1.5f, 1};
    pop.duration = 0.5f;
    Time::SetScale(0);
    pop.ResetToBeginning();
    pop.PlayForward();
    // 30 frames are exactly the half-second duration. The scale is compared without a tolerance,
    // so the tween has to land on `to`, and later on `from`, precisely.
    engine->RunFrames(30);
    EXPECT_EQ(label.GetTransform().LocalScale(), Vec3(1.5f, 1.5f, 1));
    pop.PlayReverse();
    engine->RunFrames(30);
    EXPECT_EQ(label.GetTransform().LocalScale(), Vec3(1, 1, 1));
}

TEST_F(UiTest, PlayOnActivateRestartsEachTimeTheObjectComesBack) {
    auto& panel = Make<Sprite>("Panel");
    // The object is switched off before the tween is added, so that `playOnActivate` and the
    // duration are set by the time the activation below starts the play.
    panel.Object().SetActive(false);
    auto& fade = panel.Object().AddComponent<AlphaTween>();
    fade.playOnActivate = true;
    fade.duration = 1;
    panel.Object().SetActive(true);
    engine->RunFrames(60);
    EXPECT_FLOAT_EQ(panel.alpha, 1);
    panel.Object().SetActive(false);
    // No frame runs between this and the check: activation itself puts the panel back to the start
    // value.
    panel.Object().SetActive(true);
    EXPECT_FLOAT_EQ(panel.alpha, 0);
}

struct CurveCase {
    TweenCurve curve;
    // Expected values at t = 0.25 and t = 0.5. The quarter point is needed because Linear and
    // EaseInOut both give 0.5 half way.
    float atQuarter, atHalf;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, StartsAtZeroEndsAtOneAndBendsAsNamed) {
    const CurveCase& c = GetParam();
    EXPECT_FLOAT_EQ(EvaluateCurve(c.curve, 0), 0);
    EXPECT_NEAR(EvaluateCurve(c.curve, 1), 1, 1e-6);
    EXPECT_NEAR(EvaluateCurve(c.curve, 0.25f), c.atQuarter, 1e-3);
    EXPECT_NEAR(EvaluateCurve(c.curve, 0.5f), c.atHalf, 1e-3);
    EXPECT_FLOAT_EQ(EvaluateCurve(c.curve, 2), EvaluateCurve(c.curve, 1)) << "clamped past the end";
}

// EaseIn matches t², so 0.25 gives 0.0625. EaseOut matches 1 - (1 - t)², giving 1 - 0.5625 =
// 0.4375. EaseInOut matches 3t² - 2t³, giving 0.1875 - 0.03125 = 0.15625.
INSTANTIATE_TEST_SUITE_P(Curves, CurveTest,
                         ::testing::Values(CurveCase{TweenCurve::Linear, 0.25f, 0.5f},
                                           CurveCase{TweenCurve::EaseIn, 0.0625f, 0.25f},
                                           CurveCase{TweenCurve::EaseOut, 0.4375f, 0.75f},
                                           CurveCase{TweenCurve::EaseInOut, 0.15625f, 0.5f},
                                           // Back passes the end before it settles.
                                           CurveCase{TweenCurve::Back, 0.8174f, 1.0877f}));

TEST(BackCurveTest, OvershootsByAboutATenthAndSettles) {
    // The peak is sought over 101 samples, both ends included, since the curve is highest
    // somewhere before its end. The bounds leave room around an expected 1.1.
    float peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, EvaluateCurve(TweenCurve::Back, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
}

// ---------------------------------------------------------------------------------------------
// Rotators

TEST_F(UiTest, ARotatorTurnsOnGameTimeUnlessToldToUseRealTime) {
    SceneObject& target = engine->CreateObject("Target");
    auto& spin = target.AddComponent<Rotator>();
    spin.degreesPerSecond = {0, 90, 0};
    auto& spinner = Make<Sprite>("Spinner");
    auto& uiSpin = spinner.Object().AddComponent<Rotator>();
    uiSpin.degreesPerSecond = {0, 0, -180};
    // The spinner's three seconds all count, at -180 degrees each. The target, on game time, turns
    // 90 degrees in the first second, 45 in the second at half speed, and none in the third.
    uiSpin.useRealTime = true;

    engine->RunFrames(60);
    EXPECT_NEAR(target.GetTransform().LocalEuler().y, 90, 1e-2);
    Time::SetScale(0.5f);
    engine->RunFrames(60);
    EXPECT_NEAR(target.GetTransform().LocalEuler().y, 135, 1e-2) << "slowed in bullet time";
    Time::SetScale(0);
    engine->RunFrames(60);
    EXPECT_NEAR(target.GetTransform().LocalEuler().y, 135, 1e-2) << "stands while paused";
    // The spinner went three half-turns clockwise whatever the time scale: 540 degrees.
    EXPECT_NEAR(spinner.GetTransform().LocalEuler().z, 180, 1e-2);
}

}  // namespace
}  // namespace uitest
