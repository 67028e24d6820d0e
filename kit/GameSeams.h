#pragma once
// The kit's seams into the game. The kit's weapons, screen and character files that reach into
// game/ include this header and nothing else of the game, so the places where the kit depends on
// the game stay few and in plain sight:
//  - the player controller (game/player/FPSPlayer.h): the fields and operations the kit uses
//    (`zoomed`, `canBackstab`, `showAmmo`, `ammoGuiObj`, `jumpfx`, `isGirlDead`, `CheckStats`,
//    `ActivateBulletTime`, `UpdateHitTime`, `EnableCinemaCamPlayer`, the camera controller's and
//    the bow's player references);
//  - the arrow (game/arrow/ArrowObject.h): the bow's `CurrentArrowRef`, and the fields the
//    stuck-arrow release writes (`falling`, `myRigidbody`, `myBoxCol`);
//  - the menus' audio manager: the level fade's fade-out offers the interstitial advert through
//    AudioManager::instance->ShowInterstitial(), skipped while no audio manager exists.

#include "game/arrow/ArrowObject.h"
#include "game/menus/AudioManager.h"
#include "game/player/FPSPlayer.h"

namespace kit {

/// Offers the interstitial advert when the menus' audio manager exists; nothing otherwise.
inline void ShowInterstitialIfAudioManager() {
    if (game::AudioManager::instance) game::AudioManager::instance->ShowInterstitial();
}

}  // namespace kit
