/*
 * Gathers the kit's registrations into one call, grouped as bases, controls, weapons, screen,
 * characters and pickups. Each entry needs the full class definition, hence the long include list.
 * A component left out here cannot be named by a scene file.
 */
#include "kit/KitTypes.h"

#include "kit/Player.h"
#include "kit/Projectile.h"
#include "kit/characters/BreakableObject.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/DamageReceiver.h"
#include "kit/characters/ExplosiveObject.h"
#include "kit/characters/FallingApple.h"
#include "kit/characters/LocationDamage.h"
#include "kit/characters/MineObject.h"
#include "kit/characters/NpcRegistry.h"
#include "kit/characters/Pickups.h"
#include "kit/characters/WaveManager.h"
#include "kit/controls/ControlsTypes.h"
#include "kit/screen/LevelFade.h"
#include "kit/screen/PainFlash.h"
#include "kit/screen/TextDisplay.h"
#include "kit/weapons/BowDrawView.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponEffects.h"
#include "kit/weapons/WeaponHolder.h"
#include "kit/weapons/WeaponPivot.h"
#include "kit/weapons/WeaponView.h"

namespace kit {

void RegisterKitTypes() {
    // What the game implements: its player controller and its arrows derive from these.
    TypeOf<Player>();
    // Player has pure virtual operations, so its entry above describes a base that cannot be
    // created by itself; the game's derived controller is what a scene holds.
    TypeOf<Projectile>();

    // The controls keep their own list, so a new control class is added there and not here.
    RegisterControlsTypes();

    TypeOf<Weapon>();
    TypeOf<WeaponHolder>();
    TypeOf<WeaponPivot>();
    TypeOf<WeaponView>();
    TypeOf<BowDrawView>();
    TypeOf<WeaponEffects>();
    TypeOf<ObjectPool>();

    TypeOf<LevelFade>();
    TypeOf<PainFlash>();
    TypeOf<TextDisplay>();

    TypeOf<DamageReceiver>();
    TypeOf<CharacterDamage>();
    TypeOf<LocationDamage>();
    TypeOf<BreakableObject>();
    TypeOf<ExplosiveObject>();
    TypeOf<MineObject>();
    TypeOf<FallingApple>();
    TypeOf<CharacterAI>();
    TypeOf<NpcRegistry>();
    TypeOf<WaveManager>();

    // The general pickup is registered alongside the specific ones, so each of the four can be
    // named by itself.
    TypeOf<Pickup>();
    TypeOf<WeaponPickup>();
    TypeOf<HealthPickup>();
    TypeOf<AmmoPickup>();
}

}  // namespace kit
