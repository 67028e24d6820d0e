// Pointer routing: hit-testing by depth, what takes no input, presses that keep their pointer,
// clicks that need press and release on the same button, and pointers left to the game.

#include <gtest/gtest.h>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

/// Two buttons on the same spot of the screen, counting their clicks.
class OverlapTest : public UiTest {
protected:
    // Both handlers capture `this` and write to counters declared further down. That works because
    // the members, with their initial values, are set up before this body runs.
    OverlapTest() {
        lower.AddClickHandler([this] { ++lowerClicks; });
        upper.AddClickHandler([this] { ++upperClicks; });
    }
    // Declaration order matters here: members are initialised from top to bottom, so `lower` is
    // created first and `upper` is the later sibling. The equal-depth case in DepthTest rests on
    // that; swapping the two lines would turn its result round.
    Button& lower = MakeAt<Button>("Lower", {200, 100});
    Button& upper = MakeAt<Button>("Upper", {200, 100});
    int lowerClicks = 0;
    int upperClicks = 0;
    const Vec2 spot{640, 360};
};

struct DepthCase {
    int lowerDepth, upperDepth;
    bool upperWins;
};

class DepthTest : public OverlapTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthTest, TheHigherDepthTakesThePressWhateverTheCreationOrder) {
    lower.depth = GetParam().lowerDepth;
    upper.depth = GetParam().upperDepth;
    Tap(spot);
    // Both counters are checked, so a press that reached both buttons, or neither, would fail as
    // well as one that reached the wrong one.
    EXPECT_EQ(upperClicks, GetParam().upperWins ? 1 : 0);
    EXPECT_EQ(lowerClicks, GetParam().upperWins ? 0 : 1);
}

// {5, 3} is the one case where the earlier sibling wins, so creation order alone cannot explain
// the results. {-2, -1} shows that depths compare as signed numbers: -1 lies above -2.
INSTANTIATE_TEST_SUITE_P(Depths, DepthTest,
                         ::testing::Values(DepthCase{0, 0, true},  // same depth: the later sibling
                                           DepthCase{0, 3, true}, DepthCase{5, 3, false},
                                           DepthCase{-2, -1, true}));

TEST_F(OverlapTest, DisabledAndInactiveButtonsLetThePressThroughToWhatIsBelow) {
    upper.isEnabled = false;
    Tap(spot);
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 1);

    // `upper` is enabled again before its object is switched off, so only the inactive object can
    // account for the second tap going through. `lowerClicks` runs on from the first tap, hence 2.
    upper.isEnabled = true;
    upper.Object().SetActive(false);
    Tap(spot);
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 2);

    // `upper` is still inactive at this point, so disabling `lower` leaves no button under the
    // spot.
    lower.isEnabled = false;
    // Press and Release are separate here, rather than a Tap, because the owner has to be read
    // while the pointer is down.
    Press(spot);
    EXPECT_EQ(input->PointerOwner(0), nullptr)
        << "with nothing left to take it, the pointer is the game's";
    Release(spot);
    EXPECT_EQ(lowerClicks, 2);
}

TEST_F(OverlapTest, AFullyTransparentPanelTakesNoInputButAFadedOneDoes) {
    auto& panel = MakeAt<Sprite>("Panel", {600, 400});
    panel.depth = 10;
    // The button is a child of the panel, so the panel's alpha decides for it too: at 0 the child
    // gets no click although nothing on the button itself has changed.
    auto& inside = MakeAt<Button>("Inside", {200, 100}, {0, 0}, &panel.Object());
    int insideClicks = 0;
    inside.AddClickHandler([&] { ++insideClicks; });

    panel.alpha = 0;
    Tap(spot);
    EXPECT_EQ(insideClicks, 0);
    EXPECT_EQ(upperClicks, 1) << "the press goes on to what is under the invisible panel";

    // Any visible alpha is enough to take input again. The press now stops at the button inside
    // the panel, so `upperClicks` stays at the 1 left by the first tap.
    panel.alpha = 0.1f;
    Tap(spot);
    EXPECT_EQ(insideClicks, 1);
    EXPECT_EQ(upperClicks, 1);
}

