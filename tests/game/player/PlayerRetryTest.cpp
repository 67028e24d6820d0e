// A retry taken during bullet time must not shorten the next level's physics step.
#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "kit/controls/InputReader.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Time.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::PlayerLevel;

namespace {

/// Draws the bow for half a second and looses.
void Shoot(PlayerLevel& level) {
    level.input->fireHold = true;
    level.Tap(&kit::InputReader::firePress);
    level.Run(0.5);
    level.input->fireHold = false;
    level.Tap(&kit::InputReader::fireRelease);
}

}  // namespace

TEST(PlayerRetry, ARetryDuringBulletTimeLeavesTheNextLevelAtTheNormalStep) {
    PlayerLevel level;
    level.Start();
    // Two retries in a row: a shortened step recorded as normal would shrink at each one.
    for (int retry = 0; retry < 2; ++retry) {
        level.player->bulletTimeActive = true;
        level.Run(1);
        ASSERT_FLOAT_EQ(Time::Scale(), 0.35f);
        ASSERT_NEAR(Time::PhysicsStep(), 0.02f * 0.35f, 1e-6f);

        level.player->RestartMap("L1");
        level.Run(3);
        ASSERT_EQ(level.engine->FindObject("Player"), nullptr) << "the level was not reloaded";
        // The regulator stopped with the step still shortened.
        EXPECT_NEAR(Time::PhysicsStep(), 0.02f * 0.35f, 1e-6f);

        level.BuildRig();
        level.Start();
        EXPECT_FLOAT_EQ(level.player->initialFixedTime, 0.02f);
        level.Frame();
        EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.02f);

        // A shot in the reloaded level slows time from the normal step and comes back to it.
        const int arrows = level.bow->ammo;
        Shoot(level);
        ASSERT_EQ(level.bow->ammo, arrows - 1);
        ASSERT_TRUE(level.player->bulletTimeActive);
        level.Run(1);
        EXPECT_NEAR(Time::PhysicsStep(), 0.02f * Time::Scale(), 1e-6f);
        EXPECT_FLOAT_EQ(Time::Scale(), 0.35f);
        level.player->bulletTimeActive = false;
        level.Run(1);
        EXPECT_FLOAT_EQ(Time::Scale(), 1);
        EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.02f);
    }
}
