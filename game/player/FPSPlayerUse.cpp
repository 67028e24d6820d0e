// FPSPlayer: the use input and its interaction probe (the last stage of the per-frame step).
#include <algorithm>

#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/player/FPSPlayer.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/LocationDamage.h"
#include "kit/characters/NpcRegistry.h"
#include "kit/characters/Pickups.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/MovementController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Widget.h"

namespace game {

using namespace engine;

namespace {

/// A use counts as a tap within this much game time of the press, s.
constexpr float kTapWindow = 0.4f;
/// Least game time between two commands to following characters, s.
constexpr float kCommandInterval = 0.5f;
/// Length of the command ray, m.
constexpr float kCommandReach = 500;
/// After a sprint the probe waits this long, s of game time.
constexpr float kAfterSprint = 0.4f;

/// The character AI of a hit object: on the object itself, or through its body part.
kit::CharacterAI* CharacterOf(const SceneObject& object) {
    // Null means no character was found, and SomethingInReach then treats the object as an
    // ordinary one.
    if (auto* ai = object.GetComponent<kit::CharacterAI>()) return ai;
    if (auto* part = object.GetComponent<kit::LocationDamage>()) return part->AIComponent();
    return nullptr;
}

}  // namespace

void FPSPlayer::UseStep() {
    const bool hold = InputComponent && InputComponent->useHold;
    const float now = static_cast<float>(Time::Game());
    if (hold && !useState) {
        usePressTime = now;
        objToPickup = hit.collider;
        useState = true;
    } else if (!hold && useState) {
        useReleaseTime = now;
        useState = false;
    }

    usableInReach = false;
    if (ProbeSkipped()) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
    } else if (!Probe()) {
        NothingInReach();
    } else {
        SomethingInReach();
    }
    // A use action needs the button released and pressed again before the next one.
    pickUpBtnState = !hold;
    OfferUse(usableInReach);
}

void FPSPlayer::OfferUse(bool usable) {
    kit::TouchRig* rig = kit::TouchRig::Current();
    kit::TouchButton* use = rig ? rig->FindButton(kit::TouchButton::kUse) : nullptr;
    if (!use) return;
    // Hidden by its look and withdrawn, but its object stays active: the panels and the action
    // camera switch it off with the rig's other controls as before.
    use->offered = usable;
    if (Widget* look = use->GetComponent<Widget>()) look->alpha = usable ? 1.0f : 0.0f;
}

bool FPSPlayer::ProbeSkipped() const {
    const kit::Weapon* weapon = CurrentWeapon();
    const kit::MovementController* walker = FPSWalkerComponent.Get();
    if (IronsightsComponent && IronsightsComponent->reloading) return true;
    if (weapon && weapon->lastReload) return true;
    if (PlayerWeaponsComponent && PlayerWeaponsComponent->switching) return true;
    // The remaining tests concern movement and need a walker; without one the probe may run.
    if (!walker) return false;
    if (walker->holdingObject) return true;
    if (walker->canRun && walker->inputY != 0) return true;
    // The end of the wait is inclusive: a sprint that stopped at 10 blocks the probe up to and
    // including 10.4.
    return Time::Game() <= walker->sprintStopTime + kAfterSprint;
}

// Casts along the weapon's look direction, or the camera's without a weapon or in third person.
// The result goes to the caller's variable, so the shared hit field changes just when the caller
// copies it.
bool FPSPlayer::AimRay(float reach, RaycastHit& result, bool probe) const {
    if (!mainCamTransform) return false;
    const Transform& cam = mainCamTransform->GetTransform();
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const kit::Weapon* weapon = CurrentWeapon();
    Vec3 origin = cam.Position();
    Vec3 direction = weapon ? weapon->LookDirection() : cam.Forward();
    if (thirdPerson) {
        direction = cam.Forward();
        // The probe starts at the player, the camera's pull-back ahead of it.
        if (probe) {
            // With distances of 2 and 1 the ray starts 2 + 1 + 0.5 = 3.5 ahead of the camera. The
            // camera controller exists here, since thirdPerson is true just with one.
            origin += cam.Forward() * (CameraControlComponent->zoomDistance +
                                       CameraControlComponent->currentDistance + 0.5f);
        }
    }
    return Physics::Raycast(origin, direction, result, reach, rayMask);
}

bool FPSPlayer::Probe() {
    const float height = FPSWalkerComponent ? FPSWalkerComponent->playerHeightMod : 0.0f;
    const float reach = reachDistance + height;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    RaycastHit result;
    aimBeyondReach_ = false;
    if (!thirdPerson) {
        // Both rays start at the eye along the aim: the nearest hit of the longer one is the
        // probe's when it lies within reach, and otherwise the one the command ray would find.
        if (AimRay(std::max(reach, kCommandReach), result, false) && result.collider) {
            if (result.distance <= reach) {
                hit = result;
                return true;
            }
            aimBeyond_ = result;
            aimBeyondReach_ = true;
        }
        hit = RaycastHit{};
        return false;
    }
    if (AimRay(reach, result, true) && result.collider) {
        hit = result;
        return true;
    }
    // A miss leaves no collider under the aim (the next press then picks up nothing).
    hit = RaycastHit{};
    return false;
}

