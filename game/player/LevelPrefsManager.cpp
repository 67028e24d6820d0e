/*
 * Applies one level's tuning to the player: arrows, targets, look limits and the action camera's
 * field of view. Creation publishes the instance and adjusts the arrow count; the first frame then
 * pushes the values into the player's components and the screen labels. After that the player's
 * own fields hold the running counts, so later changes to the tuning values for arrows or targets
 * do not reach them.
 */
#include "game/player/LevelPrefsManager.h"

#include <string>

#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/player/PlayerScreens.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"

namespace game {

using namespace engine;

namespace {

// The arrows a level may author: the creation step adds 5, so from none to a thousand and four.
constexpr int kMinAuthoredArrows = -5;
constexpr int kMaxAuthoredArrows = 999;
// The most targets a level may author.
constexpr int kMaxAuthoredTargets = 999;

}  // namespace

void LevelPrefsManager::Reflect(TypeBuilder<LevelPrefsManager>& t) {
    // Bounded so the five arrows OnCreate adds can never overflow.
    t.Field("ThisMaxArrow", &LevelPrefsManager::ThisMaxArrow)
        .Range(kMinAuthoredArrows, kMaxAuthoredArrows)
        .Field("ThisMaxZoomFov", &LevelPrefsManager::ThisMaxZoomFov)
        .Range(1, 179)
        .Field("ThisMaxTargets", &LevelPrefsManager::ThisMaxTargets)
        .Range(0, kMaxAuthoredTargets)
        .Field("ThisMinX", &LevelPrefsManager::ThisMinX)
        .Field("ThisMaxX", &LevelPrefsManager::ThisMaxX)
        .Field("ThisMinY", &LevelPrefsManager::ThisMinY)
        .Field("ThisMaxY", &LevelPrefsManager::ThisMaxY)
        .Field("ActionCamFov", &LevelPrefsManager::ActionCamFov)
        .Range(1, 179)
        .Field("FPSPlayerComponent", &LevelPrefsManager::FPSPlayerComponent)
        .Method("AddArrowsToBow", &LevelPrefsManager::AddArrowsToBow);
}

// Must run before OnFirstFrame hands out the arrows: an authored 10 becomes 15 in both the bow and
// the label.
void LevelPrefsManager::OnCreate() {
    Instance = this;
    ThisMaxArrow += 5;
}

// Requires a player with a weapon and a look controller, as each is dereferenced unchecked.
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

// Usable only once OnFirstFrame has found the player. It changes the bow alone; the arrow label is
// not redrawn here.
void LevelPrefsManager::AddArrowsToBow(int val) {
    FPSPlayerComponent->WeaponBehaviorComponent->ammo += val;
}

}  // namespace game
