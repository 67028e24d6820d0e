/*
 * Passes the component classes of the menus to the engine's type registry in one call and gives
 * the kit its link to the interstitial.
 */
#include "game/menus/MenuTypes.h"

#include "game/menus/AudioManager.h"
#include "game/menus/DebugTest.h"
#include "game/menus/Init.h"
#include "game/menus/InterstitialLink.h"
#include "game/menus/LevelLabelDummy.h"
#include "game/menus/LevelLockLook.h"
#include "game/menus/LevelTileLook.h"
#include "game/menus/LevelsManager.h"
#include "game/menus/MenuScreenLayout.h"
#include "game/menus/RateInside.h"
#include "game/menus/RatePromptLayout.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/SpinnerDummy.h"
#include "game/menus/VideoAdLauncher.h"
#include "game/menus/VolumeManager.h"
#include "game/menus/WaitingMenu.h"

namespace game {

// A component class added to the menus needs its own line here, since nothing in this function
// finds classes by itself.
void RegisterMenuTypes() {
    engine::TypeOf<Init>();
    engine::TypeOf<AudioManager>();
    engine::TypeOf<VideoAdLauncher>();
    engine::TypeOf<LevelsManager>();
    engine::TypeOf<LevelLabelDummy>();
    engine::TypeOf<SpinnerDummy>();
    engine::TypeOf<VolumeManager>();
    engine::TypeOf<RateInside>();
    engine::TypeOf<WaitingMenu>();
    engine::TypeOf<DebugTest>();
    engine::TypeOf<LevelLockLook>();
    engine::TypeOf<LevelTileLook>();
    engine::TypeOf<MenuScreenLayout>();
    engine::TypeOf<SettingsPanel>();
    engine::TypeOf<RatePromptLayout>();
    // Hands over the address of one shared object, so a repeated call sets the same link again.
    kit::SetGameLink(&InterstitialLink::Shared());
}

}  // namespace game
