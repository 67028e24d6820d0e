// The level's outcome, decided by the player controller: game over when the girl was hit,
// completed when no target is left (the next level unlocks), arrows over when the bow is empty
// with targets left. Also the target label and RestartMap, through which every panel button
// leaves the level.
//
// Both result sequences wait in real time (they finish while time stands still or crawls in
// bullet time) and do nothing once the player has started to leave the level (`restarting`): a
// retry pressed on the pause panel during the wait must not be frozen half-faded by the time
// scale 0 they would set, nor covered by a second panel.

#include <string>

#include "game/core/SettingsKeys.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerScreens.h"
#include "kit/controls/MovementController.h"
#include "kit/screen/LevelFade.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace game {

using namespace engine;

namespace {

constexpr double kLevelCompletedWait = 2;  ///< s of real time
constexpr double kGameOverWait = 4;        ///< s of real time
constexpr float kLeaveFadeLength = 2;      ///< s

/// Stops the player's movement and drawing; `spendArrows` also empties the bow. A player rig
/// without a movement component (or bow) skips its part: leaving the level must never stop
/// half-way.
void FreezePlayer(FPSPlayer& player, bool spendArrows) {
    kit::Weapon* weapon = player.WeaponBehaviorComponent.Get();
    if (weapon && spendArrows) weapon->ammo = 0;
    if (kit::MovementController* walker = player.FPSWalkerComponent.Get()) {
        walker->inputX = 0;
        walker->inputY = 0;
        walker->cancelSprint = true;
    }
    if (weapon) weapon->shooting = false;
}

/// The level-completed sequence.
Sequence LevelCompletedGUIUpdater(Ref<FPSPlayer> player) {
    co_await WaitReal{kLevelCompletedWait};
    if (player->restarting || player->isGirlDead) co_return;
    Log::Write("Level Completed");
    Time::SetScale(0);
    GetPlayerScreens().OpenLevelCompletedPanel();
}

/// The game-over sequence.
Sequence GameOverTimescale(Ref<FPSPlayer> player) {
    co_await WaitReal{kGameOverWait};
    if (player->restarting || GetPlayerScreens().LeavingLevel()) co_return;
    Time::SetScale(0);
    GetPlayerScreens().OpenGameOverPanel();
    Log::Write("Gameover timescale 0");
}

}  // namespace

void FPSPlayer::CheckStats() {
    Log::Write("Update Stats called");
    // Written before the freeze: the label keeps the count the level ended with.
    GetPlayerScreens().ShowArrowCount(WeaponBehaviorComponent->ammo);

    if (isGirlDead) {
        FreezePlayer(*this, true);
        StartSequence(GameOverTimescale(this));
    }
    if (targets <= 0) {
        if (isGirlDead) return;
        FreezePlayer(*this, true);
        StartSequence(LevelCompletedGUIUpdater(this));
        // A repeat starts its sequence again but writes the unlock key only once.
        if (levelCompleted_) return;
        levelCompleted_ = true;
        const int scene = Game().ActiveScene().Number();
        Log::Write("Level to unlock " + std::to_string(scene + 1));
        Game().Settings().SetInt(keys::LevelKey(scene), 1);
        return;
    }
    if (WeaponBehaviorComponent->ammo <= 0 && !isGirlDead) {
        GetPlayerScreens().OpenArrowsOverPanel();
    }
}

void FPSPlayer::UpdateHUDTargets() {
    Log::Write("Update HUD called");
    GetPlayerScreens().ShowTargetCount(targets);
}

void FPSPlayer::RestartMap(const std::string& name) {
    Time::SetScale(1);
    SceneObject& fade = Game().Instantiate(levelLoadFadeObj);
    fade.GetComponentInChildren<kit::LevelFade>()->StartFade(name, Color{0, 0, 0, 1},
                                                             kLeaveFadeLength, false);
    restarting = true;
    // The arrow count is left as it is.
    FreezePlayer(*this, false);
}

}  // namespace game
