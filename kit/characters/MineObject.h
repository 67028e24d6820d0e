#pragma once
// MineObject: an explosive that also goes off when a body enters its trigger (a trigger collider
// on the mine's object): the player's capsule, a character, a falling crate, a loose arrow.
// Hits set it off as they do any explosive; one hit point by default.

#include "kit/characters/ExplosiveObject.h"

namespace kit {

class MineObject : public ExplosiveObject {
    ENGINE_COMPONENT(MineObject, ExplosiveObject)
public:
    static void Reflect(TypeBuilder<MineObject>& t);
    MineObject();

    /// A collider with a body touched the mine's trigger: it explodes (colliders of the mine's
    /// own hierarchy are ignored).
    void OnTriggerContact(Collider& other) override;
};

}  // namespace kit
