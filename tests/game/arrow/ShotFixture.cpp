/*
 * Assembles a playable scene object by object and gives tests the helpers that drive it. The
 * constructor registers the component types, creates the engine on a manual clock and then links
 * player, cameras, bow, touch controls and pool by pointer. It runs no frames itself, so
 * StartLevel has to come before a shot that needs a settled player. Shoot starts the bow's
 * sequence directly, while DrawAndRelease goes through the input reader and whole frames. The raw
 * pointers kept as members refer to objects of the engine's scene and must not be used after it is
 * gone.
 */
#include "tests/game/arrow/ShotFixture.h"

#include "game/actioncam/ActionCamTypes.h"
#include "game/arrow/ArrowObject.h"
#include "game/arrow/ArrowTypes.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerTypes.h"
#include "game/screens/LevelScreenLayout.h"
#include "game/screens/ScreenTypes.h"
#include "game/targets/TargetTypes.h"
#include "kit/KitTypes.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/controls/TouchButton.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponEffects.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/AudioTypes.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/UiTypes.h"

namespace game::shottest {

namespace {

const std::string kContent = std::string(ARROWTIME_SOURCE_DIR) + "/tests/game/arrow/content";

// Runs again for each range that is built, so the registrations have to tolerate being repeated in
// one process.
void RegisterTypes() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    kit::RegisterKitTypes();
    RegisterPlayerTypes();
    RegisterArrowTypes();
    RegisterActionCamTypes();
    RegisterTargetTypes();
    RegisterScreenTypes();
}

}  // namespace

