/*
 * Sets up what the target tests play in: a player level with its screens and camera switch, plus a
 * girl, breakable targets and arrows assembled in code. Build has to come first, because the other
 * helpers reach the engine and the player through `level`; Start then sets it running. The girl
 * and the arrow are put together while inactive and switched on once wired, and a target is too
 * unless the player has already started. The time scale is shared state outside the level, so the
 * destructor puts it back after a test has changed it.
 */
#include "tests/game/targets/TargetsLevel.h"

#include "game/arrow/ArrowObject.h"
#include "game/arrow/ArrowTypes.h"
#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "game/screens/ScreenTypes.h"
#include "game/targets/BreakableDesctruction.h"
#include "game/targets/PlayerObject.h"
#include "game/targets/TargetTypes.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BallJoint.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/ui/UiSystem.h"

namespace game::targetstest {

namespace {

/// A clip that holds `arm` turned `degrees` about Z.
AnimationClipHandle ArmClip(const std::string& name, float degrees) {
    // The track has two keys, no turn at 0 s and `degrees` at 1 s, the clip's length. With 0
    // degrees both keys are alike and the arm stays still, which is what "Idle" uses.
    AnimationClip clip;
    clip.name = name;
    clip.length = 1;
    AnimationTrack track;
    // This path must match the object names MakeGirl gives the limbs below the animator's object;
    // renaming "Torso" or "ArmL" there means changing it here.
    track.path = "Torso/ArmL";
    track.rotation = {{0, EulerToQuat({0, 0, 0})}, {1, EulerToQuat({0, 0, degrees})}};
    clip.tracks.push_back(track);
    return std::make_shared<const AnimationClip>(std::move(clip));
}

/// The girl's test controller: "Idle" and one state per trigger the fixture's scenes use.
AnimatorControllerHandle GirlController() {
    AnimatorController c;
    // Pushed first, so "Idle" has index 0 and the poses follow as 1 to 4.
    c.states.push_back({"Idle", ArmClip("Idle", 0), true, 1});
    for (const char* pose : {"CanCan", "PushUps", "TPose", "JumpingUp"}) {
        c.states.push_back({pose, ArmClip(pose, 45), true, 1});
        // The trigger points at the state pushed just above: after "CanCan" there are two states,
        // so its index is 1. Swapping the two pushes would aim each trigger one state too low.
        c.triggers.push_back({pose, static_cast<int>(c.states.size() - 1), 0.1f});
    }
    return AnimationLibrary::Register("TestGirl", std::move(c));
}

// Adds one tagged box with a body under `parent`, placed in the parent's space. It returns the
// body, and callers reach the limb's object through it to add joints.
RigidBody& Limb(Engine& engine, const std::string& name, Transform& parent, const Vec3& local,
                const Vec3& size, const char* tag) {
    SceneObject& o = engine.CreateObject(name, &parent);
    o.SetTag(tag);
    o.GetTransform().SetLocalPosition(local);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o.AddComponent<RigidBody>();
}

}  // namespace

// The scale goes back to 1 only if a level was built, and before that level is torn down. The
// explicit reset matters as well: members die in reverse order of declaration, so without it `log`
// and `screens` would be gone before the level.
TargetsTest::~TargetsTest() {
    if (level) Time::SetScale(1);
    level.reset();
}

void TargetsTest::Build(int sceneNumber, int targets, int arrows) {
    // Registration comes before the level is made and any component is added, and it runs again
    // for each test that calls Build.
    RegisterAnimationTypes();
    RegisterScreenTypes();
    RegisterArrowTypes();
    RegisterTargetTypes();
    gametest::LevelOptions options;
    options.sceneNumber = sceneNumber;
    // The screens come from BuildLevelScreens: the HUD and all four panels.
    options.hud = false;
    options.pausePanel = false;
    level = std::make_unique<gametest::PlayerLevel>(options);
    // The result is dropped on purpose: the call is there to have the UI system in place before
    // the screens are built.
    level->engine->Service<UiSystem>();
    level->prefs->ThisMaxTargets = targets;
    level->prefs->ThisMaxArrow = arrows;

    // The view switch: the real camera mover, with the rig's objects.
    kit::CameraMover& mover = level->playerObject->AddComponent<kit::CameraMover>();
    // All of the mover's references are filled in before Start, while nothing is running yet.
    mover.actionCamObj = &level->actionCamera->Object();
    mover.playerObj = level->playerObject;
    mover.cameraRigObj = &level->look->Object();
    mover.mainCamObj = &level->camera->Object();
    mover.weaponViewObj = &level->holder->Object();
    mover.FPSPlayerComponent = level->player;

    SceneObject& screensObject = level->engine->CreateObject("Screens");
    screens = BuildLevelScreens(screensObject);
}

void TargetsTest::Start() {
    level->Start();
}

void TargetsTest::HoldTimeScale(float scale) {
    // The two player fields keep its regulator at the value, and SetScale makes it hold at once.
    // The flag stays set, so a test that wants another speed later must clear bulletTimeActive
    // before it sets its own scale.
    Player().bulletTimeActive = true;
    Player().bulletTimeSpeed = scale;
    Time::SetScale(scale);
}

bool TargetsTest::PanelOpen(const Component* panel) const {
    // Asks about the whole hierarchy, so a panel under an inactive parent counts as closed even if
    // its own object is switched on.
    return panel->Object().ActiveInHierarchy();
}

Girl TargetsTest::MakeGirl(const Vec3& position) {
    Engine& e = *level->engine;
    Girl g;
    g.root = &e.CreateObject("Girl");
    // Inactive until everything is wired, so PlayerObject does not come alive before its FX and
    // the animator's controller are set.
    g.root->SetActive(false);
    g.root->GetTransform().SetPosition(position);
    // Limb offsets add up through the parents: with the root at the default (0, 1, 5), the torso
    // sits at y 1.5 and the head, its child, at 1.95. The torso box ends at 1.8 and the head box
    // begins at 1.85, so the two do not overlap.
    g.torso =
        &Limb(e, "Torso", g.root->GetTransform(), {0, 0.5f, 0}, {0.4f, 0.6f, 0.2f}, "PlayerObject");
    g.head = &Limb(e, "Head", g.torso->GetTransform(), {0, 0.45f, 0}, {0.2f, 0.2f, 0.2f},
                   "PlayerObject");
    g.arm =
        &Limb(e, "ArmL", g.torso->GetTransform(), {-0.3f, 0, 0}, {0.15f, 0.5f, 0.15f}, "BreakAble");
    g.head->Object().AddComponent<BallJoint>().connectedBody = g.torso;
    g.arm->Object().AddComponent<BallJoint>().connectedBody = g.torso;
    g.fx = &e.CreateObject("Hit FX", &g.root->GetTransform());
    g.fx->SetActive(false);
    g.animator = &g.root->AddComponent<Animator>();
    g.animator->SetController(GirlController());
    g.girl = &g.root->AddComponent<PlayerObject>();
    g.girl->FX = g.fx;
    g.root->SetActive(true);
    return g;
}

BreakableDesctruction& TargetsTest::MakeTarget(const std::string& name, const Vec3& position,
                                               int chunks) {
    Engine& e = *level->engine;
    SceneObject& o = e.CreateObject(name);
    // Before the start the target is hidden while it is assembled and shown at the end. In a
    // running level it stays active throughout, so its fields are filled in after the component
    // has joined a live object.
    const bool started = level->player->HasStarted();
    if (!started) o.SetActive(false);
    o.GetTransform().SetPosition(position);
    o.AddComponent<MeshRenderer>().SetMesh("Box");
    o.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    RigidBody& body = o.AddComponent<RigidBody>();
    // Kinematic and without gravity, the target stays where it was placed.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    AudioSource& source = o.AddComponent<AudioSource>();
    source.clip = "break_glass";
    source.playOnAwake = false;
    auto& target = o.AddComponent<BreakableDesctruction>();
    target.AutoDestroy = false;
    for (int i = 0; i < chunks; ++i) {
        SceneObject& chunk = e.CreateObject(name + " Chunk" + std::to_string(i), &o.GetTransform());
        chunk.SetLayer(11);
        // Pieces line up along x every 0.25 m: the default two sit at 0 and 0.25, and being 0.3
        // wide they overlap by 0.05.
        chunk.GetTransform().SetLocalPosition({0.25f * static_cast<float>(i), 0, 0});
        chunk.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        chunk.AddComponent<RigidBody>();
        chunk.SetActive(false);
        target.Chunks.emplace_back(&chunk);
    }
    SceneObject& decor = e.CreateObject(name + " Decor", &o.GetTransform());
    decor.SetActive(false);
    target.HidingObjs.emplace_back(&decor);
    SceneObject& fx = e.CreateObject(name + " FX", &o.GetTransform());
    fx.SetActive(false);
    target.FX = &fx;
    if (!started) o.SetActive(true);
    return target;
}

SceneObject& TargetsTest::MakeArrowAt(const Vec3& position) {
    Engine& e = *level->engine;
    SceneObject& o = e.CreateObject("Arrow");
    o.SetActive(false);
    o.SetTag("Arrow");
    o.SetLayer(12);
    o.GetTransform().SetPosition(position);
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.SetSize({0.1f, 0.1f, 0.8f});
    box.SetTrigger(true);
    RigidBody& body = o.AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    TrailRenderer& trail = o.AddComponent<TrailRenderer>();
    // Only its trail is read by a target: its own flight stays off.
    ArrowObject& arrow = o.AddComponent<ArrowObject>();
    arrow.arrowTrail = &trail;
    // Switched off before the object is activated, so the arrow gets no active frame with its own
    // flight running.
    arrow.SetEnabled(false);
    o.SetActive(true);
    return o;
}

}  // namespace game::targetstest
