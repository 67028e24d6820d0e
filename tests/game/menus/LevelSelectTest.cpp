// The level-select screen built by MenuScreenLayout over the fixture scene list: the enabling
// and marker passes, the number labels, the scroll position, the button names, the launch
// overlay, the press that loads a level behind the progress bar, and the store links.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/SettingsKeys.h"
#include "game/menus/AudioManager.h"
#include "game/menus/LevelLabelDummy.h"
#include "game/menus/LevelsManager.h"
#include "game/menus/MenuScreenLayout.h"
#include "game/menus/SpinnerDummy.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Slider.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace game::menustest {
namespace {

// Common ground for the level-select tests. OpenMenu builds the screen without running a frame, so
// a test can still write unlock keys or widget values; the next frame turns them into enabled
// buttons, labels, markers and a scroll position. Positions count from zero: position p stands for
// scene p + 1 and is opened by the key of level p, so key 2 enables ButtonAt(2), which loads scene
// 3. Position 0 needs no key.
class LevelSelectTest : public MenusTest {
protected:
    explicit LevelSelectTest(const std::string& content = "content") : MenusTest(content) {}

    /// The menu scene with an audio manager (launch flag as given) and the built screen; the
    /// first frame has not run yet.
    void OpenMenu(bool launching = false) {
        StartEmpty(kMenuScene);
        // The flag has to be in place before the screen's first frame, because it decides whether
        // the launch overlay or the level list shows.
        MakeAudioManager().isLauncer = launching;
        SceneObject& root = engine->CreateObject("LevelSelect");
        menu = BuildMenuScreen(root);
    }
    // Writes 1 under each level's key and leaves the other keys alone. Call it after OpenMenu,
    // which creates the scene, and before the frame that reads the keys.
    void SetUnlocked(std::initializer_list<int> levels) {
        for (int level : levels) engine->Settings().SetInt(keys::LevelKey(level), 1);
    }
    const std::vector<Ref<SceneObject>>& Buttons() const { return menu.levels->Levels; }
    // The position is checked by at(), which throws when it is out of range, so a wrong index
    // fails the test instead of reading past the list.
    Button& ButtonAt(size_t p) const { return *Buttons().at(p)->GetComponent<Button>(); }
    // The true argument has to let the search reach inactive children: a hidden label must still
    // be found, since the result is dereferenced before its state is read.
    bool LabelShown(size_t p) const {
        return Buttons()
            .at(p)
            ->GetComponentInChildren<LevelLabelDummy>(true)
            ->Object()
            .ActiveSelf();
    }
    bool IndicatorShown(size_t p) const {
        return Buttons().at(p)->GetComponentInChildren<SpinnerDummy>(true)->Object().ActiveSelf();
    }

    // Filled by OpenMenu; the helpers above dereference menu.levels, so none of them may be called
    // earlier.
    MenuScreen menu;
};

TEST_F(LevelSelectTest, BuildsOneButtonPerLevelSceneNamedWithItsSceneNumber) {
    OpenMenu();
    // The fixture lists the levels as scenes 1 to 7, so position 0 is "B1" and position 6 is "B7".
    // The practice button carries the number of its own scene, 9.
    ASSERT_EQ(Buttons().size(), 7u);
    for (size_t p = 0; p < Buttons().size(); ++p) {
        EXPECT_EQ(Buttons()[p]->Name(), "B" + std::to_string(p + 1));
        EXPECT_EQ(LevelsManager::SceneNumberFromName(Buttons()[p]->Name()),
                  static_cast<int>(p + 1));
    }
    ASSERT_NE(menu.practice, nullptr);
    EXPECT_EQ(menu.practice->Name(), "S9");
}

/// Stored unlock keys and what each button shows after the first frame.
struct MarkerCase {
    const char* name;
    std::vector<int> unlocked;
    // One 0 or 1 per button position. A label shows when the following button is enabled too, or
    // on an enabled last button; the indicator shows on an enabled button whose successor is
    // locked.
    std::vector<int> enabled, label, indicator;
    // Expected count of the "Next Not Enabled" log line. It matches the indicators after position
    // 0: a fresh install marks button 0 yet logs nothing.
    int nextNotEnabled;
};

class MarkerTest : public LevelSelectTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerTest, EnablesFromTheUnlockKeysAndMarksTheHighestUnlockedLevel) {
    const MarkerCase& c = GetParam();
    OpenMenu();
    // The first start locks every level but the first.
    for (int k = 1; k < 70; ++k) engine->Settings().SetInt(keys::LevelKey(k), 0);
    // Written after the reset loop, which would otherwise set these keys back to 0, and before the
    // frame that reads them.
    for (int level : c.unlocked) engine->Settings().SetInt(keys::LevelKey(level), 1);
    engine->Frame();
    // Stops the test on a size mismatch, since the loop below indexes the expected lists by button
    // position.
    ASSERT_EQ(Buttons().size(), c.enabled.size());
    for (size_t p = 0; p < Buttons().size(); ++p) {
        EXPECT_EQ(ButtonAt(p).isEnabled, c.enabled[p] == 1) << "button " << p;
        EXPECT_EQ(LabelShown(p), c.label[p] == 1) << "label of button " << p;
        EXPECT_EQ(IndicatorShown(p), c.indicator[p] == 1) << "indicator of button " << p;
    }
    EXPECT_EQ(log.CountOf("Next Not Enabled"), c.nextNotEnabled);
}

