#pragma once
// CharacterDamage: the hit points of a non-player character. Hits lower them; at zero the
// character dies: its AI is told (it stops and leaves the NPC registry), the arrows stuck in it
// are freed, its bodies go limp (every rigid body under it turns dynamic: limbs with joints
// become a ragdoll, a single body falls over, pushed at its top along the killing blow), and
// after `bodyRemoveTime` s of game time its body is removed.
//
// Bullet time: a back-stab (a melee hit of the player while the AI reports the player behind it)
// kills outright and, with `sloMoBackstab`, starts `backstabBulletTime` s of it; a kill by the
// player starts `deathBulletTime` s with the chance `sloMoDeathChance`.

#include <string>

#include "kit/characters/DamageReceiver.h"
#include "kit/weapons/OneShotAudio.h"

namespace engine {
class Transform;
}

namespace kit {

class CharacterAI;

class CharacterDamage : public DamageReceiver {
    ENGINE_COMPONENT(CharacterDamage, DamageReceiver)
public:
    static void Reflect(TypeBuilder<CharacterDamage>& t);

    float hitPoints = 100;         ///< hit points left; the character dies at 0 or below
    bool dead = false;             ///< set once, at death
    bool sloMoBackstab = false;    ///< a back-stab starts bullet time
    float backstabBulletTime = 1;  ///< s of game time
    float sloMoDeathChance = 0;    ///< chance (0..1) that a kill by the player starts bullet time
    float deathBulletTime = 1;     ///< s of game time
    float deathPush = 30;          ///< impulse at the top of the body along the killing blow, N·s
    bool removeBody = true;        ///< remove the body `bodyRemoveTime` after death
    float bodyRemoveTime = 20;     ///< s of game time
    OneShotSound dieSound;         ///< played at the character at death
    /// The character's AI (the one on this object unless authored).
    Ref<CharacterAI> AIComponent;

    /// The arrow's call (the contract of the game's hit resolution): `damage` hit points along
    /// `attackDir` from `attackerPos`; `attacker` is the arrow's transform (may be null);
    /// `hitBody` (may be null) is pushed with `bodyForce` N·s if the hit kills.
    void ApplyDamage(float damage, const Vec3& attackDir, const Vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion,
                     engine::RigidBody* hitBody = nullptr, float bodyForce = 0);
    void ApplyDamage(const DamageHit& hit) override;
    bool Intact() const override { return !dead; }

    /// Frees the stuck arrows and destroys the character's object (end of frame). Called by
    /// name `bodyRemoveTime` after death.
    void RemoveBody();

    void OnCreate() override;

private:
    /// A melee hit of the player from behind.
    bool IsBackstab(const DamageHit& hit) const;
    void Die(const DamageHit& hit);
    void GoLimp(const DamageHit& hit);
    /// The top centre of the body's solid shape (its object's position without one), world.
    Vec3 TopOf(const RigidBody& body) const;
};

}  // namespace kit
