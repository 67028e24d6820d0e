#pragma once
// ExplosiveObject: an object with hit points that explodes at zero (a barrel, a crate of powder).
// Exploding frees the arrows stuck in it, takes it out of the world, applies a blast (Blast.h:
// damage to the receivers and an impulse on the bodies within `explosionRadius`, both falling
// off with distance), spawns the explosion effect, plays its sound and removes the object. An
// explosion that reaches another explosive sets it off too.

#include "kit/characters/Blast.h"
#include "kit/characters/DamageReceiver.h"
#include "kit/weapons/OneShotAudio.h"
#include "platform/engine/core/Template.h"

namespace kit {

class ExplosiveObject : public DamageReceiver {
    ENGINE_COMPONENT(ExplosiveObject, DamageReceiver)
public:
    static void Reflect(TypeBuilder<ExplosiveObject>& t);

    float hitPoints = 30;         ///< hit points left; explodes at 0 or below
    bool exploded = false;        ///< set once, when it explodes
    float explosionRadius = 6;    ///< m
    float explosionForce = 12;    ///< impulse at the centre, N·s
    float explosionDamage = 120;  ///< hit points at the centre
    TemplateRef explosionEffect;  ///< spawned at the centre (may be empty)
    float effectLifetime = 3;     ///< s of game time
    OneShotSound explosionSound;  ///< played at the centre

    /// The arrow's call: takes `damage` hit points.
    void ApplyDamage(float damage);
    void ApplyDamage(const DamageHit& hit) override;
    bool Intact() const override { return !exploded; }

    /// Explodes at once, whatever the hit points (also callable by name). `fromPlayer` marks
    /// the blast's kills as the player's.
    void Explode(bool fromPlayer = false);

private:
    void ExplodeByName() { Explode(false); }
};

}  // namespace kit
