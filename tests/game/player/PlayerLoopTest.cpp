// The player's per-frame loop: pause, the bullet-time regulator, the zoom toggle, the reticle.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/FPSPlayer.h"
#include "game/player/ZoomManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/MovementController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponPivot.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/ui/Widget.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::LevelOptions;
using gametest::PlayerLevel;

namespace {

// Steps the player through counted frames and checks what its loop does to the time scale, the
// zoom, the sounds and the reticle. A test starts a level, writes inputs or public fields of the
// player and its rig, advances, and then reads the state, the log or the recorded plays. The time
// scale is global and links the parts: bullet time moves it gradually, pause stops it and later
// restores it, and the reticle's delay counts in game time. Frames advance by a fixed amount of
// real time, so expected values can be worked out from kDt.
constexpr float kDt = static_cast<float>(PlayerLevel::kFrame);

struct RegulatorCase {
    const char* name;
    float scale;  ///< time scale before the frame
    bool active;  ///< bulletTimeActive
    bool restarting;
    float expected;  ///< time scale after the frame
};

class Regulator : public ::testing::TestWithParam<RegulatorCase> {};

}  // namespace

TEST_P(Regulator, MovesTheTimeScaleOneFrame) {
    const RegulatorCase& c = GetParam();
    PlayerLevel level;
    level.Start();
    game::FPSPlayer& p = *level.player;
    p.bulletTimeActive = c.active;
    // Set to match the flag, so the frame does not begin with the two out of step.
    p.bullettimefxstate = c.active;
    p.restarting = c.restarting;
    Time::SetScale(c.scale);
    level.Frame();
    // A fall from 1 gives 1 - 10/60 = 0.833. From 0.36 the step would reach 0.30, so it stops at
    // 0.35. A rise from 0.9 gives 0.945, still short of the snap, while 0.94 would reach 0.987 and
    // therefore becomes exactly 1.
    EXPECT_NEAR(Time::Scale(), c.expected, 1e-5f);
    // The physics step follows the scale the frame began with, not the one it ends with: in the
    // fall from 1 it is still 0.02 although the scale is already 0.833. The stopped and restarting
    // cases are left out.
    if (c.scale > 0 && !c.restarting) {
        EXPECT_NEAR(Time::PhysicsStep(), 0.02f * c.scale, 1e-7f);
    }
}

// The frame time of a frame is 1/60 s times the time scale it started with.
INSTANTIATE_TEST_SUITE_P(
    PlayerLoop, Regulator,
    ::testing::Values(
        RegulatorCase{"FallsAtTenPerSecond", 1.0f, true, false, 1.0f - 10 * kDt},
        RegulatorCase{"FallNeverOvershoots", 0.36f, true, false, 0.35f},
        RegulatorCase{"RisesAtThreePerSecond", 0.35f, false, false, 0.35f + 3 * 0.35f * kDt},
        RegulatorCase{"BelowTheSnapKeepsRising", 0.9f, false, false, 0.9f + 3 * 0.9f * kDt},
        RegulatorCase{"SnapsToOneWithin005", 0.94f, false, false, 1.0f},
        RegulatorCase{"LeavesAStoppedClock", 0.0f, true, false, 0.0f},
        RegulatorCase{"LeavesTheScaleWhileRestarting", 0.5f, false, true, 0.5f}),
    [](const ::testing::TestParamInfo<RegulatorCase>& info) {
        return std::string(info.param.name);
    });

TEST(PlayerLoop, EntryAndExitSoundsPlayOncePerActivation) {
    PlayerLevel level;
    level.Start();
    game::FPSPlayer& p = *level.player;
    // Ten frames bring the scale down to 0.35, but ten more lift it only to about 0.57. The second
    // activation therefore starts before time is back to normal, and its sounds must depend on the
    // flag and not on the scale.
    for (int shot = 0; shot < 2; ++shot) {
        p.bulletTimeActive = true;
        level.Frame(10);
        // A second writer switching it on again changes nothing.
        p.bulletTimeActive = true;
        level.Frame(10);
        p.bulletTimeActive = false;
        level.Frame(10);
    }
    EXPECT_EQ(level.PlaysOf("bullet_time_in"), 2);
    EXPECT_EQ(level.PlaysOf("bullet_time_out"), 2);
    for (const PlayRecord& r : level.Plays()) {
        if (r.clip == "bullet_time_in") {
            EXPECT_FLOAT_EQ(r.volume, 0.45f);
        }
        if (r.clip == "bullet_time_out") {
            EXPECT_FLOAT_EQ(r.volume, 0.4f);
        }
    }
}

