/*
 * Stateless lookups that follow component links afresh on each call.
 */
#include "game/arrow/ArrowLinks.h"

#include "game/player/FPSPlayer.h"
#include "game/targets/PlayerObject.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/MovementController.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"

namespace game {

FPSPlayer* FindShotPlayer() {
    kit::CameraController* controller = kit::CameraController::Main();
    // Null is normal while the action camera is the main one; a launching arrow then keeps its
    // last flight's player.
    return controller ? controller->FPSPlayerComponent.Get() : nullptr;
}

bool IsPlayerBody(const FPSPlayer& player, const engine::Collider& collider) {
    const kit::MovementController* walker = player.FPSWalkerComponent.Get();
    // Compares addresses, so another collider on the player does not count; with no walker the
    // answer is false.
    return walker && walker->Capsule() == &collider;
}

void KillGirlOf(engine::Collider& collider) {
    if (PlayerObject* girl = collider.Object().GetComponentInParent<PlayerObject>()) girl->Kill();
}

}  // namespace game
