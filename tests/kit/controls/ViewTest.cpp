// The look, the aiming view's zoom, the camera controller and the follow rig.

#include <cmath>

#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/render/Camera.h"
#include "tests/kit/controls/RigTestSupport.h"
#include "tests/kit/support/StandInGame.h"

namespace kittest {
namespace {

// The fixture leaves the player unbuilt until a test calls BuildPlayer, so a test can build the
// rig first or do without one.
class ViewTest : public RigTest {
protected:
    /// Player → Camera Rig (look) → Main Camera (camera, camera controller). The player's
    /// controller (the game's stand-in) and bow are there for their fields only: their steps
    /// are switched off.
    void BuildPlayer() {
        playerObject = &engine->CreateObject("Player");
        // The tree is put together under an inactive root and switched on last, so whatever runs
        // at activation finds the cameras, the weapon holder and the bow reference already in
        // place.
        playerObject->SetActive(false);
        player = &playerObject->AddComponent<kitstandin::StandInPlayer>();
        player->SetEnabled(false);
        reader = &playerObject->AddComponent<kit::InputReader>();
        aiming = &playerObject->AddComponent<kit::AimingView>();
        SceneObject& rigObj = engine->CreateObject("Camera Rig", &playerObject->GetTransform());
        lookController = &rigObj.AddComponent<kit::LookController>();
        SceneObject& camObj = engine->CreateObject("Main Camera", &rigObj.GetTransform());
        camObj.SetTag("MainCamera");
        camera = &camObj.AddComponent<Camera>();
        camera->fieldOfView = 60;
        cameraController = &camObj.AddComponent<kit::CameraController>();
        weaponObject = &engine->CreateObject("Weapon", &camObj.GetTransform());
        weaponObject->AddComponent<kit::WeaponHolder>().SetEnabled(false);
        SceneObject& bowObj = engine->CreateObject("Bow", &weaponObject->GetTransform());
        bow = &bowObj.AddComponent<kit::Weapon>();
        bow->SetEnabled(false);
        // The zoom tests set zoomFOV on this bow and expect the aiming view to follow it, which
        // makes this reference the link between the two.
        player->WeaponBehaviorComponent = *bow;
        playerObject->SetActive(true);
    }