TEST(PlayerLoop, TheBulletTimeInputTogglesItAndTheMovementMultiplier) {
    PlayerLevel level;
    level.Start();
    level.Tap(&kit::InputReader::bulletTimePress);
    EXPECT_TRUE(level.player->bulletTimeActive);
    EXPECT_EQ(level.walker->moveSpeedMult, 2);
    EXPECT_LT(Time::Scale(), 1);
    level.Tap(&kit::InputReader::bulletTimePress);
    EXPECT_FALSE(level.player->bulletTimeActive);
    EXPECT_EQ(level.walker->moveSpeedMult, 1);
    // The scale grows by 5% a frame, so even from 0.35 it needs about 21 frames to snap to 1; a
    // second is ample.
    level.Run(1);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST(PlayerLoop, EffectSourcesFollowTheTimeScale) {
    PlayerLevel level;
    level.Start();
    level.player->bulletTimeActive = true;
    level.Run(1);
    // After a second the scale has settled, so it makes no difference whether the pitch is taken
    // before or after the regulator's step in the next frame.
    const float scale = Time::Scale();
    level.Frame();
    EXPECT_FLOAT_EQ(level.player->otherfx->Pitch(), scale);
    EXPECT_FLOAT_EQ(level.player->hitmarkfx->Pitch(), scale);
}

TEST(PlayerLoop, PauseInBulletTimeSavesAndRestoresItsScale) {
    PlayerLevel level;
    level.Start();
    game::FPSPlayer& p = *level.player;
    p.bulletTimeActive = true;
    level.Run(1);
    ASSERT_FLOAT_EQ(Time::Scale(), 0.35f);
    LogCapture log;
    level.Tap(&kit::InputReader::pausePress);
    EXPECT_TRUE(p.paused);
    // The scale at the moment of the pause is kept here, so that resuming returns to bullet time
    // and not to normal speed.
    EXPECT_FLOAT_EQ(p.pauseTime, 0.35f);
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_EQ(log.CountOf("Paused"), 1);
    EXPECT_EQ(level.pausePanel->PanelWidget().alpha, 1);
    // Bullet time is still active during these frames, and the regulator must not lift a stopped
    // clock towards 0.35.
    level.Frame(30);
    EXPECT_EQ(Time::Scale(), 0);

    level.pausePanel->ResumeGame();
    EXPECT_FALSE(p.paused);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.35f);
    level.Frame(5);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.35f);
    // Once bullet time ends, the regulator takes over again from the restored scale.
    p.bulletTimeActive = false;
    level.Frame();
    EXPECT_GT(Time::Scale(), 0.35f);
}

TEST(PlayerLoop, APausePressWhileStoppedResumesWithoutThePanel) {
    PlayerLevel level;
    level.Start();
    LogCapture log;
    level.Tap(&kit::InputReader::pausePress);
    ASSERT_EQ(Time::Scale(), 0);
    // The same input works both ways: a press while the clock is stopped resumes, with no call to
    // the panel's ResumeGame.
    level.Tap(&kit::InputReader::pausePress);
    EXPECT_FALSE(level.player->paused);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(log.CountOf("UnPaused"), 1);
}

TEST(PlayerLoop, PauseIsIgnoredUnlessPauseHidesCursor) {
    PlayerLevel level;
    level.Start();
    // Despite its name, the field also decides whether a pause press has any effect.
    level.player->pauseHidesCursor = false;
    level.Tap(&kit::InputReader::pausePress);
    EXPECT_FALSE(level.player->paused);
    EXPECT_EQ(Time::Scale(), 1);
}

// --- Zoom toggle ---

