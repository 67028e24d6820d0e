// FPSPlayer: registration and the two set-up steps (creation and first frame).
#include "game/player/FPSPlayer.h"

#include "game/core/Layers.h"
#include "game/player/ZoomManager.h"
#include "kit/characters/NpcRegistry.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/controls/TouchRig.h"
#include "kit/screen/LevelFade.h"
#include "kit/screen/TextDisplay.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponEffects.h"
#include "kit/weapons/WeaponHolder.h"
#include "kit/weapons/WeaponPivot.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/ScreenText.h"

#if __has_include("game/menus/AudioManager.h")
#include "game/menus/AudioManager.h"
// Prepares the player controller when its level starts and registers its members with the engine
// by name. Creation can do no more than ask for an advert; the real set-up is the first frame's,
// which frees the rig from its template root, gathers the kit components, resets time and audio
// state, then builds the fade, text displays and reticles. Results are left in the public fields
// of the controller and its kit base, where the per-frame steps and other components read them.
// The macro defined here records that the audio manager's header exists, so OnCreate compiles to
// an empty body without it.
#define GAME_PLAYER_HAS_AUDIO_MANAGER 1
#endif

namespace game {

using namespace engine;

// Pairs each string with a member pointer. The strings are separate from the C++ identifiers, so
// renaming a member leaves its registered name as it was, and anything that looks it up by name
// depends on that string. Purely run-time state such as timeLastDamaged or oldWidth is not listed
// and starts from its header value. Some listed values are still overwritten in OnFirstFrame, for
// example usePressTime and the alpha of reticleColor.
void FPSPlayer::Reflect(TypeBuilder<FPSPlayer>& t) {
    t.ExecutionOrder(kExecutionOrder);
    // Game state and references (the kit Player registers its own).
    t.Field("targets", &FPSPlayer::targets)
        .Field("weaponObj", &FPSPlayer::weaponObj)
        .Field("NPCMgrObj", &FPSPlayer::NPCMgrObj)
        .Field("NPCRegistryComponent", &FPSPlayer::NPCRegistryComponent);
    // Templates and authored objects.
    t.Field("levelLoadFadeObj", &FPSPlayer::levelLoadFadeObj)
        .Field("painFadeObj", &FPSPlayer::painFadeObj)
        .Field("healthGuiObj", &FPSPlayer::healthGuiObj)
        .Field("hungerGuiObj", &FPSPlayer::hungerGuiObj)
        .Field("thirstGuiObj", &FPSPlayer::thirstGuiObj)
        .Field("helpGuiObj", &FPSPlayer::helpGuiObj)
        .Field("CrosshairGuiObj", &FPSPlayer::CrosshairGuiObj)
        .Field("hitmarkerGuiObj", &FPSPlayer::hitmarkerGuiObj)
        .Field("blockParticles", &FPSPlayer::blockParticles)
        .Field("blockParticlesPos", &FPSPlayer::blockParticlesPos);
    // Reticle and aim point.
    t.Field("crosshairEnabled", &FPSPlayer::crosshairEnabled)
        .Field("crosshairSize", &FPSPlayer::crosshairSize)
        .Field("aimingReticle", &FPSPlayer::aimingReticle)
        .Field("hitmarkerReticle", &FPSPlayer::hitmarkerReticle)
        .Field("pickupReticle", &FPSPlayer::pickupReticle)
        .Field("swapReticle", &FPSPlayer::swapReticle)
        .Field("noPickupReticle", &FPSPlayer::noPickupReticle)
        .Field("useSwapReticle", &FPSPlayer::useSwapReticle)
        .Field("reticleColor", &FPSPlayer::reticleColor)
        .Field("hitTime", &FPSPlayer::hitTime)
        .Field("hitMarkerState", &FPSPlayer::hitMarkerState)
        .Field("rayMask", &FPSPlayer::rayMask)
        .Field("reachDistance", &FPSPlayer::reachDistance);
    // Health, hunger and thirst.
    t.Field("showHealth", &FPSPlayer::showHealth)
        .Field("showHpUnderZero", &FPSPlayer::showHpUnderZero)
        .Field("invulnerable", &FPSPlayer::invulnerable)
        .Field("regenerateHealth", &FPSPlayer::regenerateHealth)
        .Field("maxRegenHealth", &FPSPlayer::maxRegenHealth)
        .Field("healthRegenDelay", &FPSPlayer::healthRegenDelay)
        .Field("healthRegenRate", &FPSPlayer::healthRegenRate)
        .Field("painTexture", &FPSPlayer::painTexture)
        .Field("painScreenKickAmt", &FPSPlayer::painScreenKickAmt)
        .Field("blockState", &FPSPlayer::blockState)
        .Field("blockAngle", &FPSPlayer::blockAngle)
        .Field("usePlayerHunger", &FPSPlayer::usePlayerHunger)
        .Field("maxHungerPoints", &FPSPlayer::maxHungerPoints)
        .Field("hungerInterval", &FPSPlayer::hungerInterval)
        .Field("hungerPoints", &FPSPlayer::hungerPoints)
        .Field("starveInterval", &FPSPlayer::starveInterval)
        .Field("starveDmgAmt", &FPSPlayer::starveDmgAmt)
        .Field("usePlayerThirst", &FPSPlayer::usePlayerThirst)
        .Field("maxThirstPoints", &FPSPlayer::maxThirstPoints)
        .Field("thirstInterval", &FPSPlayer::thirstInterval)
        .Field("thirstPoints", &FPSPlayer::thirstPoints)
        .Field("thirstDmgInterval", &FPSPlayer::thirstDmgInterval)
        .Field("thirstDmgAmt", &FPSPlayer::thirstDmgAmt);
    // Time, bullet time and pause.
    t.Field("allowBulletTime", &FPSPlayer::allowBulletTime)
        .Field("bulletTimeActive", &FPSPlayer::bulletTimeActive)
        .Field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed)
        .Field("sloMoMoveSpeed", &FPSPlayer::sloMoMoveSpeed)
        .Field("paused", &FPSPlayer::paused)
        .Field("pauseTime", &FPSPlayer::pauseTime)
        .Field("pauseHidesCursor", &FPSPlayer::pauseHidesCursor)
        .Field("restarting", &FPSPlayer::restarting)
        .Field("showHelpText", &FPSPlayer::showHelpText)
        .Field("removeTemplateRoot", &FPSPlayer::removeTemplateRoot);
    // Zoom and use input.
    t.Field("zoomStart", &FPSPlayer::zoomStart)
        .Field("zoomStartState", &FPSPlayer::zoomStartState)
        .Field("zoomEnd", &FPSPlayer::zoomEnd)
        .Field("zoomEndState", &FPSPlayer::zoomEndState)
        .Field("usePressTime", &FPSPlayer::usePressTime)
        .Field("useReleaseTime", &FPSPlayer::useReleaseTime)
        .Field("canBackstab", &FPSPlayer::canBackstab);
    // Audio clips.
    t.Field("enterBulletTimeFx", &FPSPlayer::enterBulletTimeFx)
        .Field("exitBulletTimeFx", &FPSPlayer::exitBulletTimeFx)
        .Field("hitMarker", &FPSPlayer::hitMarker)
        .Field("painLittle", &FPSPlayer::painLittle)
        .Field("painBig", &FPSPlayer::painBig)
        .Field("painDrown", &FPSPlayer::painDrown)
        .Field("die", &FPSPlayer::die)
        .Field("dieDrown", &FPSPlayer::dieDrown)
        .Field("SloMoShoot", &FPSPlayer::SloMoShoot);
    // Called by name: the death message, and the pickups' and hazards' single-argument calls.
    t.Method("Die", &FPSPlayer::Die)
        .Method("UpdateHunger", &FPSPlayer::UpdateHunger)
        .Method("UpdateThirst", &FPSPlayer::UpdateThirst)
        .Method("UpdateHitmarker", &FPSPlayer::UpdateHitmarker);
}

