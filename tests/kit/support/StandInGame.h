#pragma once
// The game as the kit's tests see it: a player controller and an arrow that implement the kit's
// seam (kit/Player.h, kit/Projectile.h) and record what the kit asks of them, so the kit is
// tested on its own. What the game's own player and arrow then do is tested with the game.

#include <string>
#include <vector>

#include "kit/Player.h"
#include "kit/Projectile.h"

namespace kitstandin {

using namespace engine;

/// Stands for the game's player controller.
class StandInPlayer : public kit::Player {
    ENGINE_COMPONENT(StandInPlayer, kit::Player)
public:
    static void Reflect(TypeBuilder<StandInPlayer>&) {}

    /// The operations the kit called, by name, in order.
    std::vector<std::string> calls;
    /// The durations asked of ActivateBulletTime and the amounts of HealPlayer, in order.
    std::vector<float> bulletTimes;
    std::vector<float> heals;
    /// What ActionCamFov answers, degrees.
    float actionCamFov = 90;
    /// The number the next ShotReleased returns.
    int nextShot = 1;

    void CheckStats() override { calls.emplace_back("CheckStats"); }
    void ViewReturned() override { calls.emplace_back("ViewReturned"); }
    Sequence ActivateBulletTime(float duration) override;
    void UpdateHitTime() override { calls.emplace_back("UpdateHitTime"); }
    void HealPlayer(float healAmt, bool isHungryThirsty) override;
    int ShotReleased() override;
    float ActionCamFov() const override { return actionCamFov; }
};

/// Stands for the game's arrow on a pooled projectile.
class StandInArrow : public kit::Projectile {
    ENGINE_COMPONENT(StandInArrow, kit::Projectile)
public:
    static void Reflect(TypeBuilder<StandInArrow>&) {}

    /// The shot number of each hand-off, in order, and the bow that handed it.
    std::vector<int> shots;
    kit::Weapon* lastBow = nullptr;
    /// How often the arrow was made to fall free.
    int falls = 0;

    void HandOff(kit::Weapon& bow, int shot) override;
    /// Counts, and leaves the object it is stuck in as the game's arrow does (keeping its world
    /// placement), so it outlives that object.
    void FallFree() override;
};

}  // namespace kitstandin
