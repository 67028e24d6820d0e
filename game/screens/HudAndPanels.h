#pragma once
// HudAndPanels: the player's screens as this folder draws them, on the level's HUD and its four
// panel managers (each through its `Instance`). RegisterScreenTypes() registers the one instance
// with the player (SetPlayerScreens).

#include "game/player/PlayerScreens.h"

namespace game {

class HudAndPanels final : public PlayerScreens {
public:
    /// The instance the screens register.
    static HudAndPanels& Shared();

    void ShowArrowCount(int arrows) override;
    void ShowTargetCount(int targets) override;
    void OpenPausePanel() override;
    void OpenLevelCompletedPanel() override;
    bool LeavingLevel() override;
    void OpenGameOverPanel() override;
    void OpenArrowsOverPanel() override;
};

}  // namespace game
