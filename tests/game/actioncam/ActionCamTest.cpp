// The player controller's bullet-time and action-camera operations, the camera mover's switch
// and the action-camera volume.

#include <gtest/gtest.h>

#include "game/actioncam/ActionCamDisabler.h"
#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/RigControl.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/TrailRenderer.h"
#include "tests/game/arrow/ShotFixture.h"

namespace game::shottest {
namespace {

using ActionCamTest = ShotTest;

/// What the switch changes, as one value to compare.
struct ViewState {
    // The fields are filled by position, in State() and in the two constants of SwitchTest, so a
    // field inserted or moved here must be inserted or moved in those lists too. As they are all
    // bool, a mismatch still compiles.
    bool actionCam, actionCamObject, playerCamera, playerListener, actionListener, weaponView, fire,
        zoom, reticle, crosshairHidden;
    bool operator==(const ViewState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ViewState& v) {
    return os << "{actionCam " << v.actionCam << ", object " << v.actionCamObject << ", camera "
              << v.playerCamera << ", listener " << v.playerListener << ", action listener "
              << v.actionListener << ", weapon " << v.weaponView << ", fire " << v.fire << ", zoom "
              << v.zoom << ", reticle " << v.reticle << ", hidden " << v.crosshairHidden << "}";
}

class SwitchTest : public ShotTest {
protected:
    // Takes a fresh snapshot of the live scene. The component lookups are dereferenced without a
    // null check, so mainCamera must carry a Camera and an AudioListener, and actionCam an
    // AudioListener, before this is called.
    ViewState State() const {
        return {mover->actionCamActive,
                actionCam->ActiveSelf(),
                mainCamera->GetComponent<Camera>()->Enabled(),
                mainCamera->GetComponent<AudioListener>()->IsHeard(),
                actionCam->GetComponent<AudioListener>()->IsHeard(),
                weaponView->ActiveSelf(),
                fireControl->Enabled(),
                zoomControl->Enabled(),
                player->CrosshairGuiTexture->Enabled(),
                mover->crosshairHidden};
    }
    static constexpr ViewState kPlayerView{false, false, true, true, false,
                                           true,  true,  true, true, false};
    // The exact opposite of kPlayerView in all ten fields, so a switch that forgets one of them
    // fails the comparison.
    static constexpr ViewState kActionView{true,  true,  false, false, true,
                                           false, false, false, false, true};
};

TEST_F(SwitchTest, ToggleOnTwiceEntersAndThenLeaves) {
    StartLevel();
    ASSERT_EQ(State(), kPlayerView);
    // The argument true toggles rather than sets: this call enters, and the same call further down
    // leaves. With false, as at the end, a camera that is already off stays off.
    mover->ToggleCinemaCamera(true);
    EXPECT_TRUE(log.Contains("Entered in cinema camera"));
    EXPECT_EQ(State(), kActionView);
    EXPECT_EQ(Camera::Main(), actionCam->GetComponent<Camera>());
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 90);

    player->zoomed = true;
    mover->ToggleCinemaCamera(true);
    EXPECT_TRUE(log.Contains("Exited the cinema camera"));
    EXPECT_EQ(State(), kPlayerView);
    EXPECT_EQ(Camera::Main(), mainCamera->GetComponent<Camera>());
    EXPECT_FALSE(player->zoomed) << "leaving cancels the player's pending actions";
    // The log still holds the lines of both calls, so a count of one means that entering and
    // leaving together update the stats once.
    EXPECT_EQ(log.CountOf("Update Stats called"), 1);

