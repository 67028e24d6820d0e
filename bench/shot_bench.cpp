// The shot's costs on the shooting range of the shot's tests (tests/game/arrow/ShotFixture):
//  - ThousandShots: 1,000 whole shots into a wall (launch, flight, hit, the view's return one
//    real second later) with the game's log switched off, counting heap allocations after the
//    first ten shots. With pooled arrows, sequence frames, impact bursts, kept trail ribbons
//    and the HUD's arrow count laid out again in the buffers of its last layout, neither a
//    frame without a shot (idle_allocs_per_frame) nor a shot (shot_allocs_beyond_idle) takes
//    anything. Bullet's, HarfBuzz's and ICU's own allocations (malloc, not operator new) are
//    not counted here.
//  - ArrowsInFlight/N: the cost of one frame with N arrows in flight (each casts its look-ahead
//    and hit rays), against a frame with none.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

#include "bench/CountingAllocator.h"
#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "kit/controls/CameraMover.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/RigidBody.h"
#include "tests/game/arrow/ShotFixture.h"

namespace game::shottest {
namespace {

constexpr float kEye = 1.65f;

/// One shot into the wall, until the view is back with the player.
void WholeShot(ShotRange& range) {
    ArrowObject* arrow = range.Shoot(1);
    if (!arrow) throw std::runtime_error("no arrow");
    for (int i = 0; i < 10 * kFps && !(arrow->hit && !range.ActionCamOn() && i > 12); ++i)
        range.Frames(1);
    range.player->bulletTimeActive = false;
}

void BM_ThousandShots(benchmark::State& state) {
    for (auto _ : state) {
        ShotRange range;
        engine::Log::SetEnabled(false);
        range.bow->ammo = 100000;
        range.StaticBox("Wall", {0, kEye, 6}, {20, 20, 1}, "Wood");
        range.StartLevel();
        range.AimAt({0, kEye, 6});
        for (int i = 0; i < 10; ++i) WholeShot(range);
        // What a frame allocates with no shot at all (the engine, the UI, the player's loop).
        const uint64_t idleBefore = bench::Allocations();
        range.Frames(1000);
        const double idlePerFrame = static_cast<double>(bench::Allocations() - idleBefore) / 1000;
        state.counters["idle_allocs_per_frame"] = idlePerFrame;
        const uint64_t before = bench::Allocations();
        const uint64_t framesBefore = engine::Time::Frame();
        for (int i = 10; i < 1000; ++i) WholeShot(range);
        const uint64_t allocations = bench::Allocations() - before;
        state.counters["allocs_after_10"] = static_cast<double>(allocations);
        state.counters["allocs_per_shot"] = static_cast<double>(allocations) / 990;
        const double frames = static_cast<double>(engine::Time::Frame() - framesBefore);
        state.counters["frames"] = frames;
        state.counters["shot_allocs_beyond_idle"] =
            (static_cast<double>(allocations) - idlePerFrame * frames) / 990;
        engine::Log::SetEnabled(true);
    }
}
BENCHMARK(BM_ThousandShots)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ArrowsInFlight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ShotRange range;
    engine::Log::SetEnabled(false);
    range.pool->pools[kArrowPool].size = 12;
    range.bow->ammo = 100;
    range.StartLevel();
    range.player->allowBulletTime = false;
    for (int i = 0; i < count; ++i) {
        range.AimAt({static_cast<float>(i) - 5, 40, 100});
        ArrowObject* arrow = range.Shoot(0.2f);
        arrow->bulletActiveTime = 1000000;
        arrow->myRigidbody->SetUseGravity(false);
        range.bow->StopAllSequences();
    }
    range.player->bulletTimeActive = false;
    range.Frames(2);
    for (auto _ : state) range.Frames(1);
    state.counters["arrows"] = count;
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_ArrowsInFlight)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game::shottest

BENCHMARK_MAIN();
