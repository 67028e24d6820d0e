/*
 * Turns a use message into an effect on the player. PickUpItem finds the player and calls the
 * derived class's Apply, whose result decides the rest: on false the pickup stays as it was, on
 * true it is marked used, plays its sound and may be removed. WeaponPickup and AmmoPickup look for
 * their weapon through HolderOf.
 */
#include "kit/characters/Pickups.h"

#include "kit/Player.h"
#include "kit/characters/PlayerLink.h"
#include "kit/characters/StuckArrowRelease.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void Pickup::Reflect(TypeBuilder<Pickup>& t) {
    t.Field("removeOnUse", &Pickup::removeOnUse)
        .Field("pickupSound", &Pickup::pickupSound)
        .Field("used", &Pickup::used)
        .Method("PickUpItem", &Pickup::PickUpItem);
}

// Callers test the result for null, since the player may have no holder and the search may find
// none.
WeaponHolder* Pickup::HolderOf(const Player& player) {
    if (WeaponHolder* holder = player.PlayerWeaponsComponent.Get()) return holder;
    return Engine::Current().FindComponent<WeaponHolder>();
}

void Pickup::PickUpItem(SceneObject* user) {
    // A pickup being removed this frame has been collected already.
    if (Object().IsPendingDestroy()) return;
    Player* player = user ? PlayerOf(*user) : nullptr;
    if (!player) player = FindLevelPlayer();
    if (!player || !Apply(*player)) return;
    used = true;
    OneShotAudio::Play(pickupSound, GetTransform().Position());
    // A pickup that stays can be collected again: `used` is recorded above but blocks nothing
    // here.
    if (!removeOnUse) return;
    ReleaseStuckArrows(Object());
    Engine::Current().Destroy(Object());
}

void WeaponPickup::Reflect(TypeBuilder<WeaponPickup>& t) {
    t.Field("weaponNumber", &WeaponPickup::weaponNumber)
        .Field("ammoToAdd", &WeaponPickup::ammoToAdd)
        .Field("weaponPickupReticle", &WeaponPickup::weaponPickupReticle);
}

bool WeaponPickup::Apply(Player& player) {
    WeaponHolder* holder = HolderOf(player);
    Weapon* weapon = holder ? holder->WeaponAt(weaponNumber) : nullptr;
    if (!weapon) return false;
    if (weapon->haveWeapon || weapon->dropWillDupe) {
        // A weapon in hand is not given twice; a pickup that goes away leaves its arrows.
        if (!removeOnUse) return false;
        // Counts as used even when `ammoToAdd` is 0, so the pickup still goes away.
        weapon->ammo += ammoToAdd;
        return true;
    }
    return holder->GiveWeapon(weaponNumber);
}

void HealthPickup::Reflect(TypeBuilder<HealthPickup>& t) {
    t.Field("healthToAdd", &HealthPickup::healthToAdd)
        .Field("healthPickupReticle", &HealthPickup::healthPickupReticle);
}

bool HealthPickup::Apply(Player& player) {
    // Only full health refuses: at 90 of 100, a pickup of 25 still passes all 25 on to HealPlayer.
    if (player.hitPoints >= player.maximumHitPoints) return false;
    player.HealPlayer(healthToAdd, false);
    return true;
}

void AmmoPickup::Reflect(TypeBuilder<AmmoPickup>& t) {
    t.Field("weaponNumber", &AmmoPickup::weaponNumber)
        .Field("ammoToAdd", &AmmoPickup::ammoToAdd)
        .Field("ammoPickupReticle", &AmmoPickup::ammoPickupReticle);
}

bool AmmoPickup::Apply(Player& player) {
    WeaponHolder* holder = HolderOf(player);
    Weapon* weapon = nullptr;
    if (holder)
        weapon = weaponNumber < 0 ? holder->CurrentWeapon() : holder->WeaponAt(weaponNumber);
    // Only a negative number falls back to the player's own weapon; a numbered weapon that is not
    // found refuses, so its arrows do not end up on another one.
    if (!weapon && weaponNumber < 0) weapon = player.WeaponBehaviorComponent.Get();
    if (!weapon) return false;
    weapon->ammo += ammoToAdd;
    return true;
}

}  // namespace kit
