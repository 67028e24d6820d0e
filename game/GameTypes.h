#pragma once
// Every component class of the first-person kit and the game, and the game's prop meshes,
// registered so scene files can name them.

namespace game {

/// Registers the kit's and the game's component classes and the props' meshes (idempotent). Call
/// once at start-up, after the engine modules' registrations and before loading scenes.
void RegisterGameTypes();

}  // namespace game
