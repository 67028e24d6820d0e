/*
 * Registers the five target component types with one TypeOf call for each, so it has to run before
 * a scene file naming them is loaded.
 */
#include "game/targets/TargetTypes.h"

#include "game/targets/BreakableDesctruction.h"
#include "game/targets/PingPongDistance.h"
#include "game/targets/PlayerObject.h"
#include "game/targets/Rotate.h"
#include "game/targets/TexturePan.h"

namespace game {

void RegisterTargetTypes() {
    engine::TypeOf<PlayerObject>();
    engine::TypeOf<BreakableDesctruction>();
    engine::TypeOf<PingPongDistance>();
    engine::TypeOf<Rotate>();
    engine::TypeOf<TexturePan>();
}

}  // namespace game
