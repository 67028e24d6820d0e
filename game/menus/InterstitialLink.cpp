/*
 * Passes the kit's advert offer on to the audio manager, through one instance built on first use.
 */
#include "game/menus/InterstitialLink.h"

#include "game/menus/AudioManager.h"

namespace game {

InterstitialLink& InterstitialLink::Shared() {
    static InterstitialLink link;
    return link;
}

void InterstitialLink::ShowInterstitial() {
    if (AudioManager::instance) AudioManager::instance->ShowInterstitial();
}

}  // namespace game
