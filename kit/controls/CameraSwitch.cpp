// The camera mover's switch between the player's view and the action camera that follows an
// arrow. The order of the steps is the contract: the player controller's `isGirlDead` keeps the
// rig controls off on the way back, and every leave asks the player controller for the level's
// outcome (CheckStats) once the player's view is back.

#include <algorithm>

#include "kit/Player.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenImage.h"

namespace kit {

namespace {

/// The action camera never opens narrower than this, degrees.
constexpr float kMinActionCamFov = 80;

void SetRigControls(const CameraMover& mover, bool enabled) {
    for (const Ref<RigControl>& control : mover.rigComponents) {
        if (RigControl* c = control.Get()) c->SetEnabled(enabled);
    }
}

/// Puts the follow rig where the bow's shots leave it.
void PlaceFollowRig(Player& player) {
    FollowCamera* rig = player.autoCam.Get();
    Weapon* bow = player.WeaponBehaviorComponent.Get();
    if (!rig || !bow) return;
    if (SceneObject* origin = bow->shotOrigin.Get()) {
        rig->GetTransform().SetLocalPosition(origin->GetTransform().LocalPosition());
    }
}

void FlipCrosshair(CameraMover& mover, Player& player) {
    mover.crosshairHidden = !mover.crosshairHidden;
    if (mover.noCrosshair) return;
    if (ScreenImage* reticle = player.CrosshairGuiTexture.Get())
        reticle->SetEnabled(!mover.crosshairHidden);
}

void SetMainCamera(CameraMover& mover, bool on) {
    SceneObject& cam = *mover.mainCamObj;
    Camera* camera = cam.GetComponent<Camera>();
    AudioListener* listener = cam.GetComponent<AudioListener>();
    // Off: the camera first, then the listener; back on: the other way round.
    if (on) {
        if (listener) listener->SetEnabled(true);
        if (camera) camera->SetEnabled(true);
    } else {
        if (camera) camera->SetEnabled(false);
        if (listener) listener->SetEnabled(false);
    }
}

void Enter(CameraMover& mover, Player& player) {
    Log::Write("Entered in cinema camera");
    PlaceFollowRig(player);
    SetRigControls(mover, false);
    FlipCrosshair(mover, player);
    if (SceneObject* weaponView = mover.weaponViewObj.Get()) weaponView->SetActive(false);
    SetMainCamera(mover, false);
    mover.actionCamObj->SetActive(true);
    mover.actionCamActive = true;
    // The action camera carries the main-camera tag, so it is the main camera now.
    if (Camera* cam = Camera::Main())
        cam->fieldOfView = std::max(player.ActionCamFov(), kMinActionCamFov);
}

void Leave(CameraMover& mover, Player& player) {
    Log::Write("Exited the cinema camera");
    if (!player.isGirlDead) SetRigControls(mover, true);
    mover.actionCamObj->SetActive(false);
    if (CameraController* controller = player.CameraControlComponent.Get())
        controller->PlayerMovedNow();
    if (LookController* look = player.MouseLookComponent.Get()) look->PlayerMovedNow();
    if (SceneObject* rig = mover.cameraRigObj.Get()) rig->SetActive(true);
    if (SceneObject* weaponView = mover.weaponViewObj.Get()) weaponView->SetActive(true);
    if (SceneObject* playerObj = mover.playerObj.Get()) playerObj->SetActive(true);
    SetMainCamera(mover, true);
    if (WeaponHolder* holder = player.PlayerWeaponsComponent.Get()) {
        holder->CancelPlayerActions();
    } else {
        player.zoomed = false;
    }
    FlipCrosshair(mover, player);
    mover.actionCamActive = false;
    player.ViewReturned();
    player.CheckStats();
    PlaceFollowRig(player);
}

}  // namespace

void CameraMover::ToggleCinemaCamera(bool on) {
    Player& player = *FPSPlayerComponent;
    if (on && !actionCamActive) {
        Enter(*this, player);
    } else if (actionCamActive) {
        Leave(*this, player);
    }
}

}  // namespace kit
