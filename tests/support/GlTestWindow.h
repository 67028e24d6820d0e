#pragma once
// One hidden window with a GL context per graphics API, shared by every GL test of a process:
// opening one costs a driver start, and the driver's one-time allocations stay out of the
// leak check.

#include <string>

#include "platform/engine/render/Window.h"

namespace gltest {

/// A hidden 320 × 180 window with a context of `api`, opened on first use and kept, and made
/// current; null when no context of that kind can be made here (WindowFailure says why).
engine::Window* SharedWindow(engine::GraphicsApi api);
const std::string& WindowFailure(engine::GraphicsApi api);

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 180;

}  // namespace gltest
