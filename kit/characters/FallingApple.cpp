/*
 * Lets a hanging fruit drop at its first hit. The DamageHit overload discards its details and
 * calls the plain one, where `fallen` makes later hits do nothing.
 */
#include "kit/characters/FallingApple.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/RigidBody.h"

namespace kit {

void FallingApple::Reflect(TypeBuilder<FallingApple>& t) {
    t.Field("fallen", &FallingApple::fallen)
        .Field("fallSound", &FallingApple::fallSound)
        .Method("ApplyDamage", static_cast<void (FallingApple::*)()>(&FallingApple::ApplyDamage));
}

void FallingApple::ApplyDamage(const DamageHit&) {
    ApplyDamage();
}

void FallingApple::ApplyDamage() {
    if (fallen) return;
    fallen = true;
    RigidBody* body = GetComponent<RigidBody>();
    // Without a body, physics would have nothing to move.
    if (!body) body = &Object().AddComponent<RigidBody>();
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->WakeUp();
    OneShotAudio::Play(fallSound, GetTransform().Position());
}

}  // namespace kit
