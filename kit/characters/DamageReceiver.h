#pragma once
// DamageReceiver: what every damage receiver of the kit offers, and DamageHit, the one hit it
// takes.
//
// Who calls what (the names the game's arrow uses are the contract):
//  - the arrow's hit resolution finds a receiver on the struck collider's object by its class
//    and calls its own ApplyDamage overload: CharacterDamage::ApplyDamage(damage, attackDir,
//    attackerPos, attacker, isPlayer, isExplosion, hitBody, bodyForce),
//    LocationDamage::ApplyDamage(damage, attackDir, attackerPos, attacker, isPlayer,
//    isExplosion), BreakableObject / ExplosiveObject / MineObject ::ApplyDamage(damage) and
//    FallingApple::ApplyDamage();
//  - the bow's hit routine, explosions and hazards fill a DamageHit and call the virtual
//    ApplyDamage(const DamageHit&) on any receiver;
//  - a message "ApplyDamage" with a float (hit points) reaches the object receivers by name.
// Every overload ends in ApplyDamage(const DamageHit&).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace kit {

using namespace engine;

/// One hit, as a damage receiver takes it.
struct DamageHit {
    float amount = 0;                        ///< hit points taken (before a body part's multiplier)
    engine::Vec3 direction{0, 0, 1};         ///< attack direction, unit, towards the target
    engine::Vec3 attackerPosition{0, 0, 0};  ///< world, m (the camera for the player's shots)
    engine::Ref<engine::SceneObject>
        attacker;                         ///< the arrow, the player, the explosive; may be empty
    bool fromPlayer = false;              ///< the player dealt it (kills may start bullet time)
    bool explosion = false;               ///< dealt by a blast
    bool melee = false;                   ///< a melee swing (only these can be back-stabs)
    engine::Ref<engine::RigidBody> body;  ///< body to push when the hit kills, or empty
    float bodyForce = 0;                  ///< impulse given to `body` on a kill, N·s
};

/// Base of the kit's damage receivers (characters, body parts, breakables, explosives, mines,
/// falling apples). Abstract: scene files name the concrete classes.
class DamageReceiver : public engine::Component {
    ENGINE_COMPONENT(DamageReceiver, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<DamageReceiver>& t);

    /// Applies one hit. Main thread only, from any step or sequence. May break, kill or explode
    /// the receiver; destruction of its object happens at the end of the frame, so references
    /// stay valid for the rest of the caller's step. A receiver that is already gone (dead,
    /// broken, exploded, fallen) ignores further hits.
    virtual void ApplyDamage(const DamageHit& hit) = 0;
    /// Whether further hits still do something.
    virtual bool Intact() const = 0;
};

}  // namespace kit
