#pragma once
// The arrow module's component classes, for the type registry.

namespace game {

/// Registers ArrowObject (idempotent).
void RegisterArrowTypes();

}  // namespace game
