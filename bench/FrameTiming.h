#pragma once
// What the frame benchmarks share: a hidden GL window to draw into, and the timed-frame loop
// that finishes each frame on the GPU and reports the median and 99th percentile.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/engine/render/Window.h"

namespace bench {

/// A hidden window without vsync or frame pacing (SDL's offscreen driver where there is no
/// display), or the reason there is none.
engine::Window::OpenResult OpenFrameWindow();

/// Runs `frame` once per benchmark iteration and times it up to the end of the GPU's work
/// (glFinish: swapping does not flush on every driver). Each frame's time is the iteration's
/// manual time; the median and 99th percentile go into the counters "median_ms" and "p99_ms".
void TimeGlFrames(benchmark::State& state, const std::function<void()>& frame);

/// The counters "median_ms" and "p99_ms" of frame times in milliseconds.
void ReportFrameTimes(benchmark::State& state, std::vector<double> ms);

}  // namespace bench
