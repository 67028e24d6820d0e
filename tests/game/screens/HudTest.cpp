// The HUD's gem spends: none held, with the arrows-over panel open (through its gem buttons),
// with no panel open, after the level was decided; and the gem-count display beside the
// buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/core/SettingsKeys.h"
#include "game/player/FPSPlayer.h"
#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/GemCountDisplay.h"
#include "game/screens/HUD.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "kit/controls/TouchButton.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/ScaleTween.h"
#include "platform/engine/ui/Widget.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace game::screenstest {
namespace {

/// One gem colour: its spend, its key, its price and its button on the arrows-over panel.
struct Gem {
    const char* name;
    bool purple;
    std::string_view key;
    // How many arrows one gem adds to the bow.
    int arrows;
    // Path of the button below the arrows-over panel's object, as passed to ButtonOn.
    const char* button;
};

const Gem kBlue{"Blue", false, keys::kBlueDiamonds, 3, "Card/Gems/BlueGem"};
const Gem kPurple{"Purple", true, keys::kPurpleDiamonds, 5, "Card/Gems/PurpleGem"};

// GoogleTest finds this overload through the type's namespace and prints the colour's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const Gem& gem, std::ostream* out) {
    *out << gem.name;
}

class GemTest : public ScreensTest, public ::testing::WithParamInterface<Gem> {
protected:
    void Spend() {
        if (GetParam().purple) {
            screens.hud->UsePurpleGem();
        } else {
            screens.hud->UseBlueGem();
        }
    }
    // The fallback of -1 keeps an absent key apart from a stored count of 0.
    int Stored() const { return engine->Settings().GetInt(GetParam().key, -1); }
    /// The count shown beside this colour's button.
    Label& CountLabel() {
        return GetParam().purple ? *screens.gems->purpleLabel : *screens.gems->blueLabel;
    }
};

TEST_F(ScreensTest, TheHudRegistersAsksForItsFrameRateAndLoadsTheStoredGems) {
    // Stored before the level starts, because the HUD reads its counts then. The instance and the
    // frame rate are checked before the start, as they belong to the earlier creation step.
    engine->Settings().SetInt(keys::kBlueDiamonds, 4);
    engine->Settings().SetInt(keys::kPurpleDiamonds, 2);
    EXPECT_EQ(HUD::Instance.Get(), screens.hud) << "set in the creation step";
    EXPECT_EQ(Screen::TargetFrameRate(), 59);
    StartLevel();
    EXPECT_TRUE(log.Contains("Hud start called"));
    EXPECT_EQ(screens.hud->BlueGems(), 4);
    EXPECT_EQ(screens.hud->PurpleGems(), 2);
}

TEST_P(GemTest, WithTheKeyAbsentASpendPlaysTheErrorClipOnly) {
    StartLevel();
    bow->ammo = 2;
    screens.hud->ArrowsLabel->text = "2";
    // Cleared right before the spend, so the exact comparison of the clip list covers the spend
    // alone and not what the start played.
    audio->ClearPlays();
    log.Clear();
    Spend();
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"gem_error"});
    EXPECT_EQ(bow->ammo, 2);
    EXPECT_EQ(screens.hud->ArrowsLabel->text, "2");
    // A refused spend must not create the key either, not even with a count of 0.
    EXPECT_FALSE(engine->Settings().HasKey(GetParam().key)) << "nothing stored";
    EXPECT_FALSE(log.Contains("Update Stats called"));
}

