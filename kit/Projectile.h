#pragma once
// Projectile: a component on the objects a weapon launches from its pool, which the game
// implements (its arrow, game::ArrowObject, derives from this class). The bow hands each
// projectile it launches to it; the stuck-arrow release frees the projectiles stuck in an
// object that goes away. See kit/GameLink.h for the whole seam.

#include "platform/engine/core/Component.h"

namespace kit {

using namespace engine;

class Weapon;

class Projectile : public Component {
    ENGINE_COMPONENT(Projectile, Component)
public:
    static void Reflect(TypeBuilder<Projectile>& t);

    /// The bow's fire sequence has taken this projectile from its pool for shot number `shot`
    /// (ShotReleased's) and placed it; the launch impulse follows right after. Runs within the
    /// bow's fire sequence; `bow` may start sequences that then belong to the bow.
    virtual void HandOff(Weapon& bow, int shot) = 0;
    /// The object the projectile is stuck in goes away: it is detached and falls as a free body.
    /// Called for active projectiles only, on the main thread.
    virtual void FallFree() = 0;
};

}  // namespace kit
