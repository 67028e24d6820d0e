/*
 * Builds a whole player rig in code on a headless engine and lets tests step it frame by frame.
 * The constructor registers the types, starts the engine and its scene, then calls BuildRig(),
 * which creates the objects below inactive roots kept in roots_. A test sets its values at that
 * point, and Start() then switches the roots on and runs a frame. The public pointers refer to
 * objects in the engine's scene, so they are usable only while that scene and the engine live.
 */
#include "tests/game/support/PlayerLevel.h"

#include <algorithm>

#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "game/player/PlayerTypes.h"
#include "game/player/ZoomManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/HUD.h"
#include "game/screens/ScreenTypes.h"
#include "kit/KitTypes.h"
#include "kit/characters/NpcRegistry.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/screen/LevelFade.h"
#include "kit/screen/PainFlash.h"
#include "kit/screen/TextDisplay.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponEffects.h"
#include "kit/weapons/WeaponHolder.h"
#include "kit/weapons/WeaponPivot.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioTypes.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiTypes.h"

namespace gametest {

using namespace engine;

namespace {

// Runs ahead of the engine's construction, once for each PlayerLevel, so a test program with
// several levels passes here several times.
void RegisterTypes() {
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
    kit::RegisterKitTypes();
    game::RegisterPlayerTypes();
    // The level's HUD and pause panel are the player's screens.
    game::RegisterScreenTypes();
}

template <typename T>
T& Add(SceneObject& object) {
    return object.AddComponent<T>();
}

}  // namespace

// ARROWTIME_SOURCE_DIR has to be a macro supplied by the build, since the path is put together
// from it at run time.
std::string FixtureContentRoot() {
    return std::string(ARROWTIME_SOURCE_DIR) + "/tests/game/support/content";
}

PlayerLevel::PlayerLevel(LevelOptions opts) : options(opts) {
    RegisterTypes();
    AudioOptions audioOptions;
    audioOptions.synthesis = ClipSynthesis::OnFirstUse;
    audioOptions.synthThreads = 1;
    // The options are static, not part of EngineOptions, so they must be set before the Engine
    // below creates its services.
    AudioSystem::SetStartOptions(audioOptions);

    EngineOptions o;
    o.contentRoot = FixtureContentRoot();
    o.clock = std::make_unique<ManualClock>(kFrame);
    o.settingsPath = ":memory:";
    // The options own the clock through a unique_ptr, so they can only be moved, and o must be
    // complete by now.
    engine = std::make_unique<Engine>(std::move(o));
    audio = &engine->Service<AudioSystem>();
    // The scene comes first because the rig's objects are created into the active scene.
    engine->StartScene(options.sceneNumber);
    BuildRig();
}

// The engine goes first, while its audio options still hold. The static options then return to
// their defaults, so a later engine in the same process does not inherit this level's choice.
PlayerLevel::~PlayerLevel() {
    engine.reset();
    AudioSystem::SetStartOptions({});
}

SceneObject& PlayerLevel::Root(const char* name) {
    SceneObject& o = engine->CreateObject(name);
    // Built inactive, so that authored values are in place before the creation steps run.
    o.SetActive(false);
    // Start() switches on just what is recorded here, so a root made without this method would
    // never come alive through it.
    roots_.emplace_back(&o);
    return o;
}

// Clearing the list makes Start() act on the new rig alone. Nothing is destroyed here: a second
// call relies on a scene load having removed the former objects.
void PlayerLevel::BuildRig() {
    roots_.clear();
    BuildPlayer();
    BuildRigControls();
    BuildLevelParts();
}

void PlayerLevel::BuildPlayer() {
    SceneObject& templ = Root("Player Template");
    // Everything below hangs under the inactive template root, so no child needs switching off by
    // itself.
    SceneObject& p = engine->CreateObject("Player", &templ.GetTransform());
    p.SetLayer(8);
    p.SetTag("Player");
    playerObject = &p;
    player = &Add<game::FPSPlayer>(p);
    aiming = &Add<kit::AimingView>(p);
    input = &Add<kit::InputReader>(p);
    input->readFromRig = options.inputFromRig;
    walker = &Add<kit::MovementController>(p);
    // Neither source may start by itself on activation, or it could add a play the test did not
    // cause.
    Add<AudioSource>(p).playOnAwake = false;
    Add<AudioSource>(p).playOnAwake = false;

    SceneObject& pivotRig = engine->CreateObject("Camera Pivot", &p.GetTransform());
    pivotRig.GetTransform().SetLocalPosition({0, 1.6f, 0});
    look = &Add<kit::LookController>(pivotRig);

    SceneObject& cam = engine->CreateObject("Main Camera", &pivotRig.GetTransform());
    cam.SetTag("MainCamera");
    camera = &Add<Camera>(cam);
    cameraController = &Add<kit::CameraController>(cam);
    cameraController->FPSPlayerComponent = player;

    SceneObject& pivotObject = engine->CreateObject("Weapon Pivot", &cam.GetTransform());
    pivot = &Add<kit::WeaponPivot>(pivotObject);
    SceneObject& weapons = engine->CreateObject("Weapons", &pivotObject.GetTransform());
    holder = &Add<kit::WeaponHolder>(weapons);
    Add<kit::WeaponEffects>(weapons);
    SceneObject& bowObject = engine->CreateObject("Bow", &weapons.GetTransform());
    bow = &Add<kit::Weapon>(bowObject);
    holder->weaponOrder = {Ref<SceneObject>(&bowObject)};
    // Set this late because the weapons object did not exist when the controller was added. It
    // still precedes Start(), so the creation steps see it.
    cameraController->weaponObj = &weapons;

    // The action camera's camera stays off until a shot switches to it.
    SceneObject& action = Root("Action Camera");
    Add<Camera>(action).SetEnabled(false);
    actionCamera = &Add<kit::FollowCamera>(action);

    Add<kit::NpcRegistry>(Root("NPC Manager"));

    game::FPSPlayer& f = *player;
    f.autoCam = actionCamera;
    f.WeaponBehaviorComponent = bow;
    f.WeaponPivotComponent = pivot;
    // These fields take names, not objects: this rig creates none of them, so they must come from
    // the fixture's content.
    f.levelLoadFadeObj = {"LevelLoadFade"};
    f.painFadeObj = {"PainFade"};
    f.healthGuiObj = {"HealthGui"};
    f.hungerGuiObj = {"HungerGui"};
    f.thirstGuiObj = {"ThirstGui"};
    f.helpGuiObj = {"HelpGui"};
    f.CrosshairGuiObj = {"Crosshair"};
    f.hitmarkerGuiObj = {"Hitmarker"};
    // Each event has a different clip, so PlaysOf() can tell which one sounded. The clip
    // break_glass is also the one the breakable targets' tests count.
    f.enterBulletTimeFx = "bullet_time_in";
    f.exitBulletTimeFx = "bullet_time_out";
    f.hitMarker = "hit_marker";
    f.painLittle = "pain";
    f.painBig = "hit_flesh";
    f.painDrown = "hit_stone";
    f.die = "death";
    f.dieDrown = "break_glass";
}

// The pointers are cleared before the early returns, so a rebuilt level without these parts holds
// null and not the former rig's controls. Without touchRig the zoomManager option has no effect.
void PlayerLevel::BuildRigControls() {
    rig = nullptr;
    fireButton = zoomedFireButton = nullptr;
    zoomSlider = nullptr;
    zoomManager = nullptr;
    if (!options.touchRig) return;
    SceneObject& rigObject = Root("Touch Rig");
    rig = &Add<kit::TouchRig>(rigObject);
    for (std::string_view name :
         {kit::TouchButton::kFire, kit::TouchButton::kZoom, kit::TouchButton::kUse,
          kit::TouchButton::kPause, kit::TouchButton::kBulletTime}) {
        SceneObject& b = engine->CreateObject(std::string(name), &rigObject.GetTransform());
        auto& button = Add<kit::TouchButton>(b);
        if (name == kit::TouchButton::kFire) fireButton = &button;
    }
    if (!options.zoomManager) return;
    SceneObject& sliderObject = engine->CreateObject("Zoom Slider", &rigObject.GetTransform());
    zoomSlider = &Add<Slider>(sliderObject);
    // The range 0 to 60 is set before the value, so that clamping to a narrower range cannot cut
    // the 60.
    zoomSlider->SetMaxValue(60);
    zoomSlider->SetMinValue(0);
    zoomSlider->SetValue(60);
    zoomManager = &Add<game::ZoomManager>(sliderObject);
    // Relies on the loop above having met kFire; without that name in its list fireButton would be
    // null here.
    zoomManager->FireButton = &fireButton->Object();
    // Bears the same name as the first fire button but sits under the slider, so a search by name
    // alone cannot tell the two apart.
    SceneObject& smallFire =
        engine->CreateObject(std::string(kit::TouchButton::kFire), &sliderObject.GetTransform());
    zoomedFireButton = &Add<kit::TouchButton>(smallFire);
}

// Parts that the options leave out end as null, even if the former rig had them.
void PlayerLevel::BuildLevelParts() {
    prefs = nullptr;
    hud = nullptr;
    pausePanel = nullptr;
    if (options.levelPrefs) prefs = &Add<game::LevelPrefsManager>(Root("Level Prefs"));
    if (options.hud) {
        hud = &AddHud(*engine, Root("HUD"));
    }
    if (options.pausePanel) {
        SceneObject& panel = Root("Pause Panel");
        Add<Widget>(panel);
        pausePanel = &Add<game::GamePauseGUIManager>(panel);
    }
}

void PlayerLevel::Start() {
    // Roots wake in the order they were built: player template, action camera, NPC manager, touch
    // rig, level prefs, HUD, pause panel. A root destroyed since then leaves an empty reference
    // and is skipped.
    for (const Ref<SceneObject>& root : roots_) {
        if (root) root->SetActive(true);
    }
    Frame();
}

void PlayerLevel::Tap(bool kit::InputReader::*press) {
    input->*press = true;
    Frame();
    // No frame follows the release, so the rig first sees the cleared flag at the test's next
    // Frame().
    input->*press = false;
}

// Unlike Tap() this runs no frame, and a press needs its own second call with down false to end.
void PlayerLevel::Key(const char* keyName, bool down) {
    engine->Service<InputSystem>().InjectKey(InputSystem::KeyFromName(keyName), down);
}

// This is the audio system's own list, so it changes as frames run; copy it to compare before and
// after.
const std::vector<PlayRecord>& PlayerLevel::Plays() const {
    return audio->Plays();
}

// Matches the whole clip name. An unknown or misspelt name gives 0, which would let a check for
// silence pass by mistake.
int PlayerLevel::PlaysOf(const std::string& clip) const {
    const auto& plays = audio->Plays();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                          [&](const PlayRecord& r) { return r.clip == clip; }));
}

void PlayerLevel::ClearPlays() {
    audio->ClearPlays();
}

}  // namespace gametest
