#pragma once
// The in-level screens' component classes, registered so scene files can name them, and the
// screens' side of the player controller.

namespace game {

/// Registers HUD, GemCountDisplay, LevelScreenLayout and the four panel managers with their shared
/// base (PanelManager, GameOverGUIManager, GamePauseGUIManager, LevelCompletionGUIManager,
/// ArrowsOverGUIManager) with the type registry, and the screens the player controller drives
/// (HudAndPanels) with the player (idempotent).
void RegisterScreenTypes();

}  // namespace game
