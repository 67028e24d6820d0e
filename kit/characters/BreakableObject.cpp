/*
 * Counts damage down and, once nothing is left, swaps the object for loose pieces, an effect and a
 * sound. The float overload wraps its number in a DamageHit and hands it to the virtual one, which
 * lowers hitPoints and calls Break. Break can also be called directly or by name, so it tests
 * `broken` again itself and the swap happens once.
 */
#include "kit/characters/BreakableObject.h"

#include <glm/geometric.hpp>

#include "kit/characters/StuckArrowRelease.h"
#include "kit/characters/TimedSpawn.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/RigidBody.h"

namespace kit {

// The cast picks the float overload, since the bare name of an overloaded method is ambiguous
// here.
void BreakableObject::Reflect(TypeBuilder<BreakableObject>& t) {
    t.Field("hitPoints", &BreakableObject::hitPoints)
        .Field("broken", &BreakableObject::broken)
        .Field("brokenObject", &BreakableObject::brokenObject)
        .Field("piecesForce", &BreakableObject::piecesForce)
        .Field("piecesLifetime", &BreakableObject::piecesLifetime)
        .Field("breakEffect", &BreakableObject::breakEffect)
        .Field("effectLifetime", &BreakableObject::effectLifetime)
        .Field("breakSound", &BreakableObject::breakSound)
        .Method("ApplyDamage",
                static_cast<void (BreakableObject::*)(float)>(&BreakableObject::ApplyDamage))
        .Method("Break", &BreakableObject::Break);
}

void BreakableObject::ApplyDamage(float damage) {
    DamageHit hit;
    hit.amount = damage;
    ApplyDamage(hit);
}

void BreakableObject::ApplyDamage(const DamageHit& hit) {
    if (broken) return;
    // With 50 hit points, hits of 30 and 20 leave 20 and then exactly 0, which already breaks it.
    hitPoints -= hit.amount;
    if (hitPoints <= 0) Break();
}

void BreakableObject::Break() {
    if (broken) return;
    broken = true;
    ReleaseStuckArrows(Object());
    const Vec3 position = GetTransform().Position();
    const Quat rotation = GetTransform().Rotation();
    // Out of the world at once, so nothing else hits it in the rest of this frame.
    Object().SetActive(false);
    if (SceneObject* spawned = SpawnTimed(brokenObject, position, rotation, piecesLifetime)) {
        ScatterPieces(*spawned, position);
    }
    SpawnTimed(breakEffect, position, rotation, effectLifetime);
    OneShotAudio::Play(breakSound, position);
    Engine::Current().Destroy(Object());
}

void BreakableObject::ScatterPieces(SceneObject& spawned, const Vec3& centre) const {
    for (RigidBody* body : spawned.GetComponentsInChildren<RigidBody>()) {
        const Vec3 d = body->GetTransform().Position() - centre;
        // A piece whose origin lies on the centre has no direction, and normalizing a zero vector
        // would give NaN, so it goes straight up.
        const Vec3 away = glm::length(d) > 1e-5f ? glm::normalize(d) : axes::kUp;
        // An impulse is divided by mass: 1.5 N·s sends a 0.5 kg piece off at 3 m/s but a 3 kg one
        // at 0.5 m/s.
        body->AddForce(away * piecesForce, ForceMode::Impulse);
    }
}

}  // namespace kit
