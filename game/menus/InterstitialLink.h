#pragma once
// InterstitialLink: the game's side of the kit's GameLink (kit/GameLink.h). The level fade's
// fade-out offers the interstitial advert through the menus' audio manager, and nothing happens
// while no audio manager exists. RegisterMenuTypes() registers the one instance with the kit.

#include "kit/GameLink.h"

namespace game {

class InterstitialLink final : public kit::GameLink {
public:
    /// The instance the menus register.
    static InterstitialLink& Shared();

    /// AudioManager::instance->ShowInterstitial() when the audio manager exists.
    void ShowInterstitial() override;
};

}  // namespace game
