#pragma once
// The touch-control rig and the first-person controls of the kit, registered so scene files can
// name them.

namespace kit {

/// Registers RigControl, TouchButton, TouchLookArea, TouchRig, DrawRing, InputReader,
/// MovementController, LookController, AimingView, CameraController, CameraMover and
/// FollowCamera with the type registry (idempotent). Call it once at start-up, before loading
/// scenes.
void RegisterControlsTypes();

}  // namespace kit
