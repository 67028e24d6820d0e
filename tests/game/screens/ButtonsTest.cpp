// Every button of the four panels, clicked through the UI toolkit: where it leaves the level
// to, whether it sets the leaving flag and fades its panel out; the leaving flag against a
// pending game-over sequence; and the back key on each panel.

#include <gtest/gtest.h>

#include <functional>

#include "game/player/FPSPlayer.h"
#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "kit/controls/TouchButton.h"
#include "kit/screen/LevelFade.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace game::screenstest {
namespace {

enum class Panel { GameOver, Pause, LevelCompleted, ArrowsOver };

Component& ManagerOf(LevelScreens& s, Panel panel) {
    switch (panel) {
        case Panel::GameOver:
            return *s.gameOver;
        case Panel::Pause:
            return *s.pause;
        case Panel::LevelCompleted:
            return *s.completed;
        case Panel::ArrowsOver:
            return *s.arrowsOver;
    }
    // Reached only with a value that is not one of the enumerators. Throwing stops the test there
    // instead of running off the end of a function that returns a reference.
    throw std::logic_error("panel");
}

/// Opens a panel as the level opens it.
void Open(LevelScreens& s, Panel panel) {
    // The result panels need two calls, one that reports the event and one that brings the panel
    // in. Pause has only the second.
    switch (panel) {
        case Panel::GameOver:
            s.gameOver->GirlDied();
            s.gameOver->TweenGameOver();
            break;
        case Panel::Pause:
            s.pause->TweenGamePauseGui();
            break;
        case Panel::LevelCompleted:
            s.completed->LevelCompleted();
            s.completed->TweenLevelCompletedGUI();
            break;
        case Panel::ArrowsOver:
            s.arrowsOver->ArrowsOverd();
            s.arrowsOver->TweenArrowsOverOn();
            break;
    }
}

/// The fade-out a leaving button started (the level's fade-in at the first frame is another).
kit::LevelFade* LeavingFade(Engine& engine) {
    for (kit::LevelFade* fade : engine.FindComponents<kit::LevelFade>()) {
        // A fade that is not running is skipped too, so null means that no departure is under way.
        // When there are several, the first found is returned.
        if (!fade->fadeIn && fade->Running()) return fade;
    }
    return nullptr;
}

struct LeaveCase {
    const char* name;
    Panel panel;
    const char* button;
    /// Where the level goes; empty: the level itself again.
    std::string scene;
    // The flag belongs to the game-over manager, so it is read there whichever panel the button
    // sits on.
    bool setsLeavingFlag;
    // Counts as true only while the panel's alpha tween is playing backwards, that is, with
    // direction -1.
    bool fadesOut;
    // The whole object is switched off at the tap, instead of staying active while it fades.
    bool hidesPanel;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the type. Failures then name the case instead of dumping its bytes.
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class LeaveButtonTest : public ScreensTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveButtonTest, LeavesThroughTheLevelFadeAtTimeScaleOne) {
    const LeaveCase& c = GetParam();
    StartLevel();
    Open(screens, c.panel);
    // The game stands still as it does behind an open panel, and the wait below runs on real time,
    // which lets the panel finish opening before the tap.
    Time::SetScale(0);
    RunReal(1);
    Component& manager = ManagerOf(screens, c.panel);

    Tap(ButtonOn(manager, c.button));
    // The fade has to be looked up before the long wait below, because loading the scene ends the
    // level it belongs to.
    kit::LevelFade* fade = LeavingFade(*engine);
    ASSERT_NE(fade, nullptr) << "RestartMap started the fade";
    const std::string scene = c.scene.empty() ? std::string(kLevelName) : c.scene;
    EXPECT_EQ(fade->sceneName, scene);
    EXPECT_TRUE(player->restarting);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(screens.gameOver->returningToLobby, c.setsLeavingFlag);
    if (AlphaTween* tween = manager.GetComponent<AlphaTween>()) {
        EXPECT_EQ(tween->IsPlaying() && tween->Direction() == -1, c.fadesOut);
    } else {
        // A panel without a tween cannot fade, so a row that claims it does must fail here instead
        // of passing unchecked.
        EXPECT_FALSE(c.fadesOut);
    }
    EXPECT_EQ(manager.Object().ActiveSelf(), !c.hidesPanel);

    RunReal(2.5);
    EXPECT_EQ(engine->ActiveScene().Name(), scene) << "the fade loaded the scene";
}

// The panels leave in three ways. Game over and arrows over set the flag and fade out, level
// completed fades out without the flag, and pause does neither but hides at once.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveButtonTest,
    ::testing::Values(
        LeaveCase{"GameOverRetry", Panel::GameOver, "Card/Retry", "", true, true, false},
        LeaveCase{"GameOverMenu", Panel::GameOver, "Card/Menu", "Menu", true, true, false},
        LeaveCase{"PauseRetry", Panel::Pause, "Card/Retry", "", false, false, true},
        LeaveCase{"PauseMenu", Panel::Pause, "Card/Menu", "Menu", false, false, true},
        LeaveCase{"LevelCompletedMenu", Panel::LevelCompleted, "Card/Menu", "Menu", false, true,
                  false},
        LeaveCase{"ArrowsOverRetry", Panel::ArrowsOver, "Card/Retry", "", true, true, false},
        LeaveCase{"ArrowsOverMenu", Panel::ArrowsOver, "Card/Menu", "Menu", true, true, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, APanelThatIsLeavingTakesNoMoreClicks) {
    // The gem button needs something to spend, or an unchanged count would prove nothing about the
    // click being ignored.
    engine->Settings().SetInt("BlueDiamonds", 2);
    StartLevel();
    // Without arrows the check opens the arrows-over panel by the game's own path, and the ammo,
    // still 0 at the end, shows that no arrows were granted.
    bow->ammo = 0;
    player->CheckStats();
    RunReal(1);
    ArrowsOverGUIManager& arrowsOver = *screens.arrowsOver;
    Tap(ButtonOn(arrowsOver, "Card/Retry"));
    Tap(ButtonOn(arrowsOver, "Card/Gems/BlueGem"));
    Tap(ButtonOn(arrowsOver, "Card/Menu"));
    EXPECT_EQ(engine->Settings().GetInt("BlueDiamonds"), 2)
        << "no gem spent on a level that reloads";
    EXPECT_EQ(bow->ammo, 0);
    int leaving = 0;
    // This counts every fade-out, running or not, so a second one started by the Menu tap would be
    // seen even if LeavingFade returned the first.
    for (kit::LevelFade* fade : engine->FindComponents<kit::LevelFade>())
        leaving += fade->fadeIn ? 0 : 1;
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(LeavingFade(*engine)->sceneName, kLevelName) << "the first button decided";
}

/// A leaving button of the game-over or arrows-over panel, pressed while a game-over sequence
/// is still pending.
class PendingGameOverTest : public ScreensTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PendingGameOverTest, TheLeavingFlagStopsAPendingGameOverSequence) {
    const LeaveCase& c = GetParam();
    StartLevel();
    // Only the arrows-over panel is opened by hand. The game-over panel has to come up through the
    // first sequence, so that the second is still waiting when its button is tapped.
    if (c.panel == Panel::ArrowsOver) Open(screens, Panel::ArrowsOver);
    player->isGirlDead = true;
    player->CheckStats();
    RunReal(1);
    // The view's return from the action camera checks again: a second sequence, due 1 s after
    // the first.
    player->CheckStats();
    // On the game-over panel, opened by the first sequence; on the arrows-over panel, before
    // either is due.
    RunReal(c.panel == Panel::GameOver ? 3.2 : 2.2);
    const int openings = log.CountOf("Gameover timescale 0");
    ASSERT_EQ(openings, c.panel == Panel::GameOver ? 1 : 0);
    ASSERT_TRUE(ManagerOf(screens, c.panel).Object().ActiveSelf());

