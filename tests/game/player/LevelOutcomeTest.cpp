// The level's outcome: the ranking of CheckStats, the real-time waits of the result sequences,
// the unlock key, two game-over sequences, a retry during a wait, and RestartMap.

#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/HUD.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "kit/controls/MovementController.h"
#include "kit/screen/LevelFade.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Widget.h"
#include "tests/game/targets/TargetsLevel.h"

namespace game::targetstest {
namespace {

// Sets the player's girl, target and arrow state by hand, calls CheckStats or RestartMap, and lets
// real time pass to see which panel opens, what the unlock key holds and where the time scale
// ends. CheckStats acts at once on the controls and the key, then leaves the panel to a sequence
// that waits 2 s for a completed level or 4 s for a game over. The tests bracket these waits with
// kFrame, the length of one frame. Build comes before Start, and the state is set after Start. The
// time scale is global, so the sequences, the pause panel and the fades all depend on it.
constexpr double kFrame = gametest::PlayerLevel::kFrame;

// A key that was never written and a stored 0 both read as 0 here.
int UnlockKey(Engine& e, int scene) {
    return e.Settings().GetInt("L" + std::to_string(scene), 0);
}

/// The fades that leave the level (the level's own fade-in may still be on the screen).
std::vector<kit::LevelFade*> LeavingFades(Engine& e) {
    std::vector<kit::LevelFade*> out;
    for (kit::LevelFade* f : e.FindComponents<kit::LevelFade>()) {
        if (!f->fadeIn) out.push_back(f);
    }
    return out;
}

// One row of the outcome table: the state before the check and the panel expected after it. At
// most one of the three flags is set in a row, and none is set while play goes on.
struct OutcomeCase {
    const char* name;
    bool girlDead;
    int targets;
    int arrows;
    bool gameOver, completed, arrowsOver;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OutcomeCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class OutcomeTest : public TargetsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, RanksGirlThenTargetsThenArrows) {
    const OutcomeCase& c = GetParam();
    Build(kSceneL1_5);
    Start();
    FPSPlayer& p = Player();
    p.isGirlDead = c.girlDead;
    p.targets = c.targets;
    level->bow->ammo = c.arrows;
    // The controls are put in use first; from rest, the freeze would leave nothing to see.
    level->walker->inputX = 1;
    level->walker->inputY = 1;
    level->bow->shooting = true;

    p.CheckStats();
    // An empty bow with targets left opens its panel but does not end the level: the controls stay
    // live and time runs on.
    const bool ends = c.gameOver || c.completed;
    // The label shows the count before the freeze empties the bow.
    EXPECT_EQ(HUD::Instance->ArrowsLabel->text, std::to_string(c.arrows));
    EXPECT_EQ(level->bow->ammo, ends ? 0 : c.arrows);
    EXPECT_EQ(level->walker->inputX, ends ? 0.0f : 1.0f);
    EXPECT_EQ(level->bow->shooting, !ends);
    EXPECT_EQ(level->walker->cancelSprint, ends);
    EXPECT_EQ(PanelOpen(screens.arrowsOver), c.arrowsOver);
    // The key is already written when CheckStats returns, before the 2 s wait for the panel.
    EXPECT_EQ(UnlockKey(*level->engine, kSceneL1_5), c.completed ? 1 : 0);
    EXPECT_EQ(log.Contains("Level to unlock 6"), c.completed);

    // One frame past 2 s is enough for the completed panel. The next 2 s bring the total to one
    // frame past 4 s, when the game-over panel is due.
    Real(2 + kFrame);
    EXPECT_EQ(PanelOpen(screens.completed), c.completed);
    Real(2);
    EXPECT_EQ(PanelOpen(screens.gameOver), c.gameOver);
    EXPECT_EQ(Time::Scale() == 0, ends);
}

// The girl's hit outranks a finished target count, and a count at or below zero completes the
// level even with an empty bow. The row with -2 covers more breaks than there were targets.
INSTANTIATE_TEST_SUITE_P(
    Table, OutcomeTest,
    ::testing::Values(OutcomeCase{"GirlHitOverridesCompletedAndEmptyBow", true, 0, 0, true, false,
                                  false},
                      OutcomeCase{"GirlHitWithTargetsLeft", true, 3, 2, true, false, false},
                      OutcomeCase{"LastArrowBreaksLastTarget", false, 0, 0, false, true, false},
                      OutcomeCase{"MoreBreaksThanTargets", false, -2, 4, false, true, false},
                      OutcomeCase{"EmptyBowWithTargetsLeft", false, 2, 0, false, false, true},
                      OutcomeCase{"Playing", false, 2, 3, false, false, false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

// The parameter is the time scale held during the wait. At 0.01 a wait of 2 s on game time would
// last 200 real seconds, and at 0 it would never end, so the tests pass only if the waits count
// real time.
class OutcomeWaitTest : public TargetsTest, public ::testing::WithParamInterface<float> {};

TEST_P(OutcomeWaitTest, LevelCompletedWaitsTwoRealSeconds) {
    Build();
    Start();
    HoldTimeScale(GetParam());
    // The pause panel is made visible so that its alpha of 0 at the end shows that the sequence
    // hides it.
    screens.pause->PanelWidget().SetAlpha(1);
    Player().targets = 0;
    Player().CheckStats();
    // Stops two frames short of the wait, about 1.97 s, and the next run of three frames ends at
    // about 2.02 s. The panel must open between the two.
    Real(2 - 2 * kFrame);
    EXPECT_FALSE(PanelOpen(screens.completed));
    // The sequence leaves the time scale alone until the panel opens.
    EXPECT_EQ(Time::Scale(), GetParam());
    Real(3 * kFrame);
    EXPECT_TRUE(PanelOpen(screens.completed));
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_EQ(screens.pause->PanelWidget().alpha, 0);
    EXPECT_TRUE(log.Contains("Level Completed"));
}

TEST_P(OutcomeWaitTest, GameOverWaitsFourRealSeconds) {
    Build();
    Start();
    HoldTimeScale(GetParam());
    Player().isGirlDead = true;
    Player().CheckStats();
    Real(4 - 2 * kFrame);
    EXPECT_FALSE(PanelOpen(screens.gameOver));
    Real(3 * kFrame);
    EXPECT_TRUE(PanelOpen(screens.gameOver));
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(log.Contains("Gameover timescale 0"));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, OutcomeWaitTest, ::testing::Values(0.01f, 0.0f));

// No target has to break for completion: a count that starts at 0 is enough. Only this level's own
// key is set, not the next scene's.
TEST_F(TargetsTest, AZeroTargetLevelCompletesAtTheFirstCheck) {
    Build(kSceneL1_5, /*targets=*/0);
    Start();
    Player().CheckStats();
    EXPECT_EQ(UnlockKey(*level->engine, kSceneL1_5), 1);
    EXPECT_EQ(UnlockKey(*level->engine, kSceneL1_5 + 1), 0);
}

TEST_F(TargetsTest, ARepeatedCompletionWritesTheKeyOnceAndLeavesTheOpenPanelAsItIs) {
    Build(kSceneL1_5, /*targets=*/0);
    Start();
    // Drops what the start logged, so the counts below cover the two checks alone.
    log.Clear();
    Player().CheckStats();
    Real(2.5);
    ASSERT_TRUE(PanelOpen(screens.completed));
    // A repeat (a later check) starts its sequence again: the key is not written again, and
    // the panel that is up does not fade in a second time.
    Player().CheckStats();
    // Just after the second sequence reached the panel.
    Real(2.05);
    EXPECT_EQ(log.CountOf("Level to unlock 6"), 1);
    EXPECT_EQ(log.CountOf("Level Completed"), 2);
    // This is read about 0.05 s after the second sequence reached the panel, so a fade starting
    // over would still be below 1.
    EXPECT_EQ(screens.completed->GetComponent<Widget>()->alpha, 1);
    EXPECT_EQ(UnlockKey(*level->engine, kSceneL1_5), 1);
}

TEST_F(TargetsTest, GirlHitDuringTheCompletedWaitKeepsTheKeyAndEndsInGameOver) {
    Build(kSceneL1_5);
    Start();
    Player().targets = 0;
    Player().CheckStats();
    Real(1);
    Player().isGirlDead = true;
    Player().CheckStats();
    // It is now 2.5 s since the completion and 1.5 s since the hit. The completed panel was due at
    // 2 s, so its absence shows that the hit cancelled it.
    Real(1.5);
    EXPECT_FALSE(PanelOpen(screens.completed));
    EXPECT_EQ(UnlockKey(*level->engine, kSceneL1_5), 1);
    EXPECT_NE(Time::Scale(), 0);
    // Brings the time since the hit to 4.1 s, just past the game-over wait.
    Real(2.6);
    EXPECT_TRUE(PanelOpen(screens.gameOver));
}

TEST_F(TargetsTest, RetryOnTheFirstGameOverPanelStopsTheSecondSequence) {
    Build();
    Start();
    Player().isGirlDead = true;
    Player().CheckStats();  // the hit
    Real(1);
    Player().CheckStats();  // the view's return
    // The first sequence ends 4 s after the hit; the second started 1 s later and is due at 5 s.
    // The retry falls between them, and the 1.2 s run below carries the clock past 5 s.
    Real(3 + kFrame);
    ASSERT_TRUE(PanelOpen(screens.gameOver));
    screens.gameOver->RetryButtonAction();
    EXPECT_TRUE(screens.gameOver->returningToLobby);
    EXPECT_EQ(Time::Scale(), 1);
    Real(1.2);  // past the second sequence's wait, before the fade loads the level
    EXPECT_EQ(Time::Scale(), 1);
    // The line appears once, for the first panel; a second one would mean that the later sequence
    // had stopped time again.
    EXPECT_EQ(log.CountOf("Gameover timescale 0"), 1);
}

struct RetryCase {
    const char* name;
    bool girlDead;
    double wait;  ///< the sequence's real-time wait, s
};

void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class PauseRetryTest : public TargetsTest, public ::testing::WithParamInterface<RetryCase> {};

// A retry on the pause panel during a result sequence's wait leaves the level: the sequence
// must neither stop time (freezing the fade, which runs on game time) nor open its panel.
TEST_P(PauseRetryTest, RetryDuringTheWaitIsNotFrozen) {
    const RetryCase& c = GetParam();
    Build();
    Start();
    Player().isGirlDead = c.girlDead;
    Player().targets = 0;
    Player().CheckStats();
    // Late in the wait, so the check below comes before the fade has loaded the level again.
    Real(c.wait - 1);
    // This line and the next put the level in the paused state by hand; the retry then has to set
    // time running again by itself.
    screens.pause->TweenGamePauseGui();
    Time::SetScale(0);
    screens.pause->RetryButtonAction();
    EXPECT_TRUE(Player().restarting);
    // Carries the clock two frames past the end of the wait, where the sequence would have opened
    // its panel and stopped time.
    Real(1 + 2 * kFrame);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(PanelOpen(screens.completed));
    EXPECT_FALSE(PanelOpen(screens.gameOver));
    auto fades = LeavingFades(*level->engine);
    ASSERT_EQ(fades.size(), 1u);
    const float alpha = fades[0]->Alpha();
    Frames(5);
    // The fade runs on game time, so a rising alpha shows that the clock was not stopped again.
    EXPECT_GT(fades[0]->Alpha(), alpha);
}

INSTANTIATE_TEST_SUITE_P(Sequences, PauseRetryTest,
                         ::testing::Values(RetryCase{"LevelCompleted", false, 2},
                                           RetryCase{"GameOver", true, 4}),
                         [](const ::testing::TestParamInfo<RetryCase>& info) {
                             return info.param.name;
                         });

TEST_F(TargetsTest, RestartMapRunsTimeAgainAndFadesToTheScene) {
    Build();
    Start();
    // The three arrows must survive: RestartMap stops the controls like an ending does, but does
    // not empty the bow.
    level->bow->ammo = 3;
    level->bow->shooting = true;
    level->walker->inputY = 1;
    // The restart has to undo a stopped clock, or its own fade would never advance.
    Time::SetScale(0);
    Player().RestartMap("Menu");
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_TRUE(Player().restarting);
    EXPECT_EQ(level->bow->ammo, 3);
    EXPECT_FALSE(level->bow->shooting);
    EXPECT_EQ(level->walker->inputY, 0);
    EXPECT_TRUE(level->walker->cancelSprint);
    auto fades = LeavingFades(*level->engine);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_TRUE(fades[0]->Running());
    EXPECT_EQ(fades[0]->sceneName, "Menu");
    EXPECT_FALSE(fades[0]->fadeIn);
    EXPECT_EQ(fades[0]->fadeLength, 2);
    EXPECT_EQ(fades[0]->fadeColor, (Color{0, 0, 0, 1}));
    // The fade takes 2 s; the extra 0.2 s leaves room for the scene change that follows it.
    Real(2.2);
    EXPECT_EQ(level->engine->ActiveScene().Name(), "Menu");
}

TEST_F(TargetsTest, UpdateHUDTargetsWritesTheCount) {
    Build();
    Start();
    // A count below zero is shown as it is, not raised to 0.
    Player().targets = -3;
    Player().UpdateHUDTargets();
    EXPECT_EQ(HUD::Instance->TargetLabel->text, "-3");
    EXPECT_TRUE(log.Contains("Update HUD called"));
}

}  // namespace
}  // namespace game::targetstest
