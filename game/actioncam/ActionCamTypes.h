#pragma once
// The action camera module's component classes, for the type registry.

namespace game {

/// Registers ActionCamDisabler (idempotent).
void RegisterActionCamTypes();

}  // namespace game