    // Plain pointers to objects the engine creates; they are null until BuildPlayer has run.
    SceneObject* playerObject = nullptr;
    SceneObject* weaponObject = nullptr;
    kitstandin::StandInPlayer* player = nullptr;
    kit::InputReader* reader = nullptr;
    kit::AimingView* aiming = nullptr;
    kit::LookController* lookController = nullptr;
    Camera* camera = nullptr;
    kit::CameraController* cameraController = nullptr;
    kit::Weapon* bow = nullptr;
};

// No Frame() is run here on purpose: the references must be filled by activation alone. The weapon
// object is found even though its holder component is switched off.
TEST_F(ViewTest, TheCameraControllerKnowsThePlayerFromItsCreation) {
    BuildPlayer();
    // Before any first-frame step.
    EXPECT_EQ(cameraController->FPSPlayerComponent.Get(), player);
    EXPECT_EQ(kit::CameraController::Main(), cameraController);
    EXPECT_EQ(aiming->FPSPlayerComponent.Get(), player);
    EXPECT_EQ(cameraController->weaponObj.Get(), weaponObject);
}

// The values are written after activation but before the first frame, so a first-frame step that
// set limits or zoom of its own would show up as a changed number.
TEST_F(ViewTest, NoFirstFrameStepOverwritesTheLevelsTuning) {
    BuildPlayer();
    // The level's tuning may run its first frame before the kit's: what it wrote stays.
    lookController->minimumX = -30;
    lookController->maximumX = 35;
    lookController->minimumY = -20;
    lookController->maximumY = 25;
    bow->zoomFOV = 33;
    Frame();
    EXPECT_EQ(lookController->minimumX, -30);
    EXPECT_EQ(lookController->maximumX, 35);
    EXPECT_EQ(lookController->minimumY, -20);
    EXPECT_EQ(lookController->maximumY, 25);
    EXPECT_EQ(bow->zoomFOV, 33);
}

// One frame's look input and the angles in degrees expected after it, starting from zero.
struct LimitCase {
    float lookX, lookY;
    float yaw, pitch;
};

class LookLimitTest : public ViewTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LookLimitTest, TurnsAreClampedToTheLimits) {
    BuildPlayer();
    lookController->minimumX = -45;
    lookController->maximumX = 45;
    lookController->minimumY = -45;
    lookController->maximumY = 60;
    // Keeps the reader from refreshing its values from the rig, so the numbers written by hand
    // below reach the look controller.
    reader->readFromRig = false;
    Frame();
    reader->lookX = GetParam().lookX;
    reader->lookY = GetParam().lookY;
    // One frame applies the whole input as degrees, not scaled by frame time: 10 gives a yaw of
    // 10, while 100 stops at the limit of 45.
    Frame();
    EXPECT_FLOAT_EQ(lookController->yaw, GetParam().yaw);
    EXPECT_FLOAT_EQ(lookController->pitch, GetParam().pitch);
    // The rig object faces where the angles say: yaw turns right, pitch up.
    const Vec3 forward = lookController->GetTransform().Forward();
    // The forward vector has unit length, so its height is the sine of the pitch: at 60 degrees y
    // is about 0.866, and the arcsine gives 60 back.
    EXPECT_NEAR(std::asin(forward.y) * kRad2Deg, GetParam().pitch, 1e-3f);
    // Yaw is measured from +Z towards +X. The pitch shortens x and z alike, so it cancels out: at
    // yaw -45 and pitch 60 they are about -0.354 and 0.354, which still gives -45.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * kRad2Deg, GetParam().yaw, 1e-3f);
}

// One case inside the limits, one past each of the four limits, and one landing exactly on two of
// them, which must be reachable.
INSTANTIATE_TEST_SUITE_P(View, LookLimitTest,
                         ::testing::Values(LimitCase{10, 5, 10, 5}, LimitCase{100, 0, 45, 0},
                                           LimitCase{-100, 0, -45, 0}, LimitCase{0, 90, 0, 60},
                                           LimitCase{0, -90, 0, -45}, LimitCase{-45, 60, -45, 60}));

TEST_F(ViewTest, LimitsWrittenLaterClampAtOnceAndTimeStoppedTurnsNothing) {
    BuildPlayer();
    reader->readFromRig = false;
    Frame();
    reader->lookX = 30;
    Frame();
    EXPECT_FLOAT_EQ(lookController->yaw, 30);
    // With no input left, the drop from 30 to 20 can come from the new limit alone.
    reader->lookX = 0;
    lookController->maximumX = 20;
    Frame();
    EXPECT_FLOAT_EQ(lookController->yaw, 20);
    engine->Clock().scale = 0;
    // Had this input been applied, yaw would have gone from 20 to 10.
    reader->lookX = -10;
    Frame();
    EXPECT_FLOAT_EQ(lookController->yaw, 20);
}

TEST_F(ViewTest, SmoothingFollowsAndPlayerMovedNowRestartsIt) {
    BuildPlayer();
    lookController->smoothing = 5;
    reader->readFromRig = false;
    Frame();
    reader->lookX = 30;
    Frame();
    // After one frame yaw has covered part of the 30 degrees. PlayerMovedNow then has to finish
    // the turn by itself, as no further frame is run.
    reader->lookX = 0;
    EXPECT_GT(lookController->yaw, 0);
    EXPECT_LT(lookController->yaw, 30);
    lookController->PlayerMovedNow();
    EXPECT_FLOAT_EQ(lookController->yaw, 30);
}

TEST_F(ViewTest, TheLookReadsTheRigThroughThePlayersReader) {
    BuildRig();
    BuildPlayer();
    Frame();
    Finger(0, PointerPhase::Down, LookPoint());
    Finger(0, PointerPhase::Move, LookPoint() + Vec2(100, 0));
    // The screen has the design size, so 100 pixels of drag are 100 virtual pixels and no scaling
    // enters the expected yaw.
    EXPECT_FLOAT_EQ(lookController->yaw, 100 * look->sensitivity);
}

TEST_F(ViewTest, ZoomFieldOfViewEasesToTheBowsZoomFovAndBack) {
    BuildPlayer();
    bow->zoomFOV = 30;
    Frame();
    EXPECT_FLOAT_EQ(aiming->defaultFov, 60);
    player->zoomed = true;
    float last = camera->fieldOfView;
    int frames = 0;
    // The exact comparison needs the easing to land on 30 rather than creep towards it. The cap of
    // 600 frames, ten seconds at 1/60 s, turns an easing that never arrives into a failed check
    // instead of an endless loop.
    while (camera->fieldOfView != 30 && frames < 600) {
        Frame();
        ++frames;
        EXPECT_LT(camera->fieldOfView, last + 1e-6f) << "never moves away";
        EXPECT_GE(camera->fieldOfView, 30);
        last = camera->fieldOfView;
    }
    EXPECT_GT(frames, 5) << "eased, not jumped";
    EXPECT_EQ(camera->fieldOfView, 30);
    // The slider moves the bow's zoom while zoomed: the view follows.
    bow->zoomFOV = 40;
    engine->RunSeconds(2);
    EXPECT_EQ(camera->fieldOfView, 40);
    player->zoomed = false;
    Frame();
    // A single frame after unzooming must lie strictly between 40 and 60: already moving, not yet
    // back.
    EXPECT_GT(camera->fieldOfView, 40);
    EXPECT_LT(camera->fieldOfView, 60);
    engine->RunSeconds(2);
    EXPECT_EQ(camera->fieldOfView, 60);
}

TEST_F(ViewTest, TheZoomNeverTouchesTheActionCamera) {
    BuildPlayer();
    Frame();
    // The action camera takes the main-camera role while the player's is off.
    SceneObject& actionObj = engine->CreateObject("Action Camera");
    actionObj.SetTag("MainCamera");
    Camera& action = actionObj.AddComponent<Camera>();
    action.fieldOfView = 90;
    // With the player's camera off, the enabled camera tagged MainCamera is the action camera. A
    // zoom that looked up the main camera afresh would pull its 90 towards the bow's zoom.
    camera->SetEnabled(false);
    player->zoomed = true;
    engine->RunSeconds(1);
    EXPECT_EQ(action.fieldOfView, 90);
    // Cancelling the player's actions puts the view back at once.
    aiming->reloading = true;
    // No frame runs between this call and the checks, and the player is still zoomed, so the reset
    // itself must write the default 60, even to a camera that is switched off.
    aiming->ResetView();
    EXPECT_EQ(camera->fieldOfView, 60);
    EXPECT_FALSE(aiming->reloading);
}

TEST_F(ViewTest, ThirdPersonPullsTheCameraBackAndAKickEasesOut) {
    BuildPlayer();
    Frame();
    cameraController->thirdPersonActive = true;
    engine->RunSeconds(2);
    EXPECT_NEAR(cameraController->currentDistance, cameraController->thirdPersonDistance, 1e-3f);
    // The camera looks along +Z, so pulling back is a negative local z.
    EXPECT_NEAR(camera->GetTransform().LocalPosition().z, -cameraController->thirdPersonDistance,
                1e-3f);
    cameraController->thirdPersonActive = false;
    engine->RunSeconds(2);
    EXPECT_EQ(cameraController->currentDistance, 0);
    // Stands in for a kick: a local rotation that the camera controller has to ease back to none.
    camera->GetTransform().SetLocalEuler({10, 5, 0});
    Frame();
    // The angle of the whole rotation in radians, which covers pitch and yaw in one number. After
    // one frame some of it must remain, so the kick is not simply wiped out.
    const float angle = glm::angle(camera->GetTransform().LocalRotation());
    EXPECT_GT(angle, 0);
    engine->RunSeconds(2);
    EXPECT_LT(glm::angle(camera->GetTransform().LocalRotation()), 1e-3f);
}

TEST_F(ViewTest, TheFollowRigTrailsBehindAndAboveAndTurnsWithItsTarget) {
    SceneObject& arrow = engine->CreateObject("Arrow");
    arrow.GetTransform().SetPosition({0, 1, 10});
    kit::FollowCamera& follow =
        engine->CreateObject("Action Camera").AddComponent<kit::FollowCamera>();
    follow.SetTarget(&arrow.GetTransform());
    ASSERT_EQ(follow.Target(), &arrow.GetTransform());
    engine->RunSeconds(2);
    const Vec3 p = follow.GetTransform().Position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 1 + follow.height, 1e-3f);
    // The unrotated arrow faces +Z, so behind it means a smaller z than its 10.
    EXPECT_NEAR(p.z, 10 - follow.distance, 1e-3f);
    const Vec3 toArrow = glm::normalize(arrow.GetTransform().Position() - p);
    // A dot product of 0.999 allows the view to be about 2.6 degrees off the arrow.
    EXPECT_GT(glm::dot(follow.GetTransform().Forward(), toArrow), 0.999f);
    // The target turns right: the rig swings round behind it, smoothly.
    arrow.GetTransform().SetEuler({0, 90, 0});
    Frame();
    // Turned by 90 degrees the arrow faces +X, so the rig's place moves from x = 0 to x =
    // -distance. One frame later it must still be short of that.
    EXPECT_GT(follow.GetTransform().Position().x, -follow.distance + 1e-3f);
    engine->RunSeconds(2);
    EXPECT_NEAR(follow.GetTransform().Position().x, -follow.distance, 1e-3f);
    EXPECT_NEAR(follow.GetTransform().Position().z, 10, 1e-3f);
    // No target: it stays where it is.
    follow.SetTarget(nullptr);
    const Vec3 stay = follow.GetTransform().Position();
    // The old target is moved away so that a rig still following it would leave its place; the
    // comparison below is exact.
    arrow.GetTransform().SetPosition({5, 5, 5});
    engine->RunSeconds(1);
    EXPECT_EQ(follow.GetTransform().Position(), stay);
}

}  // namespace
}  // namespace kittest
