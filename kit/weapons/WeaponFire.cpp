// The bow's fire sequence: the player starts the shot (the game's bullet time and view), then
// each projectile is placed, taken from the pool, handed to its projectile component (the game's
// arrow takes its flight and the action camera from there) and launched.

#include "kit/Player.h"
#include "kit/Projectile.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

Sequence Weapon::FireOneShot() {
    Player* player = FPSPlayerComponent.Get();
    // From the release until it returns the view, the view belongs to this shot.
    const int shot = player ? player->ShotReleased() : 0;
    PlayShotEffects();
    SpendArrow();

    if (projectilePoolIndex == 0) {
        CastShot(false);
        co_return;
    }
    for (int i = 0; i < projectileCount; ++i) {
        const ShotPlacement placement = PlacementNow();
        SceneObject* object = TakeProjectile(placement);
        if (!object) continue;
        IgnorePlayerBody(*object);
        if (auto* projectile = object->GetComponent<Projectile>()) projectile->HandOff(*this, shot);
        Launch(*object, placement.direction);
    }
}

}  // namespace kit
