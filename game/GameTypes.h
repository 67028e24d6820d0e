#pragma once
// Every component class of the first-person kit and the game, registered so scene files can
// name them.

namespace game {

/// Registers the kit's and the game's component classes (idempotent). Call once at start-up,
/// after the engine modules' registrations and before loading scenes.
void RegisterGameTypes();

}  // namespace game
