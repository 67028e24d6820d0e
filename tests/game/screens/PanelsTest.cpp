// The four panels: opening and closing with their hidden-objects lists and rig buttons, the
// fades on real time, the pause panel at full alpha at once, pause and resume around bullet
// time, and the rig buttons a manager never collected.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/player/FPSPlayer.h"
#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/HUD.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Widget.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace game::screenstest {
namespace {

// True for an empty list, so a caller needs the buttons that StartLevel collects for the result to
// mean something. The pointers must not be null.
bool AllEnabled(const std::vector<kit::TouchButton*>& buttons, bool enabled) {
    for (const kit::TouchButton* button : buttons) {
        if (button->isEnabled != enabled) return false;
    }
    return true;
}

TEST_F(ScreensTest, EveryPanelHidesItselfAtTheFirstFrameAndCollectsTheActiveRigButtons) {
    const std::vector<Component*> panels{screens.gameOver, screens.pause, screens.completed,
                                         screens.arrowsOver};
    // The panels have to start out active: hiding and collecting the rig buttons are both part of
    // their first frame.
    for (Component* panel : panels) EXPECT_TRUE(panel->Object().ActiveSelf()) << "authored active";
    StartLevel();
    for (Component* panel : panels)
        EXPECT_FALSE(panel->Object().ActiveSelf()) << panel->Object().Name();
    EXPECT_EQ(GameOverGUIManager::Instance.Get(), screens.gameOver);
    EXPECT_EQ(GamePauseGUIManager::Instance.Get(), screens.pause);
    EXPECT_EQ(LevelCompletionGUIManager::Instance.Get(), screens.completed);
    EXPECT_EQ(ArrowsOverGUIManager::Instance.Get(), screens.arrowsOver);
    // Every button active when the first frames ran: the rig's buttons now (the zoom slider
    // hides its own fire button at its first frame, so the lists may hold that one too).
    const std::vector<kit::TouchButton*> activeNow = rig->Buttons();
    // At least as many and not exactly as many, because a collected button may have been hidden
    // since.
    ASSERT_GE(rigButtons.size(), activeNow.size());
    for (kit::TouchButton* button : activeNow) {
        EXPECT_NE(std::find(rigButtons.begin(), rigButtons.end(), button), rigButtons.end())
            << button->Object().Path();
    }
    // The pause panel's list is left out because rigButtons is itself a copy of it. The other two
    // must match it in order as well as in content.
    for (const RigButtons* collected :
         {&screens.gameOver->RigComponents, &screens.arrowsOver->RigComponents}) {
        ASSERT_EQ(collected->size(), rigButtons.size());
        for (size_t i = 0; i < rigButtons.size(); ++i)
            EXPECT_EQ((*collected)[i].Get(), rigButtons[i]);
    }
    // Guards the call to back() on the next line, which is undefined for an empty vector.
    ASSERT_FALSE(screens.completed->ObjectsToHide.empty());
    EXPECT_EQ(screens.completed->ObjectsToHide.back().Get(), &rig->Object())
        << "the level-completed panel hides the whole rig";
    EXPECT_EQ(screens.pause->FPSPlayerComponent.Get(), player);
}

/// A result panel: what hides the controls, what opens it, and whether it switches the rig's
/// buttons off (the level-completed panel hides the whole rig instead).
struct ResultPanelCase {
    const char* name;
    // The panel is reached through a function because the cases are set up before any level
    // exists; the fixture's screens are passed in when the test runs.
    std::function<Component&(LevelScreens&)> manager;
    // Takes the controls away without opening the panel; the test checks the two steps apart.
    std::function<void(LevelScreens&)> hideControls;
    std::function<void(LevelScreens&)> open;
    // Also tells whether the rig object stays active, since a panel uses one way or the other:
    // buttons off with the rig shown, or the rig hidden with its buttons left on.
    bool disablesRigButtons;
};

// Lets GoogleTest print the case by name; the functions in it have no readable form.
void PrintTo(const ResultPanelCase& c, std::ostream* out) {
    *out << c.name;
}

class ResultPanelTest : public ScreensTest,
                        public ::testing::WithParamInterface<ResultPanelCase> {};

TEST_P(ResultPanelTest, HidesTheControlsThenFadesInOnRealTimeWhileTimeStands) {
    const ResultPanelCase& c = GetParam();
    StartLevel();
    Component& manager = c.manager(screens);
    Widget& widget = *manager.GetComponent<Widget>();

    // First step: only the controls change, and the panel must stay closed until it is opened
    // below.
    c.hideControls(screens);
    EXPECT_FALSE(screens.counters->ActiveSelf());
    EXPECT_FALSE(otherControl->ActiveSelf());
    // With the flag set the buttons must be off. For the level-completed panel it is clear, so
    // they must still be on although the rig is hidden.
    EXPECT_TRUE(AllEnabled(rigButtons, !c.disablesRigButtons));
    EXPECT_EQ(rig->Object().ActiveSelf(), c.disablesRigButtons)
        << "only the level-completed panel hides the rig";
    EXPECT_FALSE(manager.Object().ActiveSelf()) << "hiding the controls does not open the panel";

    // With the scale at 0 the game clock stops, so a fade driven by game time would stay at 0
    // below.
    Time::SetScale(0);
    const double gameTime = Time::Game();
    c.open(screens);
    EXPECT_TRUE(manager.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(widget.alpha, 0) << "the fade starts transparent";
    // Partway through the fade. The bounds are wide, so they prove a gradual change without fixing
    // the curve or the exact duration.
    RunReal(0.25);
    EXPECT_GT(widget.alpha, 0.2f);
    EXPECT_LT(widget.alpha, 1.0f);
    // Brings the total to 0.75 s of real time, by which the fade must have ended.
    RunReal(0.5);
    EXPECT_FLOAT_EQ(widget.alpha, 1);
    // An exact comparison is right here, because the clock must not have moved at all.
    EXPECT_EQ(Time::Game(), gameTime) << "the game clock stood still meanwhile";
}

// The functions that return a manager spell out Component& because a lambda without it would
// return the object by value. Only the level-completed case passes false, as it hides the rig as a
// whole.
INSTANTIATE_TEST_SUITE_P(
    Panels, ResultPanelTest,
    ::testing::Values(
        ResultPanelCase{"GameOver", [](LevelScreens& s) -> Component& { return *s.gameOver; },
                        [](LevelScreens& s) { s.gameOver->GirlDied(); },
                        [](LevelScreens& s) { s.gameOver->TweenGameOver(); }, true},
        ResultPanelCase{"ArrowsOver", [](LevelScreens& s) -> Component& { return *s.arrowsOver; },
                        [](LevelScreens& s) { s.arrowsOver->ArrowsOverd(); },
                        [](LevelScreens& s) { s.arrowsOver->TweenArrowsOverOn(); }, true},
        ResultPanelCase{"LevelCompleted",
                        [](LevelScreens& s) -> Component& { return *s.completed; },
                        [](LevelScreens& s) { s.completed->LevelCompleted(); },
                        [](LevelScreens& s) { s.completed->TweenLevelCompletedGUI(); }, false}),
    [](const ::testing::TestParamInfo<ResultPanelCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(ScreensTest, LevelCompletedShowsItsEffectAndItsReturnHidesIt) {
    StartLevel();
    SceneObject& effect = *screens.completed->LightingParticleObj;
    EXPECT_FALSE(effect.ActiveSelf());
    screens.completed->LevelCompleted();
    // The effect's own switch is already on while the panel is still closed.
    EXPECT_TRUE(effect.ActiveSelf());
    screens.completed->TweenLevelCompletedGUI();
    EXPECT_TRUE(effect.ActiveInHierarchy()) << "shown with the panel";
    // Lets the panel fade in before its button is tapped.
    RunReal(1);
    Tap(ButtonOn(*screens.completed, "Card/Menu"));
    EXPECT_FALSE(effect.ActiveSelf());
}

TEST_F(ScreensTest, TheLevelCompletedPanelOpensWithThePauseWidgetTransparent) {
    StartLevel();
    // Makes sure the pause widget is opaque at first, so the 0 expected later comes from the level
    // being completed.
    ASSERT_FLOAT_EQ(screens.pause->PanelWidget().alpha, 1);
    // No targets left makes CheckStats take the completed branch, which opens the panel after a
    // delay.
    player->targets = 0;
    player->CheckStats();
    RunReal(1.5);
    EXPECT_FALSE(screens.completed->Object().ActiveSelf()) << "2 s of real time first";
    // 1.5 + 0.6 = 2.1 s, just past the delay of 2 s.
    RunReal(0.6);
    EXPECT_TRUE(screens.completed->Object().ActiveSelf());
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_FLOAT_EQ(screens.pause->PanelWidget().alpha, 0);
    EXPECT_TRUE(screens.completed->LightingParticleObj->ActiveInHierarchy());
    EXPECT_FALSE(rig->Object().ActiveSelf());
    EXPECT_FALSE(screens.counters->ActiveSelf());
    // The scale is 0 by now, so this second passes in real time only.
    RunReal(1);
    EXPECT_FLOAT_EQ(screens.completed->GetComponent<Widget>()->alpha, 1)
        << "faded in while time stands";
}

TEST_F(ScreensTest, ArrowsOverClosesAtOnceGivesTheControlsBackAndFadesInAgainWhenReopened) {
    StartLevel();
    ArrowsOverGUIManager& arrowsOver = *screens.arrowsOver;
    Widget& widget = *arrowsOver.GetComponent<Widget>();
    arrowsOver.ArrowsOverd();
    arrowsOver.TweenArrowsOverOn();
    RunReal(1);
    ASSERT_FLOAT_EQ(widget.alpha, 1);

    // Closing takes two calls: this one removes the panel, and ArrowsRecieved brings the controls
    // back. With the first alone the player would have no controls.
    arrowsOver.TweenarrowsOverOff();
    EXPECT_FLOAT_EQ(widget.alpha, 0) << "no fade out";
    EXPECT_FALSE(arrowsOver.Object().ActiveSelf());
    EXPECT_FALSE(screens.counters->ActiveSelf()) << "the controls come back with ArrowsRecieved";
    arrowsOver.ArrowsRecieved();
    EXPECT_TRUE(screens.counters->ActiveSelf());
    EXPECT_TRUE(otherControl->ActiveSelf());
    EXPECT_TRUE(AllEnabled(rigButtons, true));

    arrowsOver.ArrowsOverd();
    arrowsOver.TweenArrowsOverOn();
    // The reopened panel starts from transparent again and does not keep the alpha of the earlier
    // showing.
    EXPECT_FLOAT_EQ(widget.alpha, 0);
    RunReal(0.25);
    EXPECT_GT(widget.alpha, 0.2f);
    EXPECT_LT(widget.alpha, 1.0f);
}

TEST_F(ScreensTest, ThePausePanelShowsAtFullAlphaAtOnce) {
    StartLevel();
    GamePauseGUIManager& pause = *screens.pause;
    // Cleared by hand, so the 1 below can only come from opening the panel.
    pause.PanelWidget().alpha = 0;
    pause.TweenGamePauseGui();
    EXPECT_TRUE(pause.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(pause.PanelWidget().alpha, 1) << "no frame needed";
    EXPECT_FALSE(screens.counters->ActiveSelf());
    EXPECT_FALSE(otherControl->ActiveSelf());
    EXPECT_TRUE(AllEnabled(rigButtons, false));
    // With no tween on the object there is nothing that could fade it.
    EXPECT_EQ(pause.GetComponent<AlphaTween>(), nullptr);
}

TEST_F(ScreensTest, PauseDuringBulletTimeResumesAtTheBulletTimeScale) {
    StartLevel();
    // Flag, speed and the actual time scale are set together, as they would stand in the middle of
    // bullet time.
    player->bulletTimeActive = true;
    player->bulletTimeSpeed = 0.3f;
    Time::SetScale(0.3f);
    // The key goes through the touch rig's pause button and the input reader, not straight to the
    // player.
    PressKey("P");
    ASSERT_TRUE(player->paused) << "the rig's pause button paused the level";
    // The scale in force at the pause is kept here; resuming at a fixed 1 would end bullet time
    // early.
    EXPECT_FLOAT_EQ(player->pauseTime, 0.3f);
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(screens.pause->Object().ActiveSelf());

    // The tap has to work with time at a standstill, or the player could not leave the pause.
    Tap(ButtonOn(*screens.pause, "Card/Resume"));
    EXPECT_FALSE(player->paused);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.3f);
    EXPECT_FALSE(screens.pause->Object().ActiveSelf());
    // Resuming leaves the widget transparent, which is why opening the panel has to set its alpha
    // again.
    EXPECT_FLOAT_EQ(screens.pause->PanelWidget().alpha, 0);
    EXPECT_TRUE(AllEnabled(rigButtons, true));
    EXPECT_TRUE(screens.counters->ActiveSelf());
    PressKey("P");
    EXPECT_TRUE(player->paused) << "the controls respond again";
}

TEST_F(ScreensTest, ResumeRestoresExactlyItsOwnHiddenObjectsAndEveryRigButton) {
    SceneObject& arrowsOnly = engine->CreateObject("GemHint");
    // Only the arrows-over panel gets this object, which makes its list differ from the pause
    // panel's.
    screens.arrowsOver->ObjectsToHide.emplace_back(&arrowsOnly);
    StartLevel();
    // Hides the extra object and switches the rig buttons off before the pause panel does the same
    // to its own list.
    screens.arrowsOver->ArrowsOverd();
    ASSERT_FALSE(arrowsOnly.ActiveSelf());
    ASSERT_TRUE(AllEnabled(rigButtons, false));

    screens.pause->TweenGamePauseGui();
    // Hidden objects are kept in a list per panel, but a button has a single isEnabled flag with
    // no record of who cleared it. Resuming therefore switches on buttons that another panel
    // disabled.
    screens.pause->ResumeGame();
    EXPECT_TRUE(screens.counters->ActiveSelf());
    EXPECT_TRUE(otherControl->ActiveSelf());
    EXPECT_FALSE(arrowsOnly.ActiveSelf()) << "not on the pause panel's list";
    EXPECT_TRUE(AllEnabled(rigButtons, true))
        << "including the buttons the arrows-over panel disabled";
}

TEST_F(ScreensTest, RigButtonsInactiveAtTheFirstFrameAreNeverTouched) {
    StartLevel();
    // Made active only after the panels collected their buttons, so it is missing from their
    // lists.
    idleButton->Object().SetActive(true);
    // First half: the button starts disabled, so any panel that gives controls back to it would be
    // noticed.
    idleButton->isEnabled = false;
    screens.pause->TweenGamePauseGui();
    screens.pause->ResumeGame();
    screens.arrowsOver->ArrowsOverd();
    screens.arrowsOver->ArrowsRecieved();
    EXPECT_FALSE(idleButton->isEnabled) << "never enabled";
    // Second half: the button starts enabled, so any panel that takes controls away from it would
    // be noticed.
    idleButton->isEnabled = true;
    screens.gameOver->GirlDied();
    screens.arrowsOver->ArrowsOverd();
    screens.pause->TweenGamePauseGui();
    EXPECT_TRUE(idleButton->isEnabled) << "never disabled";
    for (const RigButtons* collected :
         {&screens.gameOver->RigComponents, &screens.pause->RigComponents,
          &screens.arrowsOver->RigComponents}) {
        for (const auto& button : *collected) EXPECT_NE(button.Get(), idleButton);
    }
}

}  // namespace
}  // namespace game::screenstest