void FPSPlayer::OnCreate() {
#ifdef GAME_PLAYER_HAS_AUDIO_MANAGER
    // The comparison is strict: scene 5 makes no request and scene 6 is the first that does. The
    // instance test covers a level started with no audio manager present.
    if (Game().ActiveScene().Number() > 5 && AudioManager::instance)
        AudioManager::instance->RequestInterstitial();
#endif
}

void FPSPlayer::OnFirstFrame() {
    Transform& self = GetTransform();
    // The player template's root only groups the rig: its children become roots of the level.
    if (removeTemplateRoot && self.Parent()) {
        // The reference is taken before detaching, because afterwards the player has no parent
        // through which to reach the root. Detaching must also come before Destroy, or the player
        // and its sibling objects would be destroyed along with their parent.
        SceneObject& root = self.Parent()->Object();
        root.GetTransform().DetachChildren();
        Game().Destroy(root);
    }

    FindKitComponents();

    // Cleared first so that the list holds just the sources found now. Their order decides their
    // role: the first becomes otherfx, the second hitmarkfx, and further ones are merely kept in
    // the list. With a single source hitmarkfx is not assigned, hence the separate tests below.
    aSources.clear();
    for (AudioSource* source : Object().GetComponents<AudioSource>()) aSources.emplace_back(source);
    if (aSources.size() > 0) otherfx = aSources[0];
    if (aSources.size() > 1) hitmarkfx = aSources[1];
    if (otherfx) otherfx->spatialBlend = 0;
    if (hitmarkfx) hitmarkfx->spatialBlend = 0;

    // The time scale outlives a level change, so a level left paused or in bullet time would
    // otherwise start this one at the wrong speed.
    Time::SetScale(1);
    // The project's step length, not the current one: a level left in slow motion (a retry
    // during bullet time) keeps its shortened step until this level's regulator resets it, and
    // recording that as the normal length would shorten it again at every retry.
    initialFixedTime = Game().GetProject().PhysicsStep();
    // Both assignments replace whatever the template or level supplied. The release is placed 8 s
    // before the press, so the two times start well apart rather than equal.
    usePressTime = 0;
    useReleaseTime = -8;

    for (const auto& [a, b] : layers::kIgnoredPairs) Physics::IgnoreLayerCollision(a, b, true);

    // The level fades in from black.
    SceneObject& fade = Game().Instantiate(levelLoadFadeObj);
    // A template without a LevelFade is tolerated: the instance is still created, but no fade is
    // started.
    if (auto* levelFade = fade.GetComponent<kit::LevelFade>()) {
        levelFade->StartFade(Game().ActiveScene().Name(), Color{0, 0, 0, 1}, 2, true);
    }

    CreateDisplays();
    CreateReticle();
    FindZoomManager();
}

