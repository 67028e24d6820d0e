#pragma once
// The kit's pickups: objects tagged "Usable" that the player's use input collects. The player
// sends "PickUpItem" (with the player's object) and then "ActivateObject" upwards from the
// collider under the aim; a pickup applies its effect on "PickUpItem", plays its sound, frees
// the arrows stuck in it and, with `removeOnUse`, vanishes (its object is removed at the end
// of the frame). Each carries the reticle the player shows while aiming at it.
//  - WeaponPickup: gives the weapon at `weaponNumber` in the weapon holder's order (a full
//    holder trades the weapon in the hands for it); for a weapon already carried it adds
//    `ammoToAdd` arrows instead, and only when it is removed on use.
//  - HealthPickup: heals the player by `healthToAdd` (not when health is already full).
//  - AmmoPickup: adds `ammoToAdd` arrows to the weapon at `weaponNumber` (-1: the current one).

#include "kit/weapons/OneShotAudio.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/render/TextureAsset.h"

namespace kit {

using namespace engine;

class Player;
class WeaponHolder;

/// What the three pickups share: removal on use, the sound and the vanishing.
class Pickup : public Component {
    ENGINE_COMPONENT(Pickup, Component)
public:
    static void Reflect(TypeBuilder<Pickup>& t);

    bool removeOnUse = true;   ///< the pickup vanishes once used
    OneShotSound pickupSound;  ///< played where it lay
    bool used = false;         ///< applied at least once (written by the pickup)

    /// The "PickUpItem" message: `user` is the player's object (the level's player when null).
    void PickUpItem(SceneObject* user);

protected:
    /// Applies the effect for `player`; returns whether it was used (then it may vanish).
    virtual bool Apply(Player& player) = 0;
    static WeaponHolder* HolderOf(const Player& player);
};

class WeaponPickup : public Pickup {
    ENGINE_COMPONENT(WeaponPickup, Pickup)
public:
    static void Reflect(TypeBuilder<WeaponPickup>& t);

    int weaponNumber = 0;               ///< the weapon in the holder's weapon order
    int ammoToAdd = 0;                  ///< arrows given when the weapon is already carried
    TextureHandle weaponPickupReticle;  ///< reticle while aimed at; null: the player's own

protected:
    bool Apply(Player& player) override;
};

class HealthPickup : public Pickup {
    ENGINE_COMPONENT(HealthPickup, Pickup)
public:
    static void Reflect(TypeBuilder<HealthPickup>& t);

    float healthToAdd = 25;             ///< hit points
    TextureHandle healthPickupReticle;  ///< reticle while aimed at; null: the player's own

protected:
    bool Apply(Player& player) override;
};

class AmmoPickup : public Pickup {
    ENGINE_COMPONENT(AmmoPickup, Pickup)
public:
    static void Reflect(TypeBuilder<AmmoPickup>& t);

    int weaponNumber = -1;            ///< the weapon in the holder's order; -1: the current one
    int ammoToAdd = 10;               ///< arrows
    TextureHandle ammoPickupReticle;  ///< reticle while aimed at; null: the player's own

protected:
    bool Apply(Player& player) override;
};

}  // namespace kit