namespace {

/// One step of a zoom sequence: hold the zoom input (or not) for `frames` frames.
struct ZoomStep {
    bool hold;
    int frames;
    // Checked after the last frame of the step, not during it.
    bool zoomedAfter;
};

struct ZoomCase {
    const char* name;
    // 0 zooms while the input is held, 1 flips on each press, and 2 keeps the zoom after a short
    // tap but drops it when a long hold is released.
    int mode;
    std::vector<ZoomStep> steps;
    int zoomIns;
    int zoomOuts;
};

class ZoomToggle : public ::testing::TestWithParam<ZoomCase> {};

}  // namespace

TEST_P(ZoomToggle, FollowsTheModesPressesAndReleases) {
    const ZoomCase& c = GetParam();
    PlayerLevel level;
    level.Start();
    level.aiming->zoomMode = c.mode;
    LogCapture log;
    // The steps run on one level without a reset, so a step that holds after one that released
    // counts as a new press.
    for (size_t i = 0; i < c.steps.size(); ++i) {
        level.input->zoomHold = c.steps[i].hold;
        level.Frame(c.steps[i].frames);
        EXPECT_EQ(level.player->zoomed, c.steps[i].zoomedAfter) << "step " << i;
    }
    // Exact counts show that a change is logged once, not again in each frame that the zoom lasts.
    EXPECT_EQ(log.CountOf("Zoom In"), c.zoomIns);
    EXPECT_EQ(log.CountOf("Zoom Out"), c.zoomOuts);
    EXPECT_EQ(log.CountOf("Zoomed true"), c.zoomIns);
    EXPECT_EQ(log.CountOf("Zoomed false"), c.zoomOuts);
}