    // Off and asked to leave: nothing at all.
    log.Clear();
    mover->ToggleCinemaCamera(false);
    EXPECT_EQ(State(), kPlayerView);
    EXPECT_FALSE(log.Contains("Update Stats called"));
}

TEST_F(SwitchTest, FollowRigSitsAtTheBowsShotOrigin) {
    StartLevel();
    // The rig is moved away before both switches. Without the second move, the last comparison
    // would pass on the position left by entering, and a leave that writes nothing would go
    // unnoticed.
    followRig->GetTransform().SetLocalPosition({5, 5, 5});
    mover->ToggleCinemaCamera(true);
    EXPECT_EQ(followRig->GetTransform().LocalPosition(),
              bow->shotOrigin->GetTransform().LocalPosition());
    followRig->GetTransform().SetLocalPosition({5, 5, 5});
    mover->ToggleCinemaCamera(false);
    EXPECT_EQ(followRig->GetTransform().LocalPosition(),
              bow->shotOrigin->GetTransform().LocalPosition());
}

TEST_F(SwitchTest, AfterTheGirlsDeathTheControlsStayOffButEverythingElseComesBack) {
    StartLevel();
    mover->ToggleCinemaCamera(true);
    player->isGirlDead = true;
    mover->ToggleCinemaCamera(false);
    ViewState expected = kPlayerView;
    expected.fire = false;
    expected.zoom = false;
    EXPECT_EQ(State(), expected);
    EXPECT_EQ(log.CountOf("Update Stats called"), 1);
}

TEST_F(SwitchTest, NoCrosshairLeavesTheReticleAlone) {
    StartLevel();
    mover->noCrosshair = true;
    mover->ToggleCinemaCamera(true);
    // The reticle stays enabled while crosshairHidden is set all the same, so that flag tells that
    // the switch took place, not that the reticle is out of sight.
    EXPECT_TRUE(player->CrosshairGuiTexture->Enabled());
    EXPECT_TRUE(mover->crosshairHidden);
}

struct FovCase {
    float actionCamFov;
    float shown;
};

class ActionCamFovTest : public SwitchTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(ActionCamFovTest, NeverNarrowerThanEighty) {
    SceneObject& tuning = engine->CreateObject("Level Prefs");
    tuning.AddComponent<LevelPrefsManager>().ActionCamFov = GetParam().actionCamFov;
    StartLevel();
    mover->ToggleCinemaCamera(true);
    EXPECT_FLOAT_EQ(actionCam->GetComponent<Camera>()->fieldOfView, GetParam().shown);
}

// 60 lies under the floor and is raised to 80; 95 lies above it and is shown unchanged.
INSTANTIATE_TEST_SUITE_P(Fovs, ActionCamFovTest,
                         ::testing::Values(FovCase{60, 80}, FovCase{95, 95}));

// --- The player controller's operations ---

class DelayedLeaveTest : public ActionCamTest, public ::testing::WithParamInterface<float> {};

TEST_P(DelayedLeaveTest, LeavesExactlyOneRealSecondLaterWhateverTheTimeScale) {
    StartLevel();
    player->allowBulletTime = false;
    player->EnableCinemaCamPlayer();
    EXPECT_TRUE(log.Contains("Enable Cinema Cam Called at Player"));
    ASSERT_TRUE(ActionCamOn());
    // At a scale of 0.01 one real second is 0.01 game seconds, so a leave counted in game time
    // would come after a hundred real seconds, far beyond the frames run below.
    Time::SetScale(GetParam());
    player->DisableCinemaCamPlayer(1);
    EXPECT_TRUE(log.Contains("Disable Cinema Cam Called at Player with Time = 1"));
    // One frame short of the second the camera must still be on, and the next frame must end it.
    // This pins the delay from both sides: a leave one frame early or late fails.
    Frames(kFps - 1);
    EXPECT_TRUE(ActionCamOn());
    Frames(1);
    EXPECT_FALSE(ActionCamOn());
    EXPECT_EQ(log.CountOf("Update Stats called"), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedLeaveTest, ::testing::Values(1.0f, 0.2f, 0.01f));

TEST_F(ActionCamTest, SeveralPendingLeavesLeaveOnce) {
    StartLevel();
    player->EnableCinemaCamPlayer();
    player->DisableCinemaCamPlayer(0.5f);
    player->DisableCinemaCamPlayer(1);
    EXPECT_TRUE(log.Contains("Disable Cinema Cam Called at Player with Time = 0.5"));
    // Runs past both due times, 0.5 and 1 second. The later request finds the camera already off
    // and must neither write a second exit line nor switch it on again.
    RealSeconds(1.5);
    EXPECT_FALSE(ActionCamOn());
    EXPECT_EQ(log.CountOf("Exited the cinema camera"), 1);
}

TEST_F(ActionCamTest, DisableAtOnceAndTheTransformRestoreWriteTheirLines) {
    StartLevel();
    player->EnableCinemaCamPlayer();
    player->DisableCinemaCamPlayer();
    EXPECT_TRUE(log.Contains("Disable Cinema Cam Called at Player"));
    EXPECT_FALSE(ActionCamOn());
    player->RestoreActionCamTransform();
    EXPECT_TRUE(log.Contains("Restor Action Cam Transform called"));
    EXPECT_FALSE(ActionCamOn());
}

TEST_F(ActionCamTest, DeActivateBulletTimeClearsTheFlagOnlyWhenSet) {
    StartLevel();
    player->DeActivateBulletTime();
    EXPECT_FALSE(log.Contains("Deactivated the bullet time"));
    player->bulletTimeActive = true;
    player->DeActivateBulletTime();
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_EQ(log.CountOf("Deactivated the bullet time"), 1);
}

TEST_F(ActionCamTest, UpdateHitTimeStampsTheHitMarker) {
    StartLevel();
    Frames(30);
    player->hitMarkerState = true;
    player->UpdateHitTime();
    EXPECT_FLOAT_EQ(player->hitTime, static_cast<float>(Time::Game()));
    EXPECT_FALSE(player->hitMarkerState);
}

TEST_F(ActionCamTest, ActivateBulletTimeForTwoGameSecondsAndNotExtended) {
    StartLevel();
    const double start = Time::Game();
    const double startReal = Time::Real();
    // The sequence runs up to its first wait inside StartSequence, so its log line and the flag
    // are there before a frame has passed.
    player->StartSequence(player->ActivateBulletTime(2));
    EXPECT_TRUE(log.Contains("ActivateBulletTime Called in FPSPlayer"));
    ASSERT_TRUE(player->bulletTimeActive);

    // A second start while it runs changes nothing.
    Frames(30);
    player->StartSequence(player->ActivateBulletTime(5));
    EXPECT_EQ(log.CountOf("ActivateBulletTime Called in FPSPlayer"), 2);

    // The value -1 means not cleared yet. The loop looks after single frames, so the recorded time
    // is that of the frame which cleared the flag, and it gives up after 60 * kFps frames.
    double cleared = -1;
    for (int i = 0; i < 60 * kFps && cleared < 0; ++i) {
        Frames(1);
        if (!player->bulletTimeActive) cleared = Time::Game();
    }
    ASSERT_GT(cleared, 0);
    EXPECT_GT(cleared, start + 2);
    // At the first check every 0.1 s of game time after the two seconds (frames are discrete).
    EXPECT_LE(cleared, start + 2.1 + Time::Delta() + 1e-6);
    EXPECT_GT(Time::Real() - startReal, 2.5) << "game time ran slow meanwhile";
    Frames(10 * kFps);
    EXPECT_FALSE(player->bulletTimeActive) << "the second start did not extend it";
}

TEST_F(ActionCamTest, ActivateBulletTimeClearsTheFlagEvenIfSetAgainMeanwhile) {
    StartLevel();
    player->allowBulletTime = false;
    player->StartSequence(player->ActivateBulletTime(1));
    Frames(30);
    player->DeActivateBulletTime();
    player->bulletTimeActive = true;
    // The thirty frames and this second together outlast the one-second sequence. When its wait
    // ends it clears the flag without regard to who set it, so a flag raised by other code in the
    // meantime is lost.
    RealSeconds(1);
    EXPECT_FALSE(player->bulletTimeActive);
}

// --- The action-camera volume ---

TEST_F(ActionCamTest, VolumeTouchedByAFlyingArrowReturnsTheViewInTheSameFrame) {
    // The volume lies at z 25, across the straight line to the backstop at z 60. The arrow reaches
    // it first and still has far to fly when the checks after the loop run.
    SceneObject& volume = StaticBox("Volume", {0, 1.65f, 25}, {6, 6, 0.5f}, "Untagged", 0, true);
    volume.AddComponent<ActionCamDisabler>();
    StaticBox("Backstop", {0, 1.65f, 60}, {6, 6, 1}, "Wood");
    StartLevel();
    AimAt({0, 1.65f, 60});
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    arrow->myRigidbody->SetUseGravity(false);
    bool touched = false;
    for (int i = 0; i < 5 * kFps && !touched; ++i) {
        Frames(1);
        touched = log.Contains("ActionCamDisabler with tag Arrow");
        if (!touched) {
            // The first ten frames are exempt. From then on the camera must be on until the touch,
            // as otherwise an earlier leave would pass for the work of the volume.
            ASSERT_TRUE(i < 10 || ActionCamOn()) << "frame " << i;
        }
    }
    ASSERT_TRUE(touched);
    EXPECT_FALSE(arrow->arrowTrail->Enabled());
    EXPECT_FALSE(ActionCamOn());
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_TRUE(log.Contains("Restor Action Cam Transform called"));
    EXPECT_FALSE(arrow->hit) << "the arrow flies on";
}

TEST_F(ActionCamTest, VolumeTouchedByAStuckArrowOrAnythingElseOnlyLogs) {
    ArrowObject& arrow = HeldArrow(0);
    StaticBox("Wall", {0, 20, 0.8f}, {1, 1, 1}, "Wood");
    Frames(1);
    ASSERT_TRUE(arrow.hit);
    // Outlasts the delay after which a stuck arrow loses its tag, and also any one-second camera
    // leave asked for by the hit. Such a leave would otherwise switch off the camera that is
    // enabled below.
    RealSeconds(1.5);
    ASSERT_EQ(arrow.Object().Tag(), "Untagged");
    player->EnableCinemaCamPlayer();
    player->bulletTimeActive = true;

    SceneObject& volume = StaticBox("Volume", {0, 20, 0}, {2, 2, 2}, "Untagged", 0, true);
    volume.AddComponent<ActionCamDisabler>();
    SceneObject& crate = BodyBox("Crate", {3, 20, 0}, {0.5f, 0.5f, 0.5f});
    crate.SetTag("Wood");
    // The crate's near side starts at x 2.75 and the volume ends at x 1. At 10 units a second the
    // gap of 1.75 closes in about 0.18 seconds, well within the half second that follows.
    crate.GetComponent<RigidBody>()->SetVelocity({-10, 0, 0});
    RealSeconds(0.5);
    EXPECT_TRUE(log.Contains("ActionCamDisabler with tag Untagged"));
    EXPECT_TRUE(log.Contains("ActionCamDisabler with tag Wood"));
    EXPECT_TRUE(ActionCamOn());
    EXPECT_TRUE(player->bulletTimeActive);
}

}  // namespace
}  // namespace game::shottest
