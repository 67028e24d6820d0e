// The level's tuning (LevelPrefsManager) and the zoom slider (ZoomManager).
#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "game/player/ZoomManager.h"
#include "game/screens/HUD.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Slider.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::LevelOptions;
using gametest::PlayerLevel;

// Builds a PlayerLevel rig, changes its authored tuning, and calls Start so that LevelPrefsManager
// passes the numbers on to the bow, the player, the HUD and the look controller. Tuning has to be
// set before Start, because that is when it is copied. The zoom tests then drive ZoomManager,
// through the zoom input or directly, and check that the slider, the fire button and the bow's
// field of view change together. The last test goes through the touch rig, where the control found
// as "Fire" changes with the zoom.
TEST(LevelTuning, GrantsFiveExtraArrowsAndShowsTheCounts) {
    // Each pair is the authored count and the count after Start. The bonus of five is added even
    // to an authored 0.
    const std::pair<int, int> cases[] = {{20, 25}, {0, 5}};
    for (auto [authored, arrows] : cases) {
        PlayerLevel level;
        level.prefs->ThisMaxArrow = authored;
        level.prefs->ThisMaxTargets = 3;
        level.Start();
        EXPECT_EQ(game::LevelPrefsManager::Instance.Get(), level.prefs);
        // The bonus is written back into the field itself, so after Start it no longer holds the
        // authored number.
        EXPECT_EQ(level.prefs->ThisMaxArrow, arrows);
        EXPECT_EQ(level.bow->ammo, arrows);
        EXPECT_EQ(level.hud->ArrowsLabel->text, std::to_string(arrows));
        EXPECT_EQ(level.player->targets, 3);
        EXPECT_EQ(level.hud->TargetLabel->text, "3");
    }
}

TEST(LevelTuning, WritesTheLookLimits) {
    PlayerLevel level;
    level.prefs->ThisMinX = -30;
    level.prefs->ThisMaxX = 35;
    level.prefs->ThisMinY = -20;
    level.prefs->ThisMaxY = 25;
    level.Start();
    EXPECT_EQ(level.look->minimumX, -30);
    EXPECT_EQ(level.look->maximumX, 35);
    EXPECT_EQ(level.look->minimumY, -20);
    EXPECT_EQ(level.look->maximumY, 25);
}

TEST(LevelTuning, AddArrowsToBowLeavesTheLabelAlone) {
    PlayerLevel level;
    level.Start();
    level.prefs->AddArrowsToBow(3);
    // The rig's default tuning gives 25 arrows at the start, so three more make 28. The label
    // still reads 25, so a caller that wants the new count shown has to update it.
    EXPECT_EQ(level.bow->ammo, 28);
    EXPECT_EQ(level.hud->ArrowsLabel->text, "25");
}

TEST(ZoomSlider, HiddenFromTheFirstFrameWithItsMinimumFromTheTuning) {
    PlayerLevel level;
    level.prefs->ThisMaxZoomFov = 30;
    level.Start();
    EXPECT_FALSE(level.zoomSlider->Object().ActiveSelf());
    EXPECT_EQ(level.zoomSlider->MinValue(), 30);
    EXPECT_EQ(level.zoomManager->Slider(), level.zoomSlider);
}

TEST(ZoomSlider, ShowsWhileZoomedAndSetsTheBowsFieldOfView) {
    PlayerLevel level;
    level.Start();
    // In mode 1 a press flips the zoom and the release leaves it, so one tap zooms in and the next
    // zooms out.
    level.aiming->zoomMode = 1;
    level.Tap(&kit::InputReader::zoomHold);
    ASSERT_TRUE(level.player->zoomed);
    EXPECT_TRUE(level.zoomSlider->Object().ActiveSelf());
    EXPECT_FALSE(level.fireButton->Object().ActiveSelf());
    // Dragged to its minimum: the strongest magnification the level allows.
    level.zoomSlider->SetValue(0);
    // Zero lies below the slider's minimum, so the value stops at 40 and reaches the bow as its
    // field of view.
    EXPECT_EQ(level.bow->zoomFOV, 40);

    level.Frame(3);
    level.Tap(&kit::InputReader::zoomHold);
    ASSERT_FALSE(level.player->zoomed);
    EXPECT_FALSE(level.zoomSlider->Object().ActiveSelf());
    EXPECT_TRUE(level.fireButton->Object().ActiveSelf());
    // Zooming out puts both the bow and the slider back to 60, so the dragged 40 does not carry
    // over into the next zoom.
    EXPECT_EQ(level.bow->zoomFOV, 60);
    EXPECT_EQ(level.zoomSlider->Value(), 60);

    // The next zoom starts at the weakest magnification.
    level.Frame(3);
    level.Tap(&kit::InputReader::zoomHold);
    EXPECT_EQ(level.zoomSlider->Value(), 60);
    EXPECT_EQ(level.bow->zoomFOV, 60);
}

TEST(ZoomSlider, WithoutAFireButtonEachZoomSaysSo) {
    PlayerLevel level;
    level.zoomManager->FireButton.Reset();
    level.Start();
    // Created after Start, so messages logged during set-up are not counted.
    LogCapture log;
    level.zoomManager->ZoomIn();
    EXPECT_EQ(log.CountOf("FireButton is not attached to var"), 1);
    // The missing button costs a log message but does not stop the slider from being shown.
    EXPECT_TRUE(level.zoomSlider->Object().ActiveSelf());
    level.zoomManager->ZoomOut();
    // The count is cumulative: one message from ZoomIn and one from ZoomOut.
    EXPECT_EQ(log.CountOf("FireButton is not attached to var"), 2);
    EXPECT_EQ(log.CountOf("Zoom In"), 1);
    EXPECT_EQ(log.CountOf("Zoom Out"), 1);
}

// While zoomed the large fire button is hidden and the control beside the slider is the rig's
// "Fire": a zoomed shot goes through it, and the key bindings keep working.
TEST(ZoomSlider, TheFireControlBesideTheSliderIsTheRigsFireWhileZoomed) {
    PlayerLevel level(LevelOptions{.inputFromRig = true});
    level.Start();
    ASSERT_NE(level.rig, nullptr);
    // Both controls answer to the same name, so this lookup tells which of them currently takes
    // the shot.
    EXPECT_EQ(level.rig->FindButton(kit::TouchButton::kFire), level.fireButton);
    level.aiming->zoomMode = 1;
    level.Key("Z", true);
    level.Frame();
    level.Key("Z", false);
    level.Frame();
    ASSERT_TRUE(level.player->zoomed);
    EXPECT_EQ(level.rig->FindButton(kit::TouchButton::kFire), level.zoomedFireButton);

    level.Key("Space", true);
    level.Frame(3);
    EXPECT_TRUE(level.input->fireHold);
    EXPECT_TRUE(level.zoomedFireButton->IsHeld());
    level.Run(0.5);
    // Read while Space is still held, because the arrow leaves the bow on release; the count drops
    // by one after that.
    const int arrows = level.bow->ammo;
    level.Key("Space", false);
    level.Frame(2);
    EXPECT_EQ(level.bow->ammo, arrows - 1);
    EXPECT_GT(level.bow->shootStartTime, 0);
}
