#pragma once
// Windowed play: the start-up scene (or --scene), on the steady clock, with sound. A script
// replays its input on screen and watched values print as JSON lines, as in headless runs.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct WindowedOptions {
    /// When a screenshot is taken without --at, s of real time.
    static constexpr double kDefaultScreenshotAt = 2;

    std::string contentRoot;
    std::optional<std::string> scene;
    std::string settings;  ///< empty: the player's own store
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    /// Write the frame at this real time to a PNG and quit (runs on a fixed 1/60 s clock so
    /// the picture is the same every time).
    std::optional<std::string> screenshot;
    double screenshotAt = 0;
    uint64_t seed = 0;
    bool seedGiven = false;
    /// The bot plays the level on screen (a demo); its lines go nowhere.
    bool autoplay = false;
    /// Timed input (app/Script.h) from a file, or "-" for standard input; not with autoplay.
    std::optional<std::string> script;
    /// Watched values (app/Watch.h), printed to standard output at the end of the run (the
    /// window closed, the screenshot written, the script's quit) or every `every` s.
    std::vector<std::string> watch;
    std::optional<double> every;
    /// Write the run's replay to this file at its end.
    std::optional<std::string> record;
    /// Play this replay on screen, at the pace it was recorded.
    std::optional<std::string> replay;
    /// Show the replay from this real time of the recording on (the frames before run as fast
    /// as they go, drawn and heard by nobody), and end it at `replayUntil`, s.
    std::optional<double> replayFrom, replayUntil;
};

/// Runs until the window closes; returns the exit status.
int RunWindowed(const WindowedOptions& options);

}  // namespace app
