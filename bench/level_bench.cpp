// A level of the game drawn as the player sees it: the real content scene with every component
// class of the executable, at 1280 × 720 by the GL backend (under xvfb-run, or SDL's offscreen
// driver without a display), from the player's view while the level stands (no input), and the
// same frames with the null backend (the CPU share: the game's steps and the frame gathering).
// The menu is measured the same way, past its launch overlay: its level list over the painted
// landscape.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Types.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/Window.h"

namespace {

using namespace engine;

const char* const kLevels[] = {"L1", "L1-8", "Menu"};
// Past a level's fade-in and the menu's launch overlay (2.5 s), with every upload and shader
// variant done.
constexpr int kWarmUpFrames = 200;

std::unique_ptr<Engine> LevelEngine(const char* scene) {
    app::RegisterAllTypes();
    EngineOptions options;
    options.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/content";
    options.clock = std::make_unique<ManualClock>(1.0 / 60.0);
    auto engine = std::make_unique<Engine>(std::move(options));
    app::ConfigureHeadlessPlatform(*engine, 1280, 720);
    engine->StartScene(scene);
    return engine;
}

void ReportFrameTimes(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] =
        ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1)];
}

void BM_LevelFrameGl(benchmark::State& state) {
    const char* scene = kLevels[state.range(0)];
    WindowOptions windowOptions;
    windowOptions.hidden = true;
    windowOptions.allowOffscreen = true;
    windowOptions.vsync = VsyncMode::Off;
    windowOptions.targetFrameRate = 0;
    Window::OpenResult opened = Window::Open(windowOptions);
    if (!opened) {
        state.SkipWithError(("no GL window: " + opened.error).c_str());
        return;
    }
    {
        auto engine = LevelEngine(scene);
        RenderSystem& render = RenderSystem::Get();
        std::string error;
        if (!render.AttachWindow(*opened.window, &error)) {
            state.SkipWithError(("GL backend: " + error).c_str());
            return;
        }
        engine->RunFrames(kWarmUpFrames);
        glFinish();
        std::vector<double> ms;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine->Frame();
            // Swap does not flush on every driver: finish, or the frame is not really drawn.
            glFinish();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            ms.push_back(seconds * 1000.0);
        }
        const RenderFrame& frame = render.LastFrame();
        state.counters["drawn"] =
            static_cast<double>(frame.opaque.size() + frame.transparent.size());
        state.counters["casters"] = static_cast<double>(frame.shadowCasters.size());
        state.SetLabel(std::string(scene) + ", " + opened.window->RendererName() + ", " +
                       std::to_string(render.ScreenWidth()) + "x" +
                       std::to_string(render.ScreenHeight()));
        ReportFrameTimes(state, std::move(ms));
        render.DetachWindow();
    }
}
BENCHMARK(BM_LevelFrameGl)
    ->DenseRange(0, 2)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LevelFrameGather(benchmark::State& state) {
    const char* scene = kLevels[state.range(0)];
    auto engine = LevelEngine(scene);
    engine->RunFrames(kWarmUpFrames);
    for (auto _ : state) engine->Frame();
    state.SetLabel(scene);
}
BENCHMARK(BM_LevelFrameGather)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