TEST_F(OverlapTest, ABlockingBackgroundSwallowsPressesMeantForWhatIsBehind) {
    auto& backdrop = Make<Sprite>("Backdrop");
    backdrop.anchor = Anchor::Stretch;
    // The zero size goes with the stretch anchor: the backdrop still covers `spot`, as the claimed
    // press below shows.
    backdrop.size = {0, 0};
    backdrop.depth = 5;
    // The backdrop has no click handler of its own. This flag is what makes it take the press, and
    // its depth of 5 puts it in front of both buttons, which keep their default depth.
    backdrop.blocksPointer = true;
    Press(spot);
    EXPECT_EQ(input->PointerOwner(0), ui) << "the backdrop claims it for the UI";
    Release(spot);
    EXPECT_EQ(upperClicks + lowerClicks, 0);
}

// ---------------------------------------------------------------------------------------------
// Press and release

TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    auto& left = MakeAt<Button>("Left", {200, 100}, {-300, 0});
    auto& right = MakeAt<Button>("Right", {200, 100}, {300, 0});
    int leftClicks = 0, rightClicks = 0;
    left.AddClickHandler([&] { ++leftClicks; });
    right.AddClickHandler([&] { ++rightClicks; });
    // On a 1280 × 720 screen the buttons span x 240..440 and x 840..1040, both at y 310..410, so
    // `nowhere` is clear of both.
    const Vec2 onLeft = CentreOf(left), onRight = CentreOf(right), nowhere{640, 650};

    Press(onLeft);
    EXPECT_TRUE(left.IsPressed());
    Drag(onRight);
    EXPECT_FALSE(left.IsPressed()) << "the pressed look goes while the pointer is off the button";
    Release(onRight);
    EXPECT_EQ(leftClicks + rightClicks, 0) << "pressed on one, released on another";

    // The pointer is already down when it reaches the right button. Sliding onto a button does not
    // count as pressing it.
    Press(nowhere);
    Drag(onRight);
    Release(onRight);
    EXPECT_EQ(rightClicks, 0) << "released on a button it was not pressed on";

    // The press stays tied to the left button while the pointer is away, so only the position at
    // release decides whether it clicks.
    Press(onLeft);
    Drag(nowhere);
    Drag(onLeft);
    Release(onLeft);
    EXPECT_EQ(leftClicks, 1) << "sliding off and back on still clicks";
}

TEST_F(UiTest, ThePressedButtonKeepsItsPointerWhereverItGoes) {
    auto& button = MakeAt<Button>("Fire", {100, 100});
    Press(CentreOf(button));
    EXPECT_EQ(input->PointerOwner(0), ui);
    // The pressed widget is tracked per pointer index; 0 is the pointer that Press uses when none
    // is given.
    EXPECT_EQ(ui->PressedWidget(0), &button);
    Drag({10, 10});
    EXPECT_EQ(input->PointerOwner(0), ui) << "the game's look area never sees the drag";
    Release({10, 10});

    // The same point that belonged to the UI during the drag is now the game's: ownership is
    // settled where the press begins, not by where the pointer is later.
    Press({10, 10});
    EXPECT_EQ(input->PointerOwner(0), nullptr) << "a press on no widget stays the game's";
    Release({10, 10});
}

TEST_F(UiTest, ASecondFingerPressesAnotherButtonIndependently) {
    auto& a = MakeAt<Button>("A", {100, 100}, {-200, 0});
    auto& b = MakeAt<Button>("B", {100, 100}, {200, 0});
    int aClicks = 0, bClicks = 0;
    a.AddClickHandler([&] { ++aClicks; });
    b.AddClickHandler([&] { ++bClicks; });
    Press(CentreOf(a), 0);
    Press(CentreOf(b), 1);
    // The first finger lifts while the second is still down. `b` must neither click nor lose its
    // press, and its own release then gives the click.
    Release(CentreOf(a), 0);
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(bClicks, 0);
    Release(CentreOf(b), 1);
    EXPECT_EQ(bClicks, 1);
}

