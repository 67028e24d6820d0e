/*
 * Turns a contact with the trigger into the inherited explosion, after ruling out the mine's own
 * parts and colliders without a body.
 */
#include "kit/characters/MineObject.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"

namespace kit {

void MineObject::Reflect(TypeBuilder<MineObject>&) {}

MineObject::MineObject() {
    hitPoints = 1;
}

void MineObject::OnTriggerContact(Collider& other) {
    const SceneObject& toucher = other.Object();
    if (&toucher == &Object() || toucher.GetTransform().IsChildOf(GetTransform())) return;
    // Plain scenery has no attached body, so a mine lying on the ground doesn't set itself off.
    if (!other.AttachedRigidbody()) return;
    Explode(false);
}

}  // namespace kit
