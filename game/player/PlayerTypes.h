#pragma once
// The component classes of the player module.

namespace game {

/// Registers FPSPlayer, LevelPrefsManager and ZoomManager (idempotent).
void RegisterPlayerTypes();

}  // namespace game
