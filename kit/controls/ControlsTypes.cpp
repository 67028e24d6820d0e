/*
 * Gathers the control components' type registrations in one function, which start-up code calls
 * before any scene is loaded.
 */
#include "kit/controls/ControlsTypes.h"

#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/DrawRing.h"
#include "kit/controls/FollowCamera.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/controls/RigControl.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchLookArea.h"
#include "kit/controls/TouchRig.h"

namespace kit {

void RegisterControlsTypes() {
    // The results are discarded because the calls matter only for registering the types. A
    // component added to this group needs its own line here before scene files can name it.
    TypeOf<RigControl>();
    TypeOf<TouchButton>();
    TypeOf<TouchLookArea>();
    TypeOf<TouchRig>();
    TypeOf<DrawRing>();
    TypeOf<InputReader>();
    TypeOf<MovementController>();
    TypeOf<LookController>();
    TypeOf<AimingView>();
    TypeOf<CameraController>();
    TypeOf<CameraMover>();
    TypeOf<FollowCamera>();
}

}  // namespace kit
