// Replays' costs:
//  - Resimulate/LEVEL: a recorded autoplay run of the level played again headless, as the
//    executable does it (engine, content and every frame); counters: the recording's real time
//    over the wall time (x_real_time), microseconds per frame, the file's bytes per minute of
//    play.
//  - StartUp/LEVEL: the same run stopped after its first frame (engine, content hash, scene
//    load): what Resimulate spends before the re-simulation proper.
//  - RecordFrame/quiet and /busy: what recording adds to a frame: a fixed clock without input
//    (quiet), and a steady clock's step with a mouse motion and a key every frame (busy, a
//    player's look around); counters: heap allocations per recorded frame after the first
//    second, and bytes per minute at 60 frames a second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/HeadlessRun.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "bench/CountingAllocator.h"
#include "platform/engine/core/Log.h"

namespace {

const std::string kContent = ARROWTIME_SOURCE_DIR "/content";
/// The replays recorded for the benchmarks, removed at the end.
std::vector<std::string> gMade;

/// Records the level's autoplay run once per process; the file's path.
std::string Recorded(const std::string& level) {
    const std::string path =
        "/tmp/arrowtime-replay-bench-" + std::to_string(getpid()) + "-" + level + ".replay";
    if (std::filesystem::exists(path)) return path;
    app::HeadlessOptions o;
    o.contentRoot = kContent;
    o.scene = level;
    o.autoplay = true;
    o.record = path;
    std::ostringstream out, err;
    if (app::RunHeadless(o, out, err) != 0) return {};
    gMade.push_back(path);
    return path;
}

void StartUp(benchmark::State& state, const std::string& level) {
    const std::string file = Recorded(level);
    if (file.empty()) {
        state.SkipWithError("the level's autoplay run failed");
        return;
    }
    app::HeadlessOptions o;
    o.contentRoot = kContent;
    o.replay = file;
    o.frames = 1;
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(app::RunHeadless(o, out, err));
    }
}

void Resimulate(benchmark::State& state, const std::string& level) {
    const std::string file = Recorded(level);
    if (file.empty()) {
        state.SkipWithError("the level's autoplay run failed");
        return;
    }
    auto decoded = app::DecodeReplay(*app::ReadBytes(file), file);
    const app::Replay& replay = std::get<app::Replay>(decoded);
    const double frames = static_cast<double>(replay.frameCount);
    const double realSeconds = frames * replay.start.fixedDt.value_or(1.0 / 60);
    app::HeadlessOptions o;
    o.contentRoot = kContent;
    o.replay = file;
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(app::RunHeadless(o, out, err));
    }
    state.counters["x_real_time"] = benchmark::Counter(
        realSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] =
        benchmark::Counter(frames * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_minute"] =
        static_cast<double>(std::filesystem::file_size(file)) / (realSeconds / 60);
    state.counters["frames"] = frames;
}

void RecordFrames(benchmark::State& state, bool busy) {
    app::ReplayStart start;
    start.version = "bench";
    if (!busy) start.fixedDt = 1.0 / 60;
    app::ReplayRecorder recorder(start);
    auto clock = recorder.WrapClock(
        busy ? std::unique_ptr<engine::ClockSource>(std::make_unique<engine::SteadyClock>())
             : std::make_unique<engine::ManualClock>(1.0 / 60));
    std::vector<engine::queued::Event> events;
    events.reserve(8);
    if (busy) {
        events.push_back(engine::queued::MouseMotion{std::nullopt, engine::Vec2(3.5f, -1.25f)});
        events.push_back(engine::queued::Key{32, true});
    }
    // A second of frames first: what the recorder reserves comes before counting starts.
    uint64_t frame = 0;
    for (int i = 0; i < 60; ++i) {
        benchmark::DoNotOptimize(clock->NextDelta());
        recorder.OnFrameInput(++frame, events);
        recorder.AfterFrame();
    }
    const uint64_t allocationsBefore = bench::Allocations();
    const size_t bytesBefore = recorder.RecordBytes();
    uint64_t recorded = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clock->NextDelta());
        recorder.OnFrameInput(++frame, events);
        recorder.AfterFrame();
        ++recorded;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - allocationsBefore) /
        static_cast<double>(std::max<uint64_t>(recorded, 1));
    state.counters["bytes_per_minute"] = static_cast<double>(recorder.RecordBytes() - bytesBefore) /
                                         static_cast<double>(std::max<uint64_t>(recorded, 1)) *
                                         3600;
}

void SetUp() {
    engine::Log::SetEnabled(false);
}

}  // namespace

BENCHMARK_CAPTURE(Resimulate, L1, std::string("L1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resimulate, L1_8, std::string("L1-8"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, L1, std::string("L1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, L1_8, std::string("L1-8"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecordFrames, quiet, false);
BENCHMARK_CAPTURE(RecordFrames, busy, true);

int main(int argc, char** argv) {
    SetUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& path : gMade) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return 0;
}
