#pragma once
// Blast: what an explosion does to what is near it. Everything within the radius is measured
// from the centre to the nearest point of its solid shapes, and the effect falls off linearly
// with that distance: full at the centre, nothing at the radius.
//  - Every damage receiver within the radius takes `damage` × falloff once (a character once,
//    through its CharacterDamage, not once per body part), along the direction away from the
//    centre, flagged as an explosion.
//  - Then every dynamic body within the radius gets an impulse of `force` × falloff away from
//    the centre, through its centre of mass (bodies that the damage just set loose, such as a
//    ragdoll or the pieces of a broken object, are pushed too).

#include "platform/engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace kit {

struct BlastSettings {
    float radius = 6;         ///< m
    float force = 12;         ///< impulse at the centre, N·s
    float damage = 120;       ///< hit points at the centre
    bool fromPlayer = false;  ///< the player set it off (kills count as the player's)
};

/// Linear falloff: 1 at distance 0, 0 at `radius` and beyond.
float BlastFalloff(float distance, float radius);

/// Applies a blast centred at `centre` (world). `source` (the exploding object, may be null) and
/// everything under it are left out. Main thread.
void Blast(const engine::Vec3& centre, const BlastSettings& settings, engine::SceneObject* source);

}  // namespace kit
