/*
 * Registers the module's one component class by requesting its type.
 */
#include "game/actioncam/ActionCamTypes.h"

#include "game/actioncam/ActionCamDisabler.h"

namespace game {

void RegisterActionCamTypes() {
    engine::TypeOf<ActionCamDisabler>();
}

}  // namespace game
