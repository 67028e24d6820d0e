/*
 * Times GL frames in an unpaced hidden window, the timing loop handing its samples to the
 * reporting function that reduces them to two counters.
 */
#include "bench/FrameTiming.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench {

engine::Window::OpenResult OpenFrameWindow() {
    engine::WindowOptions options;
    options.hidden = true;
    options.allowOffscreen = true;
    options.vsync = engine::VsyncMode::Off;
    options.targetFrameRate = 0;
    return engine::Window::Open(options);
}

void TimeGlFrames(benchmark::State& state, const std::function<void()>& frame) {
    // Drains GL work queued earlier, which the first sample would otherwise include.
    glFinish();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    ReportFrameTimes(state, std::move(ms));
}

void ReportFrameTimes(benchmark::State& state, std::vector<double> ms) {
    // Without samples both counters stay unset; indexing below needs at least one.
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    // An even count takes the upper middle: of 4 samples, index 2.
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Nearest rank, zero-based: 150 samples give ceil(148.5) - 1 = 148.
    const size_t p99 = static_cast<size_t>(std::ceil(static_cast<double>(ms.size()) * 0.99)) - 1;
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, p99)];
}

}  // namespace bench