ShotRange::ShotRange() {
    RegisterTypes();
    // The frame rate target and the random seed are static state that an earlier test may have
    // changed. Resetting both makes a test's result independent of the order in which tests run.
    Screen::ResetTargetFrameRate();
    Random::Seed(Random::kDefaultSeed);
    EngineOptions options;
    options.contentRoot = kContent;
    // Time advances by 1/60 s per frame however long the machine takes, which is what lets
    // RealSeconds turn seconds into a frame count.
    options.clock = std::make_unique<ManualClock>(1.0 / kFps);
    engine = std::make_unique<Engine>(std::move(options));
    engine->Service<UiSystem>();
    engine->Service<AudioSystem>();
    engine->StartScene("Range");

    // The player: body, input (driven from code), aiming view, controller and camera mover.
    playerObject = &engine->CreateObject("Player");
    playerObject->SetLayer(8);
    playerObject->GetTransform().SetPosition({0, 0.95f, 0});
    playerObject->AddComponent<kit::MovementController>();
    input = &playerObject->AddComponent<kit::InputReader>();
    input->readFromRig = false;
    playerObject->AddComponent<kit::AimingView>();
    player = &playerObject->AddComponent<FPSPlayer>();
    player->removeTemplateRoot = false;
    player->showHelpText = false;
    player->levelLoadFadeObj = {"LevelLoadFade"};
    player->healthGuiObj = {"HealthGui"};
    player->hungerGuiObj = {"HungerGui"};
    player->thirstGuiObj = {"ThirstGui"};
    player->CrosshairGuiObj = {"Crosshair"};
    player->hitmarkerGuiObj = {"Hitmarker"};
    player->painFadeObj = {"PainFade"};
    player->SloMoShoot = "";
    // Targets left: leaving the action camera must not complete the level.
    player->targets = 5;

    // Camera rig, main camera, weapon object and the bow.
    cameraRig = &engine->CreateObject("CameraRig", &playerObject->GetTransform());
    // From here each object is the child of the one before it, down to the shot origin, so turning
    // this rig also turns the camera and the bow. With the player placed at 0.95, the view starts
    // at a height of 0.95 + 0.7 = 1.65.
    cameraRig->GetTransform().SetLocalPosition({0, 0.7f, 0});
    cameraRig->AddComponent<kit::LookController>();
    mainCamera = &engine->CreateObject("Main Camera", &cameraRig->GetTransform());
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<Camera>();
    mainCamera->AddComponent<AudioListener>();
    auto& controller = mainCamera->AddComponent<kit::CameraController>();
    controller.FPSPlayerComponent = player;
    weaponView = &engine->CreateObject("Weapon", &mainCamera->GetTransform());
    weaponView->SetLayer(10);
    weaponView->AddComponent<kit::WeaponEffects>();
    controller.weaponObj = weaponView;
    SceneObject& bowObject = engine->CreateObject("Bow", &weaponView->GetTransform());
    SceneObject& shotOrigin = engine->CreateObject("ShotOrigin", &bowObject.GetTransform());
    // AimAt measures from the camera, not from this point, so an arrow starts slightly off the
    // line of sight.
    shotOrigin.GetTransform().SetLocalPosition({0.1f, -0.1f, 0.4f});
    bow = &bowObject.AddComponent<kit::Weapon>();
    bow->projectilePoolIndex = kArrowPool;
    bow->ammo = 25;
    bow->shotOrigin = shotOrigin;
    bow->FPSPlayerComponent = player;
    bow->fireSound = "";
    bow->drawSound = "";
    player->WeaponBehaviorComponent = bow;

    // The action camera with its follow rig (inactive until a shot switches to it).
    actionCam = &engine->CreateObject("ActionCam");
    actionCam->SetTag("MainCamera");
    actionCam->AddComponent<Camera>();
    actionCam->AddComponent<AudioListener>();
    followRig = &actionCam->AddComponent<kit::FollowCamera>();
    // The scene holds two cameras and two audio listeners; with this object inactive, one of each
    // is left running at the start.
    actionCam->SetActive(false);
    player->autoCam = followRig;

    // Two controls of the touch rig the switch turns off and on.
    SceneObject& rig = engine->CreateObject("TouchRig");
    fireControl =
        &engine->CreateObject("Fire", &rig.GetTransform()).AddComponent<kit::TouchButton>();
    zoomControl =
        &engine->CreateObject("Zoom", &rig.GetTransform()).AddComponent<kit::TouchButton>();

    // Added only now because its references need both cameras, the weapon object and the touch
    // controls created above.
    mover = &playerObject->AddComponent<kit::CameraMover>();
    mover->actionCamObj = actionCam;
    mover->weaponViewObj = weaponView;
    mover->playerObj = playerObject;
    mover->cameraRigObj = cameraRig;
    mover->mainCamObj = mainCamera;
    mover->rigComponents = {Ref<kit::RigControl>(fireControl), Ref<kit::RigControl>(zoomControl)};
    mover->FPSPlayerComponent = player;

    // The object pool: pool 1 holds the arrows; pools 0 (a weapon with pool 0 shoots by ray)
    // and 2 hold plain projectiles without an arrow component.
    SceneObject& poolObject = engine->CreateObject("ObjectPool");
    pool = &poolObject.AddComponent<kit::ObjectPool>();
    // The position in this list is the pool index, so the order must match kArrowPool (1) and
    // kShellPool (2). Swapping the last two entries would make the bow shoot shells.
    pool->pools = {{TemplateRef{"Shell"}, 1}, {TemplateRef{"Arrow"}, 4}, {TemplateRef{"Shell"}, 2}};

    SceneObject& screens = engine->CreateObject("Screens");
    BuildLevelScreens(screens);
}

// The time scale outlives the engine, so slow motion left over from a shot would otherwise slow
// the next test.
ShotRange::~ShotRange() {
    Time::SetScale(1);
}

// Kept apart from the constructor so that a test can still change fields before the set-up steps
// of the first frame run. The ten frames that follow take 1/6 s on the clock.
void ShotRange::StartLevel() {
    engine->Frame();
    // The body settles on the ground before the first shot.
    Frames(10);
}

