// FPSPlayer: the per-frame step (the level's main loop) and the late step (the aim point).
#include <cmath>

#include "game/player/FPSPlayer.h"
#include "game/player/PlayerScreens.h"
#include "game/player/ZoomManager.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/screen/PainFlash.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "kit/weapons/WeaponPivot.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/ScreenImage.h"

namespace game {

using namespace engine;

namespace {

/// Volumes of the bullet-time entry and exit sounds.
constexpr float kEnterVolume = 0.45f;
constexpr float kExitVolume = 0.4f;
/// The regulator eases the time scale down at 10 and up at 3 per second of game time.
constexpr float kFallRate = 10;
constexpr float kRiseRate = 3;
/// Within this of 1 the rising time scale snaps to 1.
constexpr float kSnapToOne = 0.05f;
/// The reticle comes back this long after a zoom-out, s of game time.
constexpr double kReticleReturn = 0.2;

float Now() {
    return static_cast<float>(Time::Game());
}

}  // namespace

// The order matters. Pausing comes first so that BulletTimeStep sees a time scale of 0 in the same
// frame, the zoom window is set before ZoomToggleStep compares against it, and the reticle steps
// then read the fresh zoomed flag and zoomStopTime.
void FPSPlayer::OnFrame() {
    PauseStep();
    BulletTimeStep();
    ZoomWindowStep();
    VitalsStep();
    ZoomToggleStep();
    ReticleGeometryStep();
    UpdateHitmarker();
    ReticleVisibilityStep();
    ReticleOpacityStep();
    UseStep();
}

// One press toggles the pause, and the time scale itself decides the direction: above 0 it pauses,
// at 0 it resumes. With pauseHidesCursor off the press is ignored.
void FPSPlayer::PauseStep() {
    if (!InputComponent || !InputComponent->pausePress || !pauseHidesCursor) return;
    // From a shot's release until it returns the view, no pause: a shot never plays on, unseen
    // and unjudged, under the pause panel.
    if (viewShot_ != 0) return;
    if (Time::Scale() > 0) {
        if (PlayerScreens* screens = FindPlayerScreens()) screens->OpenPausePanel();
        paused = true;
        // Saved before the scale drops to 0, so a pause taken in bullet time at 0.3 resumes at 0.3
        // rather than at full speed.
        pauseTime = Time::Scale();
        Time::SetScale(0);
        Log::Write("Paused");
    } else {
        paused = false;
        Time::SetScale(pauseTime);
        Log::Write("UnPaused");
    }
}

// The press only flips bulletTimeActive; the rest of the step runs each frame and eases the time
// scale towards whatever the flag asks for. That is why the shot code can start and end bullet
// time by setting the flag alone.
void FPSPlayer::BulletTimeStep() {
    if (!allowBulletTime) return;
    if (InputComponent && InputComponent->bulletTimePress) {
        if (bulletTimeActive) {
            if (FPSWalkerComponent) FPSWalkerComponent->moveSpeedMult = 1;
            bulletTimeActive = false;
        } else {
            if (FPSWalkerComponent)
                FPSWalkerComponent->moveSpeedMult = Clamp(sloMoMoveSpeed, 1.0f, sloMoMoveSpeed);
            bulletTimeActive = true;
        }
    }
    const float scale = Time::Scale();
    // Set ahead of the pause check below, so the pitch follows the scale down to 0 as well.
    if (otherfx) otherfx->SetPitch(scale);
    if (hitmarkfx) hitmarkfx->SetPitch(scale);
    // At scale 0 the easing would lift the game out of its pause. While restarting it would pull
    // the scale away from the 1 that RestartMap has set.
    if (!(scale > 0) || restarting) return;

    // The physics step shrinks with the scale: an initial 0.02 becomes 0.005 at scale 0.25.
    Time::SetPhysicsStep(initialFixedTime * scale);
    const float frame = Time::Delta();
    if (bulletTimeActive) {
        // bullettimefxstate remembers which transition has been handled, so each sound plays once
        // per change of the flag, whoever changed it.
        if (!bullettimefxstate) {
            if (otherfx && !enterBulletTimeFx.empty())
                otherfx->PlayOneShot(enterBulletTimeFx, kEnterVolume);
            bullettimefxstate = true;
        }
        // With a 0.016 s frame the scale moves by at most 0.16, for example from 1 to 0.84, and
        // stops at bulletTimeSpeed.
        Time::SetScale(MoveTowards(scale, bulletTimeSpeed, kFallRate * frame));
        return;
    }
    if (bullettimefxstate) {
        if (otherfx && !exitBulletTimeFx.empty())
            otherfx->PlayOneShot(exitBulletTimeFx, kExitVolume);
        // Repeated here because bullet time may also end through DeActivateBulletTime or its
        // timer, which clear only the flag and leave the walking speed raised.
        if (FPSWalkerComponent) FPSWalkerComponent->moveSpeedMult = 1;
        bullettimefxstate = false;
    }
    const float next = MoveTowards(scale, 1, kRiseRate * frame);
    // A result of 0.96 is 0.04 short of 1 and becomes exactly 1. A scale above 1 also lands on 1,
    // since the difference is then negative.
    Time::SetScale(1 - std::fabs(next) <= kSnapToOne ? 1.0f : next);
}

// zoomDelay is the longest press that leaves the zoom on after release. At 0 the zoom lasts only
// while the button is held, at 999 a press practically always toggles, and at 0.4 a tap toggles
// while a longer hold ends with the release. Other modes keep the previous value.
void FPSPlayer::ZoomWindowStep() {
    if (!IronsightsComponent) return;
    switch (IronsightsComponent->zoomMode) {
        case 0:
            zoomDelay = 0;
            break;
        case 1:
            zoomDelay = 999;
            break;
        case 2:
            zoomDelay = 0.4f;
            break;
        default:
            break;
    }
}

void FPSPlayer::VitalsStep() {
    const float now = Now();
    if (regenerateHealth && hitPoints < maxRegenHealth &&
        now > timeLastDamaged + healthRegenDelay) {
        HealPlayer(healthRegenRate * Time::Delta(), false);
    }
    NeedStep(usePlayerHunger, hungerGuiObjInstance, hungerPoints, maxHungerPoints, lastHungerTime,
             hungerInterval, lastStarveTime, starveInterval, starveDmgAmt,
             &FPSPlayer::UpdateHunger);
    NeedStep(usePlayerThirst, thirstGuiObjInstance, thirstPoints, maxThirstPoints, lastThirstTime,
             thirstInterval, lastThirstDmgTime, thirstDmgInterval, thirstDmgAmt,
             &FPSPlayer::UpdateThirst);
}

// Shared by hunger and thirst. The points and tick time come in by reference, so the damage check
// sees what the update call has just changed, and lastDamage is written back to the caller's
// field.
void FPSPlayer::NeedStep(bool use, Ref<SceneObject>& display, const float& points, float maxPoints,
                         const float& lastTick, float tickInterval, float& lastDamage,
                         float damageInterval, float damageAmt, void (FPSPlayer::*update)(float)) {
    if (!use) {
        if (display) display->SetActive(false);
        return;
    }
    if (display) display->SetActive(true);
    const float now = Now();
    if (now > lastTick + tickInterval) (this->*update)(1);
    if (points == maxPoints && now > lastDamage + damageInterval && hitPoints > 0) {
        HealPlayer(damageAmt, true);
        FlashPain(PainColor);
        if (hitPoints < 1) Die();
        // Restarts the regeneration delay in VitalsStep, so healing waits healthRegenDelay after
        // this damage too.
        timeLastDamaged = Now();
        lastDamage = Now();
    }
}

// Turns the button into zoom presses and releases, each handled once through zoomStartState and
// zoomEndState. Losing permission, for instance when a reload starts, counts as a release even if
// the button is still down.
void FPSPlayer::ZoomToggleStep() {
    kit::Weapon* weapon = CurrentWeapon();
    const bool hold = InputComponent && InputComponent->zoomHold;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool prone = FPSWalkerComponent && FPSWalkerComponent->proneMove;
    const bool hidden = FPSWalkerComponent && FPSWalkerComponent->hideWeapon;
    const bool allowed =
        hold && weapon && weapon->canZoom && !blockState && !reloading && !prone && !hidden;
    // Scaled because the timestamps are game time: 0.4 s at scale 0.25 gives 0.1 s of game time,
    // which is still 0.4 s for the player's finger.
    const float window = zoomDelay * Time::Scale();

    if (allowed) {
        if (!zoomStartState) {
            zoomStart = Now();
            zoomStartState = true;
            zoomEndState = false;
            if (zoomEnd - zoomStart < window) {
                if (zoomed) {
                    zoomed = false;
                } else {
                    zoomed = true;
                    Log::Write("Zoomed true");
                    if (zoomManager) zoomManager->ZoomIn();
                }
            }
        }
    } else {
        // A block lasts until the button is let go, so holding it through the block cannot start a
        // zoom.
        if (!hold) blockState = false;
        if (!zoomEndState) {
            zoomEnd = Now();
            zoomEndState = true;
            zoomStartState = false;
            if (zoomEnd - zoomStart > window) zoomed = false;
        }
    }

    // Going prone drops the zoom whatever the press length, even one that a short tap had left on.
    if (prone) {
        zoomEndState = true;
        zoomStartState = false;
        zoomed = false;
    }
    if (zoomed) {
        zoomBtnState = false;
    } else if (!zoomBtnState) {
        // Runs once per zoom-out, guarded by zoomBtnState; ReticleVisibilityStep counts its return
        // delay from this time.
        zoomStopTime = Now();
        zoomBtnState = true;
        Log::Write("Zoomed false");
        if (zoomManager) zoomManager->ZoomOut();
    }
}

void FPSPlayer::ReticleGeometryStep() {
    const float width = static_cast<float>(Screen::Width());
    const float size = width * crosshairSize;
    if (oldWidth == width && crossRect.width == size) return;
    crossRect.width = size;
    crossRect.height = size;
    crossRect.x = -crossRect.width / 2;
    crossRect.y = -crossRect.height / 2;
    // The second shift puts the whole square below zero: with size 100, x is -50 and y goes from
    // -50 to -100.
    crossRect.y -= crossRect.height / 2;
    if (CrosshairGuiTexture) CrosshairGuiTexture->pixelInset = crossRect;
    if (hitmarkerGuiTexture) hitmarkerGuiTexture->pixelInset = crossRect;
    oldWidth = width;
}

// Third person overrides both reload and zoom. crosshairVisibleState limits SetEnabled to actual
// changes, so code that switches the texture elsewhere must keep the flag in step.
void FPSPlayer::ReticleVisibilityStep() {
    kit::Weapon* weapon = CurrentWeapon();
    if (!weapon || !CrosshairGuiTexture) return;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const bool show = (!reloading && (!zoomed || (dzAiming && !weapon->zoomIsBlock) ||
                                      weapon->showZoomedCrosshair)) ||
                      thirdPerson;
    const double now = Time::Game();
    if (show) {
        const bool loaded = weapon->bulletsPerClip == weapon->bulletsToReload ||
                            weapon->reloadLastStartTime + weapon->reloadLastTime < now;
        if (loaded && now > zoomStopTime + kReticleReturn && !crosshairVisibleState) {
            CrosshairGuiTexture->SetEnabled(true);
            crosshairVisibleState = true;
        }
    } else if ((weapon->meleeSwingDelay == 0 || weapon->zoomIsBlock) && !weapon->unarmed &&
               crosshairVisibleState) {
        // Reached only with a weapon that is not unarmed and either has no melee swing or blocks
        // on zoom; other weapons keep their reticle.
        CrosshairGuiTexture->SetEnabled(false);
        crosshairVisibleState = false;
    }
}

// Alpha stays 0 unless the crosshair is enabled and the weapon shows one. This works beside the
// enabled switch above: a visible reticle may still be fully transparent.
void FPSPlayer::ReticleOpacityStep() {
    kit::Weapon* weapon = CurrentWeapon();
    float alpha = 0;
    if (crosshairEnabled && weapon && weapon->showAimingCrosshair) {
        const kit::WeaponPivot* pivot = WeaponPivotComponent.Get();
        const bool thirdPerson =
            CameraControlComponent && CameraControlComponent->thirdPersonActive;
        if (!pivot || !pivot->deadzoneZooming) {
            alpha = pivot && pivot->deadzoneLooking ? 0.5f : 0.25f;
        } else {
            alpha = thirdPerson ? 0.25f : zoomed ? 0.5f : pivot->swayLeadingMode ? 0.25f : 0.0f;
        }
    }
    reticleColor.a = alpha;
    if (CrosshairGuiTexture) CrosshairGuiTexture->color = reticleColor;
}

Vec3 FPSPlayer::PivotForward() const {
    if (WeaponPivotComponent) return WeaponPivotComponent->AimForward();
    return mainCamTransform ? mainCamTransform->GetTransform().Forward() : axes::kForward;
}

// Finds the aim point as a fraction of the screen, with the centre as the default for an unarmed
// player or when no aim ray is needed, then moves the reticle and hitmarker to it.
void FPSPlayer::OnLateFrame() {
    const Vec3 centre{0.5f, 0.5f, 0};
    Vec3 aim = centre;
    const bool deadZone = MouseLookComponent && MouseLookComponent->dzAiming;
    kit::Weapon* weapon = WeaponBehaviorComponent.Get();
    Camera* camera = mainCamTransform ? mainCamTransform->GetComponent<Camera>() : nullptr;
    if ((deadZone || raycastCrosshair) && weapon && camera) {
        const Vec2 screen = Screen::Size();
        const Vec3 origin = mainCamTransform->GetTransform().Position();
        const bool struck = !weapon->unarmed &&
                            Physics::Raycast(origin, weapon->LookDirection(), hit, 100, rayMask);
        // hit is shared with UseStep, which takes its collider as the pickup candidate on a press,
        // so a miss must not leave an old collider behind.
        if (!struck) hit = RaycastHit{};
        if (struck) {
            camCrosshairPos = camera->WorldToScreenPoint(hit.point);
            aim = {camCrosshairPos.x / screen.x, camCrosshairPos.y / screen.y, 0};
        } else if (!weapon->unarmed) {
            // With nothing struck within 100, a point 2000 ahead of the weapon stands for the aim
            // direction.
            const Vec3 far = weapon->OriginPoint() + PivotForward() * 2000.0f;
            camCrosshairPos = camera->WorldToScreenPoint(far);
            aim = {camCrosshairPos.x / screen.x, camCrosshairPos.y / screen.y, 0};
        }
    }
    crosshairPos = aim;

    if (!CrosshairGuiObjInstance) return;
    Transform& reticle = CrosshairGuiObjInstance->GetTransform();
    // The factor is 80 times the frame time: a 0.005 s frame covers 0.4 of the remaining distance.
    reticle.SetLocalPosition(
        Lerp(reticle.LocalPosition(), crosshairPos, Time::SmoothDelta() * 20 * 4));
    if (hitmarkerGuiObjInstance)
        hitmarkerGuiObjInstance->GetTransform().SetLocalPosition(reticle.LocalPosition());
    hitmarkerColor.a = 0.2f;
    if (hitmarkerGuiTexture) hitmarkerGuiTexture->color = hitmarkerColor;
}

}  // namespace game
