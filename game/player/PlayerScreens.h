#pragma once
// PlayerScreens: what the player controller shows on the level's screens, the HUD's counts, the
// pause panel and the three result panels. The screens (game/screens/) implement it and register
// their implementation with RegisterScreenTypes(), so the player needs nothing of the screens'
// classes while their panels use the player (its RestartMap, its pause state).
//
// Each operation acts on the level's own HUD or panel manager (their `Instance`) and throws
// MissingReference, naming it, when the level has none; only the pause panel may be absent.
// Main thread only.

namespace game {

class PlayerScreens {
public:
    virtual ~PlayerScreens() = default;

    /// The HUD's arrow count label.
    virtual void ShowArrowCount(int arrows) = 0;
    /// The HUD's target count label.
    virtual void ShowTargetCount(int targets) = 0;
    /// The pause input: opens the pause panel (nothing when the level has none).
    virtual void OpenPausePanel() = 0;
    /// The level is completed: the arrows-over panel gives way, the level-completed panel hides
    /// the in-level controls and opens, and the pause panel goes transparent under it.
    virtual void OpenLevelCompletedPanel() = 0;
    /// A leaving button (retry, return) was pressed on a result panel.
    virtual bool LeavingLevel() = 0;
    /// The girl was hit: the arrows-over panel gives way and the game-over panel opens.
    virtual void OpenGameOverPanel() = 0;
    /// The bow is empty with targets left: the controls go and the arrows-over panel opens.
    virtual void OpenArrowsOverPanel() = 0;
};

/// Registers the screens' implementation (the screens do it once at start-up); null clears it.
void SetPlayerScreens(PlayerScreens* screens);
/// The registered screens, or null before any registration.
PlayerScreens* FindPlayerScreens();
/// The registered screens; throws MissingReference("PlayerScreens") when none is registered.
PlayerScreens& GetPlayerScreens();

}  // namespace game
