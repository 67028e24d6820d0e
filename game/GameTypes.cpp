/*
 * Forwards to one registration function per group, the kit's before the game's; it keeps no
 * already-done flag, so a repeated call runs them all again and relies on each tolerating that.
 */
#include "game/GameTypes.h"

#include "game/actioncam/ActionCamTypes.h"
#include "game/arrow/ArrowTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/props/PropMeshes.h"
#include "game/screens/ScreenTypes.h"
#include "game/targets/TargetTypes.h"
#include "kit/KitTypes.h"

namespace game {

void RegisterGameTypes() {
    kit::RegisterKitTypes();
    RegisterPlayerTypes();
    RegisterArrowTypes();
    RegisterActionCamTypes();
    RegisterTargetTypes();
    RegisterScreenTypes();
    RegisterMenuTypes();
    RegisterPropMeshes();
}

}  // namespace game
