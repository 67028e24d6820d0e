/*
 * Scales hits on one body part and forwards them to the character that owns the hit points. The
 * long overload packs its arguments into a DamageHit for the virtual one, which adjusts a copy,
 * passes it on and then reads the character's `dead` flag to decide on head-shot bullet time.
 */
#include "kit/characters/LocationDamage.h"

#include <glm/geometric.hpp>

#include "kit/characters/CharacterAI.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/PlayerLink.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/RigidBody.h"

namespace kit {

void LocationDamage::Reflect(TypeBuilder<LocationDamage>& t) {
    t.Field("damageMultiplier", &LocationDamage::damageMultiplier)
        .Field("headShot", &LocationDamage::headShot)
        .Field("sloMoHeadshotChance", &LocationDamage::sloMoHeadshotChance)
        .Field("headshotBulletTime", &LocationDamage::headshotBulletTime)
        .Field("killPush", &LocationDamage::killPush)
        .Field("CharacterDamageComponent", &LocationDamage::CharacterDamageComponent);
}

void LocationDamage::OnCreate() {
    if (!CharacterDamageComponent) {
        CharacterDamageComponent = Object().GetComponentInParent<CharacterDamage>();
    }
}

CharacterAI* LocationDamage::AIComponent() const {
    if (!CharacterDamageComponent) return nullptr;
    return CharacterDamageComponent->AIComponent.Get();
}

// A part without a character counts as gone, so ApplyDamage can dereference the reference after
// this test.
bool LocationDamage::Intact() const {
    return CharacterDamageComponent && CharacterDamageComponent->Intact();
}

void LocationDamage::ApplyDamage(float damage, const Vec3& attackDir, const Vec3& attackerPos,
                                 Transform* attacker, bool isPlayer, bool isExplosion) {
    DamageHit hit;
    hit.amount = damage;
    hit.direction = attackDir;
    hit.attackerPosition = attackerPos;
    hit.attacker = attacker ? &attacker->Object() : nullptr;
    hit.fromPlayer = isPlayer;
    hit.explosion = isExplosion;
    ApplyDamage(hit);
}

void LocationDamage::ApplyDamage(const DamageHit& hit) {
    if (!Intact()) return;
    DamageHit part = hit;
    // A hit of 40 on a part with multiplier 2.5 costs the character 100 hit points.
    part.amount = hit.amount * damageMultiplier;
    // A hit that names its own body keeps that body and force. If this part has no rigid body
    // either, the field stays empty and CharacterDamage pushes the root body instead.
    if (!part.body) {
        part.body = GetComponent<RigidBody>();
        part.bodyForce = killPush;
    }
    CharacterDamage& character = *CharacterDamageComponent;
    character.ApplyDamage(part);
    // The character was alive at the check above, so being dead now means this hit killed it.
    if (character.dead && StartsHeadshotBulletTime(hit)) {
        StartPlayerBulletTime(headshotBulletTime);
    }
}

bool LocationDamage::StartsHeadshotBulletTime(const DamageHit& hit) const {
    if (!headShot || !hit.fromPlayer) return false;
    const float range = glm::length(GetTransform().Position() - hit.attackerPosition);
    // Distance is tested first, so the chance is rolled only within range; exactly 15 m still
    // counts.
    return range <= kHeadshotBulletTimeRange && RollChance(sloMoHeadshotChance);
}

}  // namespace kit
