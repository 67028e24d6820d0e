#pragma once
// The in-level screens' component classes, registered so scene files can name them.

namespace game {

/// Registers HUD, GemCountDisplay, LevelScreenLayout and the four panel managers
/// (GameOverGUIManager, GamePauseGUIManager, LevelCompletionGUIManager, ArrowsOverGUIManager) with
/// the type registry (idempotent).
void RegisterScreenTypes();

}  // namespace game