void ShotRange::RealSeconds(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame for non-negative input: 0.01 s gives
    // 0.6 + 0.5 = 1.1, so one frame, while 0.005 s gives 0.8 and runs none.
    const int frames = static_cast<int>(seconds * kFps + 0.5);
    Frames(frames);
}

// Yaw is measured from +Z towards +X and pitch is positive upwards: an offset of (3, 0, 3) gives
// yaw 45 and pitch 0, and (0, 3, 3) gives yaw 0 and pitch 45. The rotation written at the end
// takes the pitch negated, because a positive turn about X tips +Z downwards. The angles are
// worked out in world space but set on the rig locally, which agrees only while the player object
// itself is not turned.
void ShotRange::AimAt(const Vec3& point) {
    const Vec3 from = mainCamera->GetTransform().Position();
    const Vec3 d = point - from;
    const float yaw = std::atan2(d.x, d.z) * kRad2Deg;
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;
    cameraRig->GetComponent<kit::LookController>()->SetAngles(yaw, pitch);
    // The look component writes the rig's rotation in its own step; shots this frame need it now.
    cameraRig->GetTransform().SetLocalRotation(EulerToQuat({-pitch, yaw, 0}));
}

ArrowObject* ShotRange::Shoot(float hold) {
    bow->fireHoldMult = hold;
    // Without this reset, a shot that launches nothing could return the arrow of an earlier one.
    // The reference is read back with no frame in between, so the launch has to happen before the
    // sequence first waits.
    bow->CurrentArrowRef.Reset();
    bow->StartSequence(bow->FireOneShot());
    return CurrentArrow(*bow);
}

// Calls StartLevel itself, so a test need not do so first. The changes to the arrow come after the
// shot because they replace what the launch gave it, such as its velocity and position.
ArrowObject& ShotRange::HeldArrow(float velFactor, const Vec3& position) {
    StartLevel();
    AimAt({0, 100, 60});
    ArrowObject& arrow = *Shoot(1);
    // Into the sky, so keep the time-out from running during the test.
    arrow.bulletActiveTime = 1000;
    arrow.restoreToPool = false;
    arrow.velFactor = velFactor;
    arrow.myRigidbody->SetUseGravity(false);
    arrow.myRigidbody->SetVelocity({0, 0, 0});
    // The quaternion is written w first, so this is the identity rotation and the arrow points
    // along +Z.
    arrow.GetTransform().SetPositionAndRotation(position, Quat(1, 0, 0, 0));
    player->bulletTimeSpeed = 0.35f;
    return arrow;
}

// Takes one frame more than asked, since the bow can notice the release only in a frame that runs
// after the button is up: 30 held frames make 31 in total.
void ShotRange::DrawAndRelease(int frames) {
    input->fireHold = true;
    Frames(frames);
    input->fireHold = false;
    Frames(1);
}

SceneObject& ShotRange::StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                                  const std::string& tag, int layer, bool trigger) {
    SceneObject& o = engine->CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.SetTag(tag);
    o.SetLayer(layer);
    auto& box = o.AddComponent<BoxCollider>();
    // The size goes to the collider and the transform's scale stays as it was, so children
    // attached to the box are not stretched.
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

SceneObject& ShotRange::BodyBox(const std::string& name, const Vec3& position, const Vec3& size,
                                float mass) {
    // Uses the defaults of StaticBox, so the box is untagged, on layer 0 and solid; the rigid body
    // added next is what lets it move.
    SceneObject& o = StaticBox(name, position, size);
    auto& body = o.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    return o;
}

std::vector<ArrowObject*> ShotRange::Arrows() const {
    std::vector<ArrowObject*> out;
    for (SceneObject* o : pool->Members(kArrowPool)) out.push_back(o->GetComponent<ArrowObject>());
    return out;
}

bool ShotRange::ActionCamOn() const {
    // Reports the mover's own flag, not whether the action camera object is active.
    return mover->actionCamActive;
}

}  // namespace game::shottest
