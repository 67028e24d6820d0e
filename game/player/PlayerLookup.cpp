/*
 * Resolves the player in two steps, the main camera's controller and then a checked downcast, so a
 * kit player of another class also gives null.
 */
#include "game/player/PlayerLookup.h"

#include "game/player/FPSPlayer.h"
#include "kit/controls/CameraController.h"

namespace game {

FPSPlayer* FindPlayer() {
    kit::CameraController* controller = kit::CameraController::Main();
    return controller ? AsFPSPlayer(controller->FPSPlayerComponent.Get()) : nullptr;
}

FPSPlayer* AsFPSPlayer(kit::Player* player) {
    return dynamic_cast<FPSPlayer*>(player);
}

}  // namespace game
