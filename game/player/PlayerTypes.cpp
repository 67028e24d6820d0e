/*
 * Registers each player component by requesting its engine type; a new component needs its own
 * line.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "game/player/ZoomManager.h"

namespace game {

void RegisterPlayerTypes() {
    engine::TypeOf<FPSPlayer>();
    engine::TypeOf<LevelPrefsManager>();
    engine::TypeOf<ZoomManager>();
}

}  // namespace game