// The Gap case shows that each button is judged by its own key and its successor's, not by one
// highest level. Keys 1 and 3 enable positions 1 and 3 besides 0; positions 0 and 2 have an
// enabled successor and show labels, while 1 and 3 are followed by locked buttons and show
// indicators, hence two log lines.
INSTANTIATE_TEST_SUITE_P(
    Progress, MarkerTest,
    ::testing::Values(
        MarkerCase{"FreshInstall",
                   {},
                   {1, 0, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0},
                   {1, 0, 0, 0, 0, 0, 0},
                   0},
        MarkerCase{"FirstLevelDone",
                   {1},
                   {1, 1, 0, 0, 0, 0, 0},
                   {1, 0, 0, 0, 0, 0, 0},
                   {0, 1, 0, 0, 0, 0, 0},
                   1},
        MarkerCase{"AllUnlocked",
                   {1, 2, 3, 4, 5, 6},
                   {1, 1, 1, 1, 1, 1, 1},
                   {1, 1, 1, 1, 1, 1, 1},
                   {0, 0, 0, 0, 0, 0, 0},
                   0},
        MarkerCase{
            "Gap", {1, 3}, {1, 1, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 0, 0}, 2}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

TEST_F(LevelSelectTest, LabelsEveryButtonButTheFirstWithItsPositionPlusOne) {
    OpenMenu();
    // Overwrites the authored texts with a marker, so a label that the first frame leaves alone
    // can be told from one it rewrites.
    for (const Ref<SceneObject>& b : Buttons()) b->GetComponentInChildren<Label>(true)->text = "?";
    engine->Frame();
    EXPECT_EQ(Buttons()[0]->GetComponentInChildren<Label>(true)->text, "?")
        << "button 0 keeps its authored label";
    for (size_t p = 1; p < Buttons().size(); ++p) {
        EXPECT_EQ(Buttons()[p]->GetComponentInChildren<Label>(true)->text, std::to_string(p + 1));
    }
}

struct ScrollCase {
    const char* name;
    std::vector<int> unlocked;
    float expected;  ///< the authored 0.42 when no key of the table holds 1
};

class ScrollTest : public LevelSelectTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, ScrollsToTheHighestProgressKeyOfTheTable) {
    OpenMenu();
    for (int level : GetParam().unlocked) engine->Settings().SetInt(keys::LevelKey(level), 1);
    // A start value that no table entry gives, so an unchanged 0.42 proves that the pass did not
    // touch the bar.
    menu.scrollBar->SetValue(0.42f);
    engine->Frame();
    EXPECT_FLOAT_EQ(menu.scrollBar->Value(), GetParam().expected);
}

// The order in which keys are written does not matter, only which are set: 10 and 31 together give
// the position for 31. Keys 1 to 6 have no entry, so the bar stays at 0.42.
INSTANTIATE_TEST_SUITE_P(Keys, ScrollTest,
                         ::testing::Values(ScrollCase{"L58WinsOverLowerKeys", {7, 31, 58}, 1.0f},
                                           ScrollCase{"OnlyTheFirstSix", {1, 2, 3, 4, 5, 6}, 0.42f},
                                           ScrollCase{"L7", {1, 7}, 0.1012754f},
                                           ScrollCase{"L31AndL10", {10, 31}, 0.5265816f},
                                           ScrollCase{"L55", {55, 56, 57}, 0.9518878f}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SceneNumberFromNameTest, ReadsOneDigitOfTwoCharactersElseTheSecondAndThird) {
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    // Length picks the rule. "B7" has two characters, so its one digit is read. Longer names use
    // the second and third characters and ignore the rest, so "B123" gives 12 and "B05" gives 5.
    // "B1x" gives nothing, as there is no falling back to the single digit.
    for (const Case& c : std::vector<Case>{{"B7", 7},
                                           {"B12", 12},
                                           {"B123", 12},
                                           {"S62x", 62},
                                           {"B05", 5},
                                           {"B", std::nullopt},
                                           {"Bx", std::nullopt},
                                           {"B1x", std::nullopt},
                                           {"Bx1", std::nullopt},
                                           {"", std::nullopt}}) {
        EXPECT_EQ(LevelsManager::SceneNumberFromName(c.name), c.number) << c.name;
    }
}

TEST_F(LevelSelectTest, ALevelActionWithANameThatCarriesNoNumberLoadsNothing) {
    OpenMenu();
    engine->Frame();
    menu.levels->LevelLoadAction("Bx");
    // Runs past the one-second wait that precedes a real load, so a load that was merely delayed
    // would be noticed.
    RunReal(1.5);
    EXPECT_EQ(menu.levels->CurrentLoad(), nullptr);
    EXPECT_TRUE(menu.list->ActiveSelf());
    EXPECT_FALSE(log.Contains("Loading Scene "));
}

TEST_F(LevelSelectTest, TheLaunchOverlayShowsForTwoAndAHalfSecondsOnTheFirstVisitOnly) {
    OpenMenu(true);
    engine->Frame();
    EXPECT_TRUE(menu.loading->ActiveSelf());
    EXPECT_FALSE(menu.list->ActiveSelf());
    RunReal(2.4);
    EXPECT_TRUE(menu.loading->ActiveSelf()) << "still up before 2.5 s";
    // Brings the total to 2.55 s, just over the limit, with the earlier check at 2.4 s just under
    // it.
    RunReal(0.15);
    EXPECT_FALSE(menu.loading->ActiveSelf());
    EXPECT_TRUE(menu.list->ActiveSelf());

    // Coming back from a level: the flag was cleared by the first load, the list shows at once.
    ASSERT_TRUE(AudioManager::instance);
    // Cleared by hand, because no level has been loaded in this test; the press test below checks
    // that a press clears it.
    AudioManager::instance->isLauncer = false;
    SceneObject& again = engine->CreateObject("LevelSelectAgain");
    MenuScreen second = BuildMenuScreen(again);
    engine->Frame();
    EXPECT_FALSE(second.loading->ActiveSelf());
    EXPECT_TRUE(second.list->ActiveSelf());
}

TEST_F(LevelSelectTest, APressCoversTheScreenWaitsOneRealSecondThenTheProgressBarFollowsTheLoad) {
    // Opens in launch state so that the press has a set flag to clear. The three seconds that
    // follow let the overlay go, since the list is hidden until then.
    OpenMenu(true);
    SetUnlocked({1, 2});
    engine->Frame();
    RunReal(3);
    ASSERT_TRUE(ButtonAt(2).isEnabled);

    Tap(ButtonAt(2));
    EXPECT_FALSE(AudioManager::instance->isLauncer);
    EXPECT_EQ(PlatformServices::Get().Device().SleepTimeout(), 100);
    EXPECT_EQ(Screen::TargetFrameRate(), 59);
    EXPECT_TRUE(menu.loading->ActiveSelf());
    EXPECT_FALSE(menu.list->ActiveSelf());
    // Accepts a fade that is still running or one that has already reached full cover, so the
    // check does not depend on the fade's length.
    EXPECT_TRUE(menu.loading->GetComponent<AlphaTween>()->IsPlaying() ||
                menu.loading->GetComponent<AlphaTween>()->Factor() == 1.0f);
    EXPECT_TRUE(log.Contains("Loading Scene 3"));
    EXPECT_TRUE(log.Contains("3 LLLLLLLLLLLL"));

    // Time scale does not stretch the wait: it is real time.
    Time::SetScale(0.25f);
    const double pressed = engine->Clock().real;
    while (!menu.levels->CurrentLoad() && engine->Clock().real < pressed + 2) engine->Frame();
    ASSERT_NE(menu.levels->CurrentLoad(), nullptr);
    EXPECT_GE(engine->Clock().real - pressed, 1.0 - 1e-6);
    // Leaves three frames of slack above one second, as the wait can only end on a frame boundary;
    // the lower bound allows for rounding in the summed clock.
    EXPECT_LT(engine->Clock().real - pressed, 1.0 + 3.0 / 60);
    EXPECT_EQ(menu.levels->CurrentLoad()->SceneNumber(), 3);

    // Keeps its own share of the load, so its state can still be read once the new scene has
    // replaced the menu.
    std::shared_ptr<AsyncLoad> load = menu.levels->CurrentLoad();
    std::vector<float> seen;
    // The cap of 100 frames ends the loop if the load never finishes; the assertion after it then
    // reports the failure.
    while (!load->IsDone() && seen.size() < 100) {
        // The bar takes the fraction the load reports when the sequence runs; the load moves
        // on at the end of the frame.
        const float reported = load->Progress();
        engine->Frame();
        // Leaves before the bar is read, because the menu it belongs to is replaced when the load
        // completes.
        if (load->IsDone()) break;
        seen.push_back(menu.progress->Value());
        EXPECT_FLOAT_EQ(menu.progress->Value(), reported) << "frame " << seen.size();
    }
    ASSERT_TRUE(load->IsDone());
    ASSERT_GE(seen.size(), 3u) << "the fixture load spreads over frames";
    // Sorting alone would accept a bar that never moves, so this also asks for a real rise from
    // first to last.
    EXPECT_LT(seen.front(), seen.back());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(ActiveSceneName(), "L3");
}

TEST_F(LevelSelectTest, AFailedLoadLiftsTheOverlaySoThePlayerCanChooseAgain) {
    OpenMenu();
    engine->Frame();
    // The fixture has no scene 42. Calling the method directly skips the buttons, which could only
    // name listed scenes.
    menu.levels->FadeAndLoadLevel(42);
    EXPECT_TRUE(menu.loading->ActiveSelf());
    // The failure only appears after the one-second wait. CurrentLoad is then set but marked as
    // failed, unlike the case of a name without a number, where no load is made.
    RunReal(1.1);
    ASSERT_NE(menu.levels->CurrentLoad(), nullptr);
    EXPECT_TRUE(menu.levels->CurrentLoad()->Failed());
    EXPECT_FALSE(menu.loading->ActiveSelf());
    EXPECT_TRUE(menu.list->ActiveSelf());
    EXPECT_EQ(engine->ActiveScene().Number(), kMenuScene);
}

TEST_F(LevelSelectTest, ThePracticeButtonOpensShotsTheSameWay) {
    OpenMenu();
    engine->Frame();
    Tap(*menu.practice->GetComponent<Button>());
    RunReal(1.2);
    // Gives the load up to 60 frames to finish and stops as soon as the scene changes.
    for (int i = 0; i < 60 && ActiveSceneName() != "Shots"; ++i) engine->Frame();
    EXPECT_EQ(ActiveSceneName(), "Shots");
}

TEST_F(LevelSelectTest, TheStoreButtonsOpenTheBuildsLinks) {
    OpenMenu();
    engine->Frame();
    Tap(*menu.rate->GetComponent<Button>());
    Tap(*menu.moreGames->GetComponent<Button>());
    const std::vector<std::string> opened = PlatformServices::Get().Urls().Opened();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://store.example.org/apps/menus-fixture",
                                        "https://store.example.org/developers/menus-fixture"}));
}

