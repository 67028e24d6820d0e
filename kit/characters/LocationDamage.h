#pragma once
// LocationDamage: a body part of a character (head, torso, limb). It scales a hit by its
// multiplier and hands it to its character's CharacterDamage; a kill pushes the part itself
// (the ragdoll flies from where it was hit). A head-shot kill by the player from within
// kHeadshotBulletTimeRange starts `headshotBulletTime` s of bullet time with the chance
// `sloMoHeadshotChance`.

#include "kit/characters/DamageReceiver.h"

namespace engine {
class Transform;
}

namespace kit {

class CharacterAI;
class CharacterDamage;

class LocationDamage : public DamageReceiver {
    ENGINE_COMPONENT(LocationDamage, DamageReceiver)
public:
    static void Reflect(TypeBuilder<LocationDamage>& t);

    /// Farthest attacker distance at which a head-shot kill may start bullet time, m.
    static constexpr float kHeadshotBulletTimeRange = 15;

    float damageMultiplier = 1;     ///< hits on this part count this many times
    bool headShot = false;          ///< this part is the head
    float sloMoHeadshotChance = 0;  ///< chance (0..1) that a head-shot kill starts bullet time
    float headshotBulletTime = 1;   ///< s of game time
    float killPush = 5;             ///< impulse on this part's body when its hit kills, N·s
    /// The character this part belongs to (the nearest one above it unless authored).
    Ref<CharacterDamage> CharacterDamageComponent;

    /// The arrow's call (the contract of the game's hit resolution); `attacker` may be null.
    void ApplyDamage(float damage, const Vec3& attackDir, const Vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion);
    void ApplyDamage(const DamageHit& hit) override;
    bool Intact() const override;

    /// The character's AI (what the arrow and the use probe test), or null.
    CharacterAI* AIComponent() const;

    void OnCreate() override;

private:
    bool StartsHeadshotBulletTime(const DamageHit& hit) const;
};

}  // namespace kit
