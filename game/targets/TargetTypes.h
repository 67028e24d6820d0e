#pragma once
// The targets' and level outcome's component classes, registered so scene files can name them.

namespace game {

/// Registers PlayerObject, BreakableDesctruction, PingPongDistance, Rotate and TexturePan with
/// the type registry (idempotent).
void RegisterTargetTypes();

}  // namespace game
