/*
 * Matches a struck collider to the player by address and to a girl by searching up its parents.
 */
#include "game/arrow/ArrowLinks.h"

#include "game/arrow/Girl.h"
#include "game/player/FPSPlayer.h"
#include "kit/controls/MovementController.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"

namespace game {

bool IsPlayerBody(const FPSPlayer& player, const engine::Collider& collider) {
    const kit::MovementController* walker = player.FPSWalkerComponent.Get();
    // Other colliders on the player do not match; without a movement component the answer is
    // false.
    return walker && walker->Capsule() == &collider;
}

void KillGirlOf(engine::Collider& collider) {
    // A collider with no Girl on it or above it is left alone.
    if (Girl* girl = collider.Object().GetComponentInParent<Girl>()) girl->Kill();
}

}  // namespace game
