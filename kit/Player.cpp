/*
 * Publishes the player's shared fields under the names that scene files use to author them. The
 * header only forward-declares the component classes, so their definitions are included here,
 * where the fields' types are put to use.
 */
#include "kit/Player.h"

#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponEffects.h"
#include "kit/weapons/WeaponHolder.h"
#include "kit/weapons/WeaponPivot.h"
#include "platform/engine/render/ScreenImage.h"

namespace kit {

// CrosshairGuiTexture is left out because it is created at the player's first frame, not authored.
void Player::Reflect(TypeBuilder<Player>& t) {
    // The quoted names are the link to authored data: renaming a member is harmless while its
    // string stays, but changing the string cuts off scenes that use the old one.
    t.Field("IronsightsComponent", &Player::IronsightsComponent)
        .Field("InputComponent", &Player::InputComponent)
        .Field("FPSWalkerComponent", &Player::FPSWalkerComponent)
        .Field("MouseLookComponent", &Player::MouseLookComponent)
        .Field("CameraControlComponent", &Player::CameraControlComponent)
        .Field("PlayerWeaponsComponent", &Player::PlayerWeaponsComponent)
        .Field("WeaponEffectsComponent", &Player::WeaponEffectsComponent)
        .Field("WeaponBehaviorComponent", &Player::WeaponBehaviorComponent)
        .Field("WeaponPivotComponent", &Player::WeaponPivotComponent)
        .Field("autoCam", &Player::autoCam)
        .Field("zoomed", &Player::zoomed)
        .Field("raycastCrosshair", &Player::raycastCrosshair)
        .Field("dzAiming", &Player::dzAiming)
        .Field("isGirlDead", &Player::isGirlDead)
        .Field("hitPoints", &Player::hitPoints)
        .Field("maximumHitPoints", &Player::maximumHitPoints)
        .Field("ammoGuiObj", &Player::ammoGuiObj)
        .Field("showAmmo", &Player::showAmmo)
        .Field("jumpfx", &Player::jumpfx);
}

}  // namespace kit
