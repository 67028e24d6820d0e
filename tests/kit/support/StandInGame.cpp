#include "tests/kit/support/StandInGame.h"

#include "platform/engine/core/SceneObject.h"

namespace kitstandin {

Sequence StandInPlayer::ActivateBulletTime(float duration) {
    calls.emplace_back("ActivateBulletTime");
    bulletTimes.push_back(duration);
    co_return;
}

void StandInPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    calls.emplace_back(isHungryThirsty ? "HealPlayer hungry or thirsty" : "HealPlayer");
    heals.push_back(healAmt);
}

int StandInPlayer::ShotReleased() {
    calls.emplace_back("ShotReleased");
    // Returns the number before raising it: with nextShot at 7, this shot is 7 and the next 8.
    return nextShot++;
}

void StandInArrow::HandOff(kit::Weapon& bow, int shot) {
    shots.push_back(shot);
    lastBow = &bow;
}

void StandInArrow::FallFree() {
    ++falls;
    Object().GetTransform().SetParent(nullptr, true);
}

}  // namespace kitstandin