TEST_P(GemTest, ASpendOnTheArrowsOverPanelAddsItsArrowsAndClosesThePanel) {
    engine->Settings().SetInt(GetParam().key, 2);
    StartLevel();
    // An empty bow with targets left is what makes CheckStats open the panel, which also disables
    // the rig's buttons.
    bow->ammo = 0;
    player->targets = 2;
    player->CheckStats();
    ArrowsOverGUIManager& arrowsOver = *screens.arrowsOver;
    ASSERT_TRUE(arrowsOver.Object().ActiveSelf());
    ASSERT_FALSE(rigButtons.front()->isEnabled);
    RunReal(1);
    EXPECT_EQ(CountLabel().text, "2") << "the count held shows beside the button";

    audio->ClearPlays();
    // Goes through the panel's real button instead of Spend(), so the button's connection to the
    // HUD is tested as well.
    Tap(ButtonOn(arrowsOver, GetParam().button));
    EXPECT_EQ(bow->ammo, GetParam().arrows);
    EXPECT_EQ(screens.hud->ArrowsLabel->text, std::to_string(GetParam().arrows));
    EXPECT_EQ(screens.hud->TargetLabel->text, "2");
    EXPECT_EQ(Stored(), 1);
    EXPECT_FALSE(arrowsOver.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(arrowsOver.GetComponent<Widget>()->alpha, 0);
    for (kit::TouchButton* button : rigButtons)
        EXPECT_TRUE(button->isEnabled) << button->Object().Name();
    EXPECT_TRUE(screens.counters->ActiveSelf());
    EXPECT_TRUE(otherControl->ActiveSelf());
    const std::vector<std::string> clips = PlayedClips();
    // Searches the list instead of comparing it whole, so other clips played by the tap do not
    // matter.
    EXPECT_NE(std::find(clips.begin(), clips.end(), "gem_success"), clips.end());
    EXPECT_TRUE(screens.hud->ArrowsLabel->Object().GetComponent<ScaleTween>()->IsPlaying())
        << "the counter pops";

    // The next time the bow is empty the panel shows the count after the spend.
    bow->ammo = 0;
    player->CheckStats();
    engine->Frame();
    // Two gems were stored and one was spent, so the reopened panel must show 1 and not the count
    // from its first opening.
    EXPECT_EQ(CountLabel().text, "1");
}

TEST_P(GemTest, ASpendWithNoPanelOpenAddsTheArrowsAndLeavesThePanelsAlone) {
    engine->Settings().SetInt(GetParam().key, 1);
    StartLevel();
    bow->ammo = 4;
    player->targets = 3;
    Spend();
    // The arrows are added to those held, not put in their place: 4 + 3 = 7 for blue and 4 + 5 = 9
    // for purple.
    EXPECT_EQ(bow->ammo, 4 + GetParam().arrows);
    EXPECT_EQ(screens.hud->ArrowsLabel->text, std::to_string(4 + GetParam().arrows));
    EXPECT_EQ(Stored(), 0);
    // The managers have different types, so they are listed through their common base.
    for (Component* panel : std::vector<Component*>{screens.gameOver, screens.pause,
                                                    screens.completed, screens.arrowsOver}) {
        EXPECT_FALSE(panel->Object().ActiveSelf()) << panel->Object().Name();
    }
    EXPECT_TRUE(screens.counters->ActiveSelf());
    // The single gem is gone, so this second spend must change neither the ammo nor the stored
    // count.
    Spend();
    EXPECT_EQ(bow->ammo, 4 + GetParam().arrows) << "the last gem is gone";
    EXPECT_EQ(Stored(), 0) << "never below zero";
}

TEST_P(GemTest, ASpendOnceTheLevelIsDecidedTakesNoGem) {
    // Arrows can change none of these: the girl hit; the last target broken before anything
    // judged it; the level judged completed, its 2 s wait still running.
    engine->Settings().SetInt(GetParam().key, 2);
    StartLevel();
    bow->ammo = 0;
    // Clears the log before it spends, so the refusal message has to come from this very attempt
    // and not from an earlier one.
    auto spendInVain = [&](const char* when) {
        SCOPED_TRACE(when);
        log.Clear();
        Spend();
        EXPECT_EQ(Stored(), 2);
        EXPECT_EQ(bow->ammo, 0);
        EXPECT_FALSE(log.Contains("Update Stats called"));
        EXPECT_TRUE(log.Contains("Gem not spent: the level is decided"));
    };
    player->targets = 2;
    player->isGirlDead = true;
    spendInVain("the girl hit");
    // Reset so that the next refusal rests on the target count alone.
    player->isGirlDead = false;
    // CheckStats has not run yet, so the spend has to look at the number of targets itself and
    // cannot wait for a verdict.
    player->targets = 0;
    spendInVain("the last target broken, not judged yet");
    player->CheckStats();
    spendInVain("completed");
}

INSTANTIATE_TEST_SUITE_P(Gems, GemTest, ::testing::Values(kBlue, kPurple),
                         [](const ::testing::TestParamInfo<Gem>& info) {
                             // Becomes the suffix of the test's name, as in
                             // "Gems/GemTest.<test>/Blue"; GoogleTest accepts only letters, digits
                             // and underscores there.
                             return std::string(info.param.name);
                         });

TEST_F(ScreensTest, TheGemCountDisplayShowsTheStoredCountsAndFollowsEverySpend) {
    engine->Settings().SetInt(keys::kBlueDiamonds, 2);
    StartLevel();
    GemCountDisplay& display = *screens.gems;
    // Refreshed by hand, so the labels can be compared without running a frame.
    display.Refresh();
    EXPECT_EQ(display.blueLabel->text, "2");
    EXPECT_EQ(display.purpleLabel->text, "0") << "an absent key shows 0";
    bow->ammo = 5;
    player->targets = 3;
    screens.hud->UseBlueGem();
    display.Refresh();
    EXPECT_EQ(display.blueLabel->text, "1");
    // Written to the settings without going through the HUD, so a 7 on the label shows that the
    // display reads the stored value.
    engine->Settings().SetInt(keys::kPurpleDiamonds, 7);
    display.Refresh();
    EXPECT_EQ(display.purpleLabel->text, "7");
}

}  // namespace
}  // namespace game::screenstest
