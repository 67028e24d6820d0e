// Benchmarks of the engine core, one section per type; add new sections above BENCHMARK_MAIN.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/CountingAllocator.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/StoredSettings.h"

// ---- StoredSettings ---------------------------------------------------------------------------
// A write is one SQLite transaction that waits for the disk, so it is timed on the wall clock.
// Budget: 200 µs per write on a desktop disk.

namespace {

// A temporary folder for one settings file, removed when the benchmark ends.
class SettingsFolder {
public:
    SettingsFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "arrowtime-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~SettingsFolder() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    bool Ok() const { return !folder_.empty(); }
    std::string File() const { return (folder_ / "settings.db").string(); }

private:
    std::filesystem::path folder_;
};

// A store holding as many keys as the game's settings screen writes.
void FillLikeTheGame(engine::StoredSettings& settings) {
    for (int i = 0; i < 40; ++i) settings.SetInt("setting" + std::to_string(i), i);
}

void BM_StoredSettingsSetIntToFile(benchmark::State& state) {
    SettingsFolder folder;
    if (!folder.Ok()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::StoredSettings settings(folder.File());
    FillLikeTheGame(settings);
    int value = 0;
    for (auto _ : state) settings.SetInt("setting20", ++value);
}
BENCHMARK(BM_StoredSettingsSetIntToFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoredSettingsGetInt(benchmark::State& state) {
    SettingsFolder folder;
    if (!folder.Ok()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::StoredSettings settings(folder.File());
    FillLikeTheGame(settings);
    for (auto _ : state) benchmark::DoNotOptimize(settings.GetInt("setting20", -1));
}
BENCHMARK(BM_StoredSettingsGetInt);

// A frame that changes a setting (a volume drag) while another connection holds the file's write
// lock: the change and the frame's retry together must stay a small part of a 16.7 ms frame.
void BM_StoredSettingsSetIntWhileLocked(benchmark::State& state) {
    SettingsFolder folder;
    if (!folder.Ok()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::StoredSettings settings(folder.File());
    FillLikeTheGame(settings);
    sqlite3* other = nullptr;
    if (sqlite3_open(folder.File().c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot take the write lock");
        sqlite3_close(other);
        return;
    }
    engine::ErrorLog::SetEchoToStderr(false);
    int value = 0;
    for (auto _ : state) {
        settings.SetInt("setting20", ++value);
        settings.RetryPendingWrites();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    while (settings.HasPendingWrites()) settings.RetryPendingWrites();
    engine::ErrorLog::SetEchoToStderr(true);
}
BENCHMARK(BM_StoredSettingsSetIntWhileLocked)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// ---- end of StoredSettings --------------------------------------------------------------------

// ---- Frame loop and sequences -----------------------------------------------------------------
// Engine overhead of a frame per component whose steps do nothing (budget 10 ns), and heap
// allocations of starting and finishing a sequence that waits once (budget 0 in steady state).

namespace {

class IdleStep : public engine::Component {
    ENGINE_COMPONENT(IdleStep, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<IdleStep>&) {}
    void OnFrame() override { benchmark::DoNotOptimize(this); }
    void OnLateFrame() override {}
    engine::Sequence WaitOnce() { co_await engine::NextFrame{}; }
};

void BM_FrameOverheadPerComponent(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e{engine::EngineOptions{}};
    for (int i = 0; i < count; ++i) e.CreateObject("O").AddComponent<IdleStep>();
    e.RunFrames(3);
    for (auto _ : state) e.Frame();
    // items_per_second is components per second: its inverse is the cost per component.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_FrameOverheadPerComponent)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SequenceStartAndFinish(benchmark::State& state) {
    engine::Engine e{engine::EngineOptions{}};
    auto& c = e.CreateObject("O").AddComponent<IdleStep>();
    // Warm the frame pool and the engine's lists.
    for (int i = 0; i < 10; ++i) {
        c.StartSequence(c.WaitOnce());
        e.Frame();
    }
    const uint64_t before = bench::Allocations();
    for (auto _ : state) {
        c.StartSequence(c.WaitOnce());
        e.Frame();
    }
    state.counters["allocs/iter"] = static_cast<double>(bench::Allocations() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_SequenceStartAndFinish);

}  // namespace

// ---- end of frame loop and sequences ----------------------------------------------------------

BENCHMARK_MAIN();
