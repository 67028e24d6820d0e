#pragma once
// The arrow module's component classes, for the type registry.

namespace game {

/// Registers ArrowObject and Girl, what an arrow strikes fatally (idempotent).
void RegisterArrowTypes();

}  // namespace game
