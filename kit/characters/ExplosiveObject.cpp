/*
 * Counts damage down and sets off a blast at zero, which may set off other explosives in turn.
 * Both ApplyDamage overloads meet in the DamageHit one, which passes on whether the player dealt
 * the final hit. Explode marks the object, applies the blast, then spawns the effect and sound and
 * destroys the object.
 */
#include "kit/characters/ExplosiveObject.h"

#include "kit/characters/StuckArrowRelease.h"
#include "kit/characters/TimedSpawn.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

// The name "Explode" maps to a wrapper without parameters, so an explosion called by name does not
// count as the player's.
void ExplosiveObject::Reflect(TypeBuilder<ExplosiveObject>& t) {
    t.Field("hitPoints", &ExplosiveObject::hitPoints)
        .Field("exploded", &ExplosiveObject::exploded)
        .Field("explosionRadius", &ExplosiveObject::explosionRadius)
        .Field("explosionForce", &ExplosiveObject::explosionForce)
        .Field("explosionDamage", &ExplosiveObject::explosionDamage)
        .Field("explosionEffect", &ExplosiveObject::explosionEffect)
        .Field("effectLifetime", &ExplosiveObject::effectLifetime)
        .Field("explosionSound", &ExplosiveObject::explosionSound)
        .Method("ApplyDamage",
                static_cast<void (ExplosiveObject::*)(float)>(&ExplosiveObject::ApplyDamage))
        .Method("Explode", &ExplosiveObject::ExplodeByName);
}

void ExplosiveObject::ApplyDamage(float damage) {
    DamageHit hit;
    hit.amount = damage;
    ApplyDamage(hit);
}

void ExplosiveObject::ApplyDamage(const DamageHit& hit) {
    if (exploded) return;
    hitPoints -= hit.amount;
    if (hitPoints <= 0) Explode(hit.fromPlayer);
}

void ExplosiveObject::Explode(bool fromPlayer) {
    if (exploded) return;
    // Must precede Blast: a neighbour set off by it can blast back at this object, and this flag
    // ends the loop.
    exploded = true;
    // The freed arrows are blown away with everything else.
    ReleaseStuckArrows(Object());
    const Vec3 centre = GetTransform().Position();
    Object().SetActive(false);
    BlastSettings blast;
    blast.radius = explosionRadius;
    blast.force = explosionForce;
    blast.damage = explosionDamage;
    blast.fromPlayer = fromPlayer;
    // With the default settings a receiver 3 m away, half the radius, takes 60 hit points and a
    // body there gets 6 N·s.
    Blast(centre, blast, &Object());
    SpawnTimed(explosionEffect, centre, GetTransform().Rotation(), effectLifetime);
    OneShotAudio::Play(explosionSound, centre);
    Engine::Current().Destroy(Object());
}

}  // namespace kit
