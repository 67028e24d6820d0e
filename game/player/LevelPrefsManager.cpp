#include "game/player/LevelPrefsManager.h"

#include <string>

#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/player/PlayerScreens.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"

namespace game {

using namespace engine;

void LevelPrefsManager::Reflect(TypeBuilder<LevelPrefsManager>& t) {
    t.Field("ThisMaxArrow", &LevelPrefsManager::ThisMaxArrow)
        .Field("ThisMaxZoomFov", &LevelPrefsManager::ThisMaxZoomFov)
        .Field("ThisMaxTargets", &LevelPrefsManager::ThisMaxTargets)
        .Field("ThisMinX", &LevelPrefsManager::ThisMinX)
        .Field("ThisMaxX", &LevelPrefsManager::ThisMaxX)
        .Field("ThisMinY", &LevelPrefsManager::ThisMinY)
        .Field("ThisMaxY", &LevelPrefsManager::ThisMaxY)
        .Field("ActionCamFov", &LevelPrefsManager::ActionCamFov)
        .Field("FPSPlayerComponent", &LevelPrefsManager::FPSPlayerComponent)
        .Method("AddArrowsToBow", &LevelPrefsManager::AddArrowsToBow);
}

void LevelPrefsManager::OnCreate() {
    Instance = this;
    ThisMaxArrow += 5;
}

void LevelPrefsManager::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
    FPSPlayer& player = *FPSPlayerComponent;
    player.WeaponBehaviorComponent->ammo = ThisMaxArrow;
    kit::LookController& look = *player.MouseLookComponent;
    look.minimumX = ThisMinX;
    look.maximumX = ThisMaxX;
    look.minimumY = ThisMinY;
    look.maximumY = ThisMaxY;
    player.targets = ThisMaxTargets;
    PlayerScreens& screens = GetPlayerScreens();
    screens.ShowArrowCount(ThisMaxArrow);
    screens.ShowTargetCount(ThisMaxTargets);
}

void LevelPrefsManager::AddArrowsToBow(int val) {
    FPSPlayerComponent->WeaponBehaviorComponent->ammo += val;
}

}  // namespace game
