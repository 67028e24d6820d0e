// Start-up cost of the game's sounds: the whole clip set at the usual output rates, and each
// clip on its own, to see where the time goes. The set must stay well under 100 ms in a
// Release build, since it runs before the first frame together with the OpenAL start-up.

#include "platform/engine/audio/Synth.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

void BM_MakeGameClips(benchmark::State& state) {
    const int sampleRate = static_cast<int>(state.range(0));
    size_t frames = 0;
    for (auto _ : state) {
        const std::vector<engine::AudioClip> clips = engine::synth::MakeGameClips(sampleRate);
        benchmark::DoNotOptimize(clips.data());
        frames = 0;
        for (const engine::AudioClip& clip : clips) frames += clip.samples.size() / clip.channels;
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_MakeGameClips)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

void BM_MakeClip(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        std::optional<engine::AudioClip> clip = engine::synth::MakeClip(name);
        benchmark::DoNotOptimize(clip);
    }
}

// One benchmark per clip, registered when the program starts (the names come from the set).
const bool kEachClipRegistered = [] {
    for (const std::string& name : engine::synth::ClipNames()) {
        benchmark::RegisterBenchmark(("BM_MakeClip/" + name).c_str(), BM_MakeClip, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

// ---- AudioSystem start-up ----------------------------------------------------------------------
// Start-up of the audio system as the game does it: the device opened, every game clip
// synthesised and uploaded. Timed on the wall clock, because synthesis runs on several threads.
// Engine creation and teardown are outside the timing. The loopback device stands in for the
// sound card (no hardware here; uploading costs the same). Budget: 150 ms in Release.
// Argument: synthesis threads (0 = as the game starts: one per core, up to 4; 8; 1 = serial).

#include <memory>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"

namespace {

void BM_AudioSystemStartUp(benchmark::State& state) {
    engine::AudioOptions options;
    options.device = engine::AudioDeviceKind::Loopback;
    options.synthesis = engine::ClipSynthesis::AtStart;
    options.synthThreads = static_cast<int>(state.range(0));
    engine::AudioSystem::SetStartOptions(options);
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineOptions o;
        o.clock = std::make_unique<engine::ManualClock>(1.0 / 60.0);
        auto game = std::make_unique<engine::Engine>(std::move(o));
        state.ResumeTiming();

        engine::AudioSystem& audio = game->Service<engine::AudioSystem>();
        benchmark::DoNotOptimize(audio.Clip("music_level"));

        state.PauseTiming();
        if (audio.Device() != engine::AudioDeviceKind::Loopback) {
            state.SkipWithError("the loopback device did not open");
        }
        game.reset();
        state.ResumeTiming();
    }
    engine::AudioSystem::SetStartOptions({});
}
BENCHMARK(BM_AudioSystemStartUp)
    ->Arg(0)
    ->Arg(8)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// ---- end of AudioSystem start-up ---------------------------------------------------------------

BENCHMARK_MAIN();
