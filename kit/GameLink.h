#pragma once
// The seam between the first-person kit and the game it is part of. The kit includes nothing of
// the game; it reaches it in three ways, all declared in the kit and implemented by the game:
//  - the player controller is a kit::Player (kit/Player.h), a component the game's player
//    derives from: the kit's components refer to it, use its kit components and states, and
//    call the operations the game implements (the level's outcome, bullet time, the hit marker,
//    healing, the start of a shot, the action camera's field of view);
//  - what a weapon launches from its pool is a kit::Projectile (kit/Projectile.h), which the
//    game's arrow derives from: the bow hands each launched one to it, and the stuck-arrow
//    release frees the ones stuck in an object that goes away;
//  - what no component stands for goes through the GameLink below, which the game registers at
//    start-up. Without one (the kit on its own, as in the kit's tests) the kit does without.

namespace kit {

class GameLink {
public:
    virtual ~GameLink() = default;

    /// The level fade's fade-out has reached full colour and its scene is about to load: the
    /// game offers its interstitial advert (or not).
    virtual void ShowInterstitial() = 0;
};

/// Registers the game's link; null clears it. Main thread, at start-up.
void SetGameLink(GameLink* link);
/// The registered link, or null.
GameLink* CurrentGameLink();

}  // namespace kit