// Asks the holder first and falls back in two cases: there is no holder, or the holder has no
// current weapon. The holder is looked up again on each call, so the result follows weapon changes
// and should not be kept for long.
kit::Weapon* FPSPlayer::CurrentWeapon() const {
    if (PlayerWeaponsComponent) {
        if (kit::Weapon* current = PlayerWeaponsComponent->CurrentWeapon()) return current;
    }
    return WeaponBehaviorComponent.Get();
}

// Collects references from three places: the player's own object, the main camera with its parent,
// and the weapon object named by the camera controller. The order matters, since each later lookup
// starts from an object found by an earlier one.
void FPSPlayer::FindKitComponents() {
    Camera* camera = Camera::Main();
    if (camera) mainCamTransform = &camera->Object();
    myTransform = &GetTransform();

    IronsightsComponent = GetComponent<kit::AimingView>();
    InputComponent = GetComponent<kit::InputReader>();
    FPSWalkerComponent = GetComponent<kit::MovementController>();
    // Without a main camera everything below is skipped, the NPC registry included, and those
    // references keep the values they had. The three components on the player's own object are
    // already set by then.
    if (!camera) return;

    Transform& cam = camera->GetTransform();
    // The look controller is sought on the camera's direct parent, not on the camera or the
    // player, so moving the camera to another level of the rig changes what is found here.
    if (cam.Parent())
        MouseLookComponent = cam.Parent()->Object().GetComponent<kit::LookController>();
    CameraControlComponent = camera->GetComponent<kit::CameraController>();
    // An existing camera controller decides the weapon object, replacing an authored one even when
    // its own reference is empty. The authored value survives only when the camera has no such
    // controller.
    if (CameraControlComponent) weaponObj = CameraControlComponent->weaponObj;
    if (weaponObj) {
        WeaponEffectsComponent = weaponObj->GetComponent<kit::WeaponEffects>();
        PlayerWeaponsComponent = weaponObj->GetComponent<kit::WeaponHolder>();
    }

    // The search by name replaces any authored object, and leaves the reference empty when nothing
    // in the level has that name. The registry component is then left as it was.
    NPCMgrObj = Game().FindObject(kit::NpcRegistry::kObjectName);
    if (NPCMgrObj) NPCRegistryComponent = NPCMgrObj->GetComponent<kit::NpcRegistry>();
}

