/*
 * Enters the trigger volume and the skip control in the type registry through TypeOf.
 */
#include "game/actioncam/ActionCamTypes.h"

#include "game/actioncam/ActionCamDisabler.h"
#include "game/actioncam/ActionCamSkip.h"

namespace game {

void RegisterActionCamTypes() {
    engine::TypeOf<ActionCamDisabler>();
    engine::TypeOf<ActionCamSkip>();
}

}  // namespace game