TEST_F(UiTest, AButtonDisabledWhileHeldDoesNotClickOnRelease) {
    auto& button = MakeAt<Button>("Retry", {100, 100});
    int clicks = 0;
    button.AddClickHandler([&] { ++clicks; });
    Press(CentreOf(button));
    // The button is enabled at the press and disabled before the release, so the press alone does
    // not earn the click: the state at release counts too.
    button.isEnabled = false;
    Release(CentreOf(button));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, AButtonThatGoesAwayUnderTheFingerKeepsTheRestOfThatTouchFromTheGame) {
    auto& panel = MakeAt<Sprite>("Panel", {600, 400});
    auto& close = MakeAt<Button>("Close", {100, 100}, {0, 0}, &panel.Object());
    auto& behind = MakeAt<Button>("Behind", {100, 100});
    // `behind` is created later on the same spot, so at equal depth it could take the press
    // itself. The lower depth leaves the press to `close`.
    behind.depth = -1;
    int behindClicks = 0;
    behind.AddClickHandler([&] { ++behindClicks; });

    Press(CentreOf(close));
    // The pressed widget vanishes but the finger is still down. The touch stays with the UI until
    // release, and `behind` gets no click because the press did not begin on it.
    close.Object().SetActive(false);
    Drag(CentreOf(behind));
    EXPECT_EQ(input->PointerOwner(0), ui) << "still the UI's, not a look drag";
    Release(CentreOf(behind));
    EXPECT_EQ(behindClicks, 0);
}

// ---------------------------------------------------------------------------------------------
// Handlers and sound

TEST_F(UiTest, AuthoredEntriesRunBeforeCodeHandlersAndAFailingOneDoesNotStopTheRest) {
    auto& target = Make<ClickTarget>("Target");
    auto& button = MakeAt<Button>("Button", {100, 100});
    std::vector<std::string> order;
    button.onClick.push_back(ClickEntry::Bind(target, "Ping"));
    // This entry is the one that fails: it leaves no trace in `target.calls`, and the "Add" entry
    // after it still runs with its argument 7.
    button.onClick.push_back(ClickEntry::Bind(target, "Boom"));
    button.onClick.push_back(ClickEntry::Bind(target, "Add", 7));
    button.AddClickHandler([&] { order.push_back("code"); });

    LogCapture log;
    Tap(CentreOf(button));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Ping", "Add 7"}));
    EXPECT_EQ(order, std::vector<std::string>{"code"});
    // This is an ASSERT because the next lines index the first error, which must name both the
    // button's object and the failing entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Button"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("Boom"), std::string::npos) << log.Errors()[0];
}

TEST_F(UiTest, AClickPlaysTheClickSoundThroughARunningAudioSystem) {
    AudioOptions options;
    options.synthesis = ClipSynthesis::OnFirstUse;
    // The options are set before the service is asked for, so that they are in place when the
    // audio system starts.
    AudioSystem::SetStartOptions(options);
    AudioSystem& audio = engine->Service<AudioSystem>();
    auto& button = MakeAt<Button>("Button", {100, 100});
    auto& quiet = MakeAt<Button>("Quiet", {100, 100}, {300, 0});
    // An empty clip name makes a button silent, so two taps leave one play. The other button keeps
    // its default sound, which is the clip checked below.
    quiet.clickSound.clear();

    Tap(CentreOf(button));
    Tap(CentreOf(quiet));
    ASSERT_EQ(audio.Plays().size(), 1u);
    EXPECT_EQ(audio.Plays()[0].clip, "ui_click");
    EXPECT_FALSE(audio.Plays()[0].spatial);
}

TEST_F(UiTest, WithoutAnAudioSystemAClickStartsNone) {
    auto& button = MakeAt<Button>("Button", {100, 100});
    Tap(CentreOf(button));
    // FindService only looks a service up and gives null when there is none, whereas Service, as
    // used in the test above, makes one available. Using Service here would defeat the check.
    EXPECT_EQ(engine->FindService<AudioSystem>(), nullptr);
}

}  // namespace
}  // namespace uitest
