/*
 * Turns hits into lost hit points and runs a character's death once. Both overloads end in the
 * DamageHit one, which checks for a back-stab, lowers hitPoints, may start bullet time and calls
 * Die at zero. Die marks the character dead, tells the AI, frees the arrows, lets the bodies go
 * limp and schedules RemoveBody.
 */
#include "kit/characters/CharacterDamage.h"

#include <glm/geometric.hpp>

#include "kit/characters/CharacterAI.h"
#include "kit/characters/PlayerLink.h"
#include "kit/characters/StuckArrowRelease.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RigidBody.h"

namespace kit {

// RemoveBody has to be registered because Die schedules it by name.
void CharacterDamage::Reflect(TypeBuilder<CharacterDamage>& t) {
    t.Field("hitPoints", &CharacterDamage::hitPoints)
        .Field("dead", &CharacterDamage::dead)
        .Field("sloMoBackstab", &CharacterDamage::sloMoBackstab)
        .Field("backstabBulletTime", &CharacterDamage::backstabBulletTime)
        .Field("sloMoDeathChance", &CharacterDamage::sloMoDeathChance)
        .Field("deathBulletTime", &CharacterDamage::deathBulletTime)
        .Field("deathPush", &CharacterDamage::deathPush)
        .Field("removeBody", &CharacterDamage::removeBody)
        .Field("bodyRemoveTime", &CharacterDamage::bodyRemoveTime)
        .Field("dieSound", &CharacterDamage::dieSound)
        .Field("AIComponent", &CharacterDamage::AIComponent)
        .Method("RemoveBody", &CharacterDamage::RemoveBody);
}

void CharacterDamage::OnCreate() {
    if (!AIComponent) AIComponent = GetComponent<CharacterAI>();
}

void CharacterDamage::ApplyDamage(float damage, const Vec3& attackDir, const Vec3& attackerPos,
                                  Transform* attacker, bool isPlayer, bool isExplosion,
                                  RigidBody* hitBody, float bodyForce) {
    // `melee` keeps its default of false, so a hit through this overload can't be a back-stab.
    DamageHit hit;
    hit.amount = damage;
    hit.direction = attackDir;
    hit.attackerPosition = attackerPos;
    hit.attacker = attacker ? &attacker->Object() : nullptr;
    hit.fromPlayer = isPlayer;
    hit.explosion = isExplosion;
    hit.body = hitBody;
    hit.bodyForce = bodyForce;
    ApplyDamage(hit);
}

void CharacterDamage::ApplyDamage(const DamageHit& hit) {
    if (dead) return;
    // Must be settled before Die, because the AI's own Die clears playerIsBehind.
    const bool backstab = IsBackstab(hit);
    // A back-stab takes whatever is left.
    hitPoints -= backstab ? hitPoints : hit.amount;
    if (backstab && sloMoBackstab) StartPlayerBulletTime(backstabBulletTime);
    if (hitPoints > 0) return;
    // The chance is rolled only for the player's kills.
    if (hit.fromPlayer && RollChance(sloMoDeathChance)) StartPlayerBulletTime(deathBulletTime);
    Die(hit);
}

bool CharacterDamage::IsBackstab(const DamageHit& hit) const {
    return hit.melee && hit.fromPlayer && !hit.explosion && AIComponent &&
           AIComponent->playerIsBehind;
}

void CharacterDamage::Die(const DamageHit& hit) {
    // Set before the rest, so a hit arriving while death is being handled is ignored.
    dead = true;
    if (AIComponent) AIComponent->Die();
    ReleaseStuckArrows(Object());
    GoLimp(hit);
    OneShotAudio::Play(dieSound, GetTransform().Position());
    if (removeBody) CallLater("RemoveBody", bodyRemoveTime);
}

void CharacterDamage::GoLimp(const DamageHit& hit) {
    for (RigidBody* body : Object().GetComponentsInChildren<RigidBody>()) {
        // Has to come before the push below, since a kinematic body does not respond to impulses.
        body->SetKinematic(false);
        body->WakeUp();
    }
    // A hit without direction gives a zero impulse, and the body simply drops where it is.
    const Vec3 dir = glm::length(hit.direction) > 0 ? glm::normalize(hit.direction) : Vec3(0);
    if (hit.body) {
        // A named limb takes the whole push, and the root gets none on top of it.
        hit.body->AddForce(dir * hit.bodyForce, ForceMode::Impulse);
        return;
    }
    // Without a limb to push, the body is tipped over from its top, away from the blow.
    RigidBody* root = GetComponent<RigidBody>();
    if (!root) return;
    // Applied away from the centre of mass, the impulse turns the body as well as moving it, so it
    // topples rather than slides.
    root->AddForceAtPosition(dir * deathPush, TopOf(*root), ForceMode::Impulse);
}

Vec3 CharacterDamage::TopOf(const RigidBody& body) const {
    for (Collider* c : Object().GetComponentsInChildren<Collider>()) {
        // Triggers are not solid, and a limb's collider belongs to another body. The first
        // collider left decides the top.
        if (c->IsTrigger() || c->AttachedRigidbody().Get() != &body) continue;
        const Aabb box = c->Bounds();
        return {box.Center().x, box.max.y, box.Center().z};
    }
    return GetTransform().Position();
}

void CharacterDamage::RemoveBody() {
    // Die freed the arrows of that moment; this call covers ones that struck the corpse since.
    ReleaseStuckArrows(Object());
    Engine::Current().Destroy(Object());
}

}  // namespace kit