TEST_F(LevelSelectTest, TheVideoButtonShowsTheVideoPlacement) {
    OpenMenu();
    engine->Frame();
    Tap(*menu.video->GetComponent<Button>());
    ASSERT_EQ(AdCount(RecordingAds::Record::Kind::Video), 1);
    EXPECT_EQ(ads->Records().back().id, "video");
}

// The same screen over a longer project, for the two-digit button names and the far end of the
// scroll table.
class SixtyLevelsTest : public LevelSelectTest {
protected:
    SixtyLevelsTest() : LevelSelectTest("content60") {}
};

TEST_F(SixtyLevelsTest, SixtyButtonsLoadTheirOwnSceneAndTheLastUnlockedShowsNoIndicator) {
    OpenMenu();
    // Keys 1 to 59 are enough for sixty buttons, as position 59 is opened by key 59 and position 0
    // needs none. Key 58 is among them, which puts the scroll bar at 1.
    for (int k = 1; k < 60; ++k) engine->Settings().SetInt(keys::LevelKey(k), 1);
    engine->Frame();
    ASSERT_EQ(Buttons().size(), 60u);
    for (size_t p = 0; p < 60; ++p) {
        EXPECT_EQ(LevelsManager::SceneNumberFromName(Buttons()[p]->Name()),
                  static_cast<int>(p + 1));
        EXPECT_TRUE(ButtonAt(p).isEnabled);
        EXPECT_TRUE(LabelShown(p));
        EXPECT_FALSE(IndicatorShown(p));
    }
    EXPECT_FLOAT_EQ(menu.scrollBar->Value(), 1.0f);
    EXPECT_EQ(menu.practice->Name(), "S62");
}

}  // namespace
}  // namespace game::menustest