    Tap(ButtonOn(ManagerOf(screens, c.panel), c.button));
    EXPECT_TRUE(screens.gameOver->returningToLobby);
    // Both sequences are due before the fade's 2 s are over.
    RunReal(2.5);
    EXPECT_EQ(log.CountOf("Gameover timescale 0"), openings) << "the pending sequence did nothing";
    // A sequence that still ran would set the time scale to 0, and the departure could no longer
    // be relied on to finish.
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(engine->ActiveScene().Name(), c.scene.empty() ? std::string(kLevelName) : c.scene)
        << "time kept running and the fade loaded the scene";
}

// These are the four buttons that set the leaving flag. The pause and level-completed buttons do
// not, so they have no place here.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PendingGameOverTest,
    ::testing::Values(
        LeaveCase{"GameOverRetry", Panel::GameOver, "Card/Retry", "", true, true, false},
        LeaveCase{"GameOverMenu", Panel::GameOver, "Card/Menu", "Menu", true, true, false},
        LeaveCase{"ArrowsOverRetry", Panel::ArrowsOver, "Card/Retry", "", true, true, false},
        LeaveCase{"ArrowsOverMenu", Panel::ArrowsOver, "Card/Menu", "Menu", true, true, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

/// One way of pressing the back key.
struct BackPress {
    const char* name;
    // The flag is true to press and false to release, so one function serves both halves of a key
    // stroke.
    std::function<void(InputSystem&, bool)> press;
};

void PrintTo(const BackPress& p, std::ostream* out) {
    *out << p.name;
}

class BackKeyTest : public ScreensTest, public ::testing::WithParamInterface<BackPress> {
protected:
    // Press and release each get a frame of their own, so the input is seen going down and is up
    // again before the next call.
    void Back() {
        GetParam().press(*input, true);
        engine->Frame();
        GetParam().press(*input, false);
        engine->Frame();
    }
};

TEST_P(BackKeyTest, ResumesThePausePanel) {
    StartLevel();
    // The scale is slowed before the pause, together with the matching bullet time, so that
    // resuming has to bring back 0.5. With a scale of 1, a resume that always sets full speed
    // would pass too.
    Time::SetScale(0.5f);
    player->bulletTimeActive = true;
    player->bulletTimeSpeed = 0.5f;
    PressKey("P");
    ASSERT_TRUE(screens.pause->Object().ActiveSelf());
    Back();
    EXPECT_FALSE(screens.pause->Object().ActiveSelf());
    EXPECT_FALSE(player->paused);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.5f);
    EXPECT_TRUE(rigButtons.front()->isEnabled);
}

TEST_P(BackKeyTest, DoesNothingOnTheResultPanels) {
    StartLevel();
    for (Panel panel : {Panel::GameOver, Panel::LevelCompleted, Panel::ArrowsOver}) {
        Open(screens, panel);
        Time::SetScale(0);
        Back();
        Component& manager = ManagerOf(screens, panel);
        EXPECT_TRUE(manager.Object().ActiveSelf()) << manager.Object().Name();
        EXPECT_FALSE(player->paused) << "the press reached no pause";
        EXPECT_FALSE(screens.pause->Object().ActiveSelf());
        EXPECT_EQ(Time::Scale(), 0);
        EXPECT_EQ(LeavingFade(*engine), nullptr) << "no button acted";
        // All three panels share one level, so each is switched off before the next opens and
        // cannot answer for it.
        manager.Object().SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BackKeyTest,
    ::testing::Values(
        BackPress{"Escape",
                  [](InputSystem& in, bool down) {
                      in.InjectKey(InputSystem::KeyFromName("Escape"), down);
                  }},
        BackPress{"PadB", [](InputSystem& in,
                             bool down) { in.InjectGamepadButton(GamepadButton::B, down); }},
        BackPress{"PadBack", [](InputSystem& in,
                                bool down) { in.InjectGamepadButton(GamepadButton::Back, down); }}),
    [](const ::testing::TestParamInfo<BackPress>& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TheBackKeyLeavesAPausePanelMadeTransparentAlone) {
    StartLevel();
    PressKey("P");
    ASSERT_TRUE(player->paused);
    // The level-completed sequence makes the pause panel transparent when it opens its own.
    screens.pause->PanelWidget().alpha = 0;
    // The panel object is still active, only invisible, so the back key must judge by its alpha.
    // Resuming here would start time again behind the panel of the finished level.
    PressKey("Escape");
    EXPECT_TRUE(player->paused);
    EXPECT_EQ(Time::Scale(), 0);
}

TEST_F(ScreensTest, TheEscapePressThatPausesDoesNotResumeInTheSameFrame) {
    StartLevel();
    // Escape is both the pause key and the back key. If the back handling took the same press, the
    // panel would close in the frame that opened it, so only a second press may resume.
    PressKey("Escape");
    EXPECT_TRUE(player->paused) << "Escape is the rig's pause key";
    EXPECT_TRUE(screens.pause->Object().ActiveSelf());
    PressKey("Escape");
    EXPECT_FALSE(player->paused);
    EXPECT_FALSE(screens.pause->Object().ActiveSelf());
}

}  // namespace
}  // namespace game::screenstest