// The tap window of mode 2 is 0.4 s, or 24 frames. A hold of 12 frames is a tap and leaves the
// zoom on, while one of 30 frames is past the window, so its release ends the zoom.
INSTANTIATE_TEST_SUITE_P(
    PlayerLoop, ZoomToggle,
    ::testing::Values(
        ZoomCase{"HoldModeZoomsWhileHeld",
                 0,
                 {{true, 20, true}, {false, 1, false}, {false, 10, false}},
                 1,
                 1},
        ZoomCase{"ToggleModeFlipsOnEachPress",
                 1,
                 {{true, 5, true}, {false, 30, true}, {true, 1, false}, {false, 5, false}},
                 1,
                 1},
        ZoomCase{"TapModeKeepsAShortTap",
                 2,
                 {{true, 12, true}, {false, 30, true}, {true, 1, false}},
                 1,
                 1},
        ZoomCase{
            "TapModeUnzoomsALongHoldOnRelease", 2, {{true, 30, true}, {false, 1, false}}, 1, 1}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST(PlayerLoop, ZoomOutFollowsInTheFrameZoomIsFoundCleared) {
    PlayerLevel level;
    level.Start();
    level.aiming->zoomMode = 1;
    level.input->zoomHold = true;
    level.Frame();
    level.input->zoomHold = false;
    level.Frame(3);
    ASSERT_TRUE(level.player->zoomed);
    LogCapture log;
    // An outside writer (a blocked hit, the end of the action camera) clears it.
    level.player->zoomed = false;
    // The player has to notice by itself that the flag changed between frames. The five frames
    // further down show that it reacts once and does not repeat the zoom-out.
    level.Frame();
    EXPECT_EQ(log.CountOf("Zoomed false"), 1);
    EXPECT_EQ(log.CountOf("Zoom Out"), 1);
    level.Frame(5);
    EXPECT_EQ(log.CountOf("Zoom Out"), 1);
}

TEST(PlayerLoop, ZoomWorksWithoutAZoomManager) {
    PlayerLevel level(LevelOptions{.zoomManager = false});
    level.Start();
    level.aiming->zoomMode = 0;
    LogCapture log;
    level.input->zoomHold = true;
    level.Frame();
    EXPECT_TRUE(level.player->zoomed);
    level.input->zoomHold = false;
    level.Frame();
    EXPECT_FALSE(level.player->zoomed);
    EXPECT_EQ(log.CountOf("Zoomed true"), 1);
    EXPECT_EQ(log.CountOf("Zoomed false"), 1);
    // "Zoom In" comes with the zoom manager, which this level lacks, while "Zoomed true" is logged
    // without it.
    EXPECT_EQ(log.CountOf("Zoom In"), 0);
}

TEST(PlayerLoop, ProneMovementUnzooms) {
    PlayerLevel level;
    level.Start();
    level.aiming->zoomMode = 1;
    level.input->zoomHold = true;
    level.Frame();
    ASSERT_TRUE(level.player->zoomed);
    LogCapture log;
    level.walker->inputProne = true;
    level.Frame(3);
    // The zoom is judged only once the prone movement has really begun; otherwise the check below
    // could fail for the wrong reason.
    ASSERT_TRUE(level.walker->proneMove);
    EXPECT_FALSE(level.player->zoomed);
    EXPECT_EQ(log.CountOf("Zoom Out"), 1);
}

TEST(PlayerLoop, ZoomTapWindowFollowsTheAimingViewsMode) {
    // The three modes differ in this window: 0 makes every release end the zoom, 999 s makes no
    // realistic hold long enough to do so, and 0.4 s separates a tap from a hold.
    const std::pair<int, float> cases[] = {{0, 0}, {1, 999}, {2, 0.4f}};
    PlayerLevel level;
    level.Start();
    for (auto [mode, window] : cases) {
        level.aiming->zoomMode = mode;
        level.Frame();
        EXPECT_FLOAT_EQ(level.player->zoomDelay, window) << mode;
    }
    // A mode outside 0 to 2 gets the same window as mode 2.
    level.aiming->zoomMode = 7;
    level.Frame();
    EXPECT_FLOAT_EQ(level.player->zoomDelay, 0.4f);
}

// --- Reticle ---

TEST(PlayerLoop, TheReticleRectangleFollowsTheScreenWidth) {
    PlayerLevel level;
    level.engine->Service<RenderSystem>().SetScreenSize(1000, 600);
    level.player->crosshairSize = 0.04f;
    level.Start();
    // The side is the screen width times crosshairSize, 1000 * 0.04 = 40. The x offset is minus
    // half the side, and the y offset is minus the whole side.
    const Rect expected{-20, -40, 40, 40};
    EXPECT_EQ(level.player->crossRect, expected);
    EXPECT_EQ(level.player->CrosshairGuiTexture->pixelInset, expected);
    EXPECT_EQ(level.player->hitmarkerGuiTexture->pixelInset, expected);
    EXPECT_EQ(level.player->oldWidth, 1000);
    // A rotation to a wider screen recomputes it.
    level.engine->Service<RenderSystem>().SetScreenSize(1500, 600);
    // The recomputation happens in the frame loop: 1500 * 0.04 = 60, with offsets of -30 and -60.
    // The height stays 600, so the width alone sets the size.
    level.Frame();
    EXPECT_EQ(level.player->crossRect, (Rect{-30, -60, 60, 60}));
}

namespace {

struct ReturnCase {
    const char* name;
    float scale;
};

class ReticleReturn : public ::testing::TestWithParam<ReturnCase> {};

}  // namespace

TEST_P(ReticleReturn, ComesBackTwoTenthsOfGameTimeAfterZoomOut) {
    PlayerLevel level;
    level.Start();
    // Without a zoomed crosshair the reticle goes away while zoomed, which gives its return
    // something to measure.
    level.bow->showZoomedCrosshair = false;
    level.aiming->zoomMode = 1;
    game::FPSPlayer& p = *level.player;
    if (GetParam().scale < 1) {
        p.bulletTimeActive = true;
        // The speed is the scale that the fall stops at, so the assertion below finds exactly the
        // case's value.
        p.bulletTimeSpeed = GetParam().scale;
        level.Run(1);
        ASSERT_FLOAT_EQ(Time::Scale(), GetParam().scale);
    }
    // In toggle mode one press zooms in and the release changes nothing, so the input must be let
    // go for a frame before a second press can zoom out.
    level.input->zoomHold = true;
    level.Frame();
    level.input->zoomHold = false;
    level.Frame();
    ASSERT_TRUE(p.zoomed);
    EXPECT_FALSE(p.CrosshairGuiTexture->Enabled());
    level.input->zoomHold = true;
    level.Frame();
    ASSERT_FALSE(p.zoomed);
    // Both clocks are read right after the zoom-out frame, which is where the delay starts.
    const double stop = Time::Game();
    const double realStop = Time::Real();
    int frames = 0;
    // The limit of 600 frames ends the loop if the reticle never returns, and the checks below
    // then fail instead of the test hanging.
    while (!p.CrosshairGuiTexture->Enabled() && frames < 600) {
        level.Frame();
        ++frames;
    }
    EXPECT_GT(Time::Game(), stop + 0.2);
    EXPECT_LT(Time::Game(), stop + 0.2 + kDt);
    // The delay is 0.2 s of game time, so in real time it is 0.2 s at normal speed but 0.2 / 0.35
    // = 0.57 s in bullet time. One frame of tolerance covers the step at which the return is
    // noticed.
    EXPECT_NEAR(Time::Real() - realStop, 0.2 / GetParam().scale, kDt + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(PlayerLoop, ReticleReturn,
                         ::testing::Values(ReturnCase{"AtNormalSpeed", 1.0f},
                                           ReturnCase{"InBulletTime", 0.35f}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlayerLoop, ReticleAlphaIsAQuarterWithoutDeadZoneAiming) {
    PlayerLevel level;
    level.Start();
    level.Frame();
    EXPECT_FLOAT_EQ(level.player->CrosshairGuiTexture->color.a, 0.25f);
    // With the aiming crosshair off, the reticle is hidden through its alpha.
    level.bow->showAimingCrosshair = false;
    level.Frame();
    EXPECT_EQ(level.player->CrosshairGuiTexture->color.a, 0);
}

TEST(PlayerLoop, LateStepCentresTheReticleWithoutDeadZoneAiming) {
    PlayerLevel level;
    level.Start();
    level.Frame(10);
    EXPECT_EQ(level.player->crosshairPos, (Vec3{0.5f, 0.5f, 0}));
    // The hit marker has to sit exactly where the reticle does.
    EXPECT_EQ(level.player->hitmarkerGuiObjInstance->GetTransform().LocalPosition(),
              level.player->CrosshairGuiObjInstance->GetTransform().LocalPosition());
}

TEST(PlayerLoop, ReticleAlphaTable) {
    struct Case {
        bool deadzoneZooming, deadzoneLooking, thirdPerson, zoomed, swayLeading;
        float alpha;
    };
    // With dead-zone zooming alone the reticle is invisible, and each other flag brings it back:
    // third person or sway leading at a quarter, zoomed at a half. Dead-zone looking without
    // dead-zone zooming also gives a half.
    const Case cases[] = {
        {false, false, false, false, false, 0.25f}, {false, true, false, false, false, 0.5f},
        {true, false, true, false, false, 0.25f},   {true, false, false, true, false, 0.5f},
        {true, false, false, false, true, 0.25f},   {true, false, false, false, false, 0.0f},
    };
    // Each row gets a level of its own, so no zoom state or alpha carries over from the row
    // before.
    for (const Case& c : cases) {
        PlayerLevel level;
        level.Start();
        level.pivot->deadzoneZooming = c.deadzoneZooming;
        level.pivot->deadzoneLooking = c.deadzoneLooking;
        level.cameraController->thirdPersonActive = c.thirdPerson;
        level.pivot->swayLeadingMode = c.swayLeading;
        // Calling the player's step directly leaves out the frame steps of the other components,
        // which could change the flags just set.
        level.player->OnFrame();
        // Written between the two calls, so the second one computes the alpha with exactly the
        // zoom state of the row.
        level.player->zoomed = c.zoomed;
        level.player->OnFrame();
        EXPECT_FLOAT_EQ(level.player->reticleColor.a, c.alpha)
            << c.deadzoneZooming << c.deadzoneLooking << c.thirdPerson << c.zoomed << c.swayLeading;
        EXPECT_FLOAT_EQ(level.player->CrosshairGuiTexture->color.a, c.alpha);
    }
}