// Creates both images at the screen centre and sets their starting look. Each template must carry
// a ScreenImage on its top object, because the image is used immediately after the lookup.
void FPSPlayer::CreateReticle() {
    const Quat rotation = GetTransform().Rotation();
    const Vec3 centre{0.5f, 0.5f, 0};
    CrosshairGuiObjInstance = &Game().Instantiate(CrosshairGuiObj, centre, rotation);
    CrosshairGuiTexture = CrosshairGuiObjInstance->GetComponent<ScreenImage>();
    CrosshairGuiTexture->texture = aimingReticle;

    hitmarkerGuiObjInstance = &Game().Instantiate(hitmarkerGuiObj, centre, rotation);
    hitmarkerGuiTexture = hitmarkerGuiObjInstance->GetComponent<ScreenImage>();
    hitmarkerGuiTexture->texture = hitmarkerReticle;
    // The marker exists from the start but stays disabled, so it is not visible before the first
    // hit.
    hitmarkerGuiTexture->SetEnabled(false);

    pickupReticleColor.a = 0.5f;
    if (crosshairEnabled) {
        // Changes the stored colour only; the reticle image itself is not recoloured in this
        // branch.
        reticleColor.a = 0.25f;
        hitmarkerGuiTexture->color = hitmarkerColor;
    } else {
        // With the crosshair switched off, alpha 0 is set before the colour is copied to both
        // images. The hit marker therefore stays transparent even if it is enabled later.
        reticleColor.a = 0;
        CrosshairGuiTexture->color = reticleColor;
        hitmarkerGuiTexture->color = reticleColor;
    }
}

// The health, hunger and thirst displays are always created and merely deactivated when their
// option is off, so their text references are filled in either case. The help display differs:
// without showHelpText it is never created and its reference stays empty.
void FPSPlayer::CreateDisplays() {
    const Quat rotation = GetTransform().Rotation();
    const Vec3 origin{0, 0, 0};
    healthGuiObjInstance =
        &MakeDisplay(healthGuiObj, hitPoints, HealthText, HealthText2, healthGuiText);
    if (showHelpText) helpGuiObjInstance = &Game().Instantiate(helpGuiObj, origin, rotation);
    if (!showHealth) healthGuiObjInstance->SetActive(false);
    hungerGuiObjInstance =
        &MakeDisplay(hungerGuiObj, hungerPoints, HungerText, HungerText2, HungerGUIText);
    if (!usePlayerHunger) hungerGuiObjInstance->SetActive(false);
    thirstGuiObjInstance =
        &MakeDisplay(thirstGuiObj, thirstPoints, ThirstText, ThirstText2, ThirstGUIText);
    if (!usePlayerThirst) thirstGuiObjInstance->SetActive(false);
}

// Creates one display and returns the instance, handing the text references back through the last
// three parameters. The caller stores the instance's address and may deactivate it afterwards,
// once the starting value has been written.
SceneObject& FPSPlayer::MakeDisplay(const TemplateRef& tmpl, float value,
                                    Ref<kit::TextDisplay>& first,
                                    std::vector<Ref<kit::TextDisplay>>& all,
                                    Ref<ScreenText>& text) {
    SceneObject& instance = Game().Instantiate(tmpl, Vec3{0, 0, 0}, GetTransform().Rotation());
    first = instance.GetComponent<kit::TextDisplay>();
    all.clear();
    for (kit::TextDisplay* d : instance.GetComponentsInChildren<kit::TextDisplay>(true))
        all.emplace_back(d);
    // Only the first two displays receive the value.
    first->shownValue = value;
    // The template needs at least two text displays counting its children: with only one, at(1)
    // throws std::out_of_range.
    all.at(1)->shownValue = value;
    text = first->GetComponent<ScreenText>();
    return instance;
}

// Resets the reference first, so a level without a touch rig, or a rig without a zoom manager,
// ends with an empty one. Code that uses zoomManager has to allow for that.
void FPSPlayer::FindZoomManager() {
    zoomManager.Reset();
    kit::TouchRig* rig = kit::TouchRig::Current();
    if (rig) zoomManager = rig->Object().GetComponentInChildren<ZoomManager>();
}

}  // namespace game
