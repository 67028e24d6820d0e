/*
 * Each TypeOf call is made only for its registering effect, so its result is dropped. A new screen
 * component needs its own line here before scene files can name it.
 */
#include "game/screens/ScreenTypes.h"

#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/AttentionPulse.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/GamePauseGUIManager.h"
#include "game/screens/GemCountDisplay.h"
#include "game/screens/HUD.h"
#include "game/screens/HudAndPanels.h"
#include "game/screens/HudVisibility.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "game/screens/LevelScreenLayout.h"
#include "game/screens/PanelManager.h"
#include "game/screens/ReplayButton.h"

namespace game {

void RegisterScreenTypes() {
    engine::TypeOf<HUD>();
    engine::TypeOf<GemCountDisplay>();
    engine::TypeOf<HudVisibility>();
    engine::TypeOf<AttentionPulse>();
    engine::TypeOf<LevelScreenLayout>();
    engine::TypeOf<PanelManager>();
    engine::TypeOf<GameOverGUIManager>();
    engine::TypeOf<GamePauseGUIManager>();
    engine::TypeOf<LevelCompletionGUIManager>();
    engine::TypeOf<ArrowsOverGUIManager>();
    engine::TypeOf<ReplayButton>();
    // HudAndPanels is not registered as a type: the player gets a pointer to the one shared
    // object, so that object has to outlive the player's use of it.
    SetPlayerScreens(&HudAndPanels::Shared());
}

}  // namespace game
