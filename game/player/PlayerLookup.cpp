#include "game/player/PlayerLookup.h"

#include "game/player/FPSPlayer.h"
#include "kit/controls/CameraController.h"

namespace game {

FPSPlayer* FindPlayer() {
    kit::CameraController* controller = kit::CameraController::Main();
    return controller ? controller->FPSPlayerComponent.Get() : nullptr;
}

}  // namespace game