bool FPSPlayer::CommandRay(RaycastHit& result) {
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    if (thirdPerson) return AimRay(kCommandReach, result, false) && result.collider;
    if (!aimBeyondReach_ || aimBeyond_.distance > kCommandReach) return false;
    result = aimBeyond_;
    return true;
}

void FPSPlayer::NothingInReach() {
    canBackstab = false;
    if (crosshairTextureState) UpdateReticle(true);
    const float now = static_cast<float>(Time::Game());
    if (!(now > moveCommandedTime + kCommandInterval)) return;
    RaycastHit result;
    if (!CommandRay(result)) return;
    hit2 = result;
    const bool hold = InputComponent && InputComponent->useHold;
    if (hit2.collider->Object().Layer() == layers::kDefault && pickUpBtnState && hold) {
        CommandFollowers(hit2.point);
        moveCommandedTime = now;
        pickUpBtnState = false;
    }
}

void FPSPlayer::SomethingInReach() {
    SceneObject& object = hit.collider->Object();
    kit::CharacterAI* ai = object.Layer() == layers::kCharacters ? CharacterOf(object) : nullptr;
    const kit::Weapon* weapon = CurrentWeapon();
    const bool hold = InputComponent && InputComponent->useHold;

    if (weapon && weapon->meleeSwingDelay > 0 && ai) {
        AIComponent = ai;
        const auto* body = ai->GetComponent<kit::CharacterDamage>();
        canBackstab = ai->playerIsBehind && body && body->hitPoints > 0;
    } else {
        canBackstab = false;
    }

    if (object.CompareTag(tags::kUsable)) {
        usableInReach = true;
        if (pickUpBtnState) {
            const float now = static_cast<float>(Time::Game());
            if (usePressTime - useReleaseTime < kTapWindow && now < usePressTime + kTapWindow &&
                objToPickup == hit.collider) {
                object.SendMessageUpwards("PickUpItem", Ref<SceneObject>(&Object()), false);
                object.SendMessageUpwards("ActivateObject", {}, false);
                pickUpBtnState = false;
                if (FPSWalkerComponent) FPSWalkerComponent->cancelSprint = true;
                usePressTime = -8;
                objToPickup.Reset();
            }
            if (pickUpBtnState) pickupTex = PickupReticleFor(object);
        }
        UpdateReticle(false);
        return;
    }

    objToPickup.Reset();
    if (ai) {
        AIComponent = ai;
        if (ai->factionNum == 1 && ai->followOnUse && ai->Enabled()) {
            usableInReach = true;
            pickupTex = pickupReticle;
            UpdateReticle(false);
            if (pickUpBtnState && hold) {
                ai->Use();
                pickUpBtnState = false;
                if (FPSWalkerComponent) FPSWalkerComponent->cancelSprint = true;
            }
        } else {
            UpdateReticle(true);
        }
        return;
    }
    if (crosshairTextureState) UpdateReticle(true);
}

void FPSPlayer::CommandFollowers(const Vec3& point) {
    if (NPCRegistryComponent) NPCRegistryComponent->MoveFollowers(point);
}

// Weapon pickups are judged by what the player already carries; health and ammo use their own
// image. A pickup without an image of its own falls back to pickupReticle.
TextureHandle FPSPlayer::PickupReticleFor(const SceneObject& object) const {
    const auto orDefault = [this](const TextureHandle& own) { return own ? own : pickupReticle; };
    if (const auto* weaponPickup = object.GetComponent<kit::WeaponPickup>()) {
        const kit::WeaponHolder* holder = PlayerWeaponsComponent.Get();
        const kit::Weapon* weapon = holder ? holder->WeaponAt(weaponPickup->weaponNumber) : nullptr;
        // For a weapon already owned, or one with dropWillDupe, the pickup image appears just if
        // the object is removed on use; otherwise noPickupReticle is shown.
        if (weapon && (weapon->haveWeapon || weapon->dropWillDupe)) {
            return weaponPickup->removeOnUse ? orDefault(weaponPickup->weaponPickupReticle)
                                             : noPickupReticle;
        }
        const bool full = holder && holder->totalWeapons == holder->maxWeapons;
        // With 5 of 5 weapons carried, a new one that counts towards the total would replace
        // another, which the swap image signals.
        if (full && weapon && weapon->addsToTotalWeaps && useSwapReticle) return swapReticle;
        return orDefault(weaponPickup->weaponPickupReticle);
    }
    if (const auto* health = object.GetComponent<kit::HealthPickup>())
        return orDefault(health->healthPickupReticle);
    if (const auto* ammo = object.GetComponent<kit::AmmoPickup>())
        return orDefault(ammo->ammoPickupReticle);
    return pickupReticle;
}

}  // namespace game
