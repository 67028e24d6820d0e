// A shot the player takes again and again must not touch the heap: after the first few shots
// (pooled arrows met for the first time, buffers grown to size), a whole shot allocates no
// more than frames without one. The HUD's arrow count changes with every shot, so its label is
// laid out again each time; that relayout has to reuse what the last one left.

#include <gtest/gtest.h>

#include <cstdint>

#include "bench/CountingAllocator.h"
#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/UiSystem.h"
#include "tests/game/arrow/ShotFixture.h"

namespace game::shottest {
namespace {

constexpr float kEye = 1.65f;

/// One shot into the wall, until the view is back with the player; false when none flew.
bool WholeShot(ShotRange& range) {
    ArrowObject* arrow = range.Shoot(1);
    if (!arrow) return false;
    for (int i = 0; i < 10 * kFps && !(arrow->hit && !range.ActionCamOn() && i > 12); ++i) {
        range.Frames(1);
    }
    range.player->bulletTimeActive = false;
    return arrow->hit;
}

TEST(SteadyShot, AllocatesNoMoreThanTheSameFramesWithoutAShot) {
    ShotRange range;
    // Log lines are strings: the game's log is off, as in a release build's play.
    Log::SetEnabled(false);
    range.bow->ammo = 500;
    range.StaticBox("Wall", {0, kEye, 6}, {20, 20, 1}, "Wood");
    range.StartLevel();
    range.AimAt({0, kEye, 6});
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(WholeShot(range)) << "warm-up shot " << i;

    const UiSystem& ui = range.engine->Service<UiSystem>();
    const long layoutsBefore = ui.Stats().textLayouts;
    const uint64_t framesBefore = Time::Frame();
    const uint64_t before = bench::Allocations();
    constexpr int kShots = 20;
    for (int i = 0; i < kShots; ++i) ASSERT_TRUE(WholeShot(range)) << "shot " << i;
    const uint64_t shotAllocations = bench::Allocations() - before;
    const uint64_t frames = Time::Frame() - framesBefore;
    // Each shot takes an arrow off the count, so the HUD laid its label out again.
    EXPECT_GE(ui.Stats().textLayouts - layoutsBefore, kShots);

    // Whatever the same number of frames allocates with no shot (the engine's own, if ever)
    // is not the shot's.
    const uint64_t idleBefore = bench::Allocations();
    range.Frames(static_cast<int>(frames));
    const uint64_t idleAllocations = bench::Allocations() - idleBefore;
    Log::SetEnabled(true);
    EXPECT_LE(shotAllocations, idleAllocations)
        << kShots << " shots over " << frames << " frames allocated " << shotAllocations
        << " times; as many frames without a shot " << idleAllocations;
}

}  // namespace
}  // namespace game::shottest
