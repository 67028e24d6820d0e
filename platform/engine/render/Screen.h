#pragma once
// Screen: the platform facts about the screen the game reads: its size in pixels and the
// target frame rate.

#include "platform/engine/core/Math.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;  ///< pixels, when nothing says otherwise
    static constexpr int kDefaultHeight = 720;  ///< pixels

    /// The running engine's screen in pixels: the window's drawable size, the headless size
    /// set on its RenderSystem, or the defaults when it has none.
    static int Width();
    static int Height();
    static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }

    /// Frames per second the window paces to when vsync is off; 0 or less: as fast as it can
    /// (the window's own option applies until the game sets one).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// Whether the game has set a target frame rate since start (or ResetTargetFrameRate).
    static bool HasTargetFrameRate();
    static void ResetTargetFrameRate();
};

}  // namespace engine
