#pragma once
// A run without window or sound device on the manual clock: for tests, level checks and the
// acceptance runs. Deterministic end to end.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct HeadlessOptions {
    /// How long a run lasts without --seconds or --frames (or an autoplay outcome), s.
    static constexpr double kDefaultSeconds = 600;

    std::string contentRoot;
    std::optional<std::string> scene;  ///< none: scene 0
    std::optional<double> seconds;
    std::optional<long long> frames;
    double dt = 1.0 / 60.0;
    std::string settings = ":memory:";
    bool log = false;
    std::vector<std::string> watch;
    std::optional<double> every;
    std::optional<std::string> script;  ///< file, or "-" for standard input
    /// Play the level with the bot (app/Autoplay.h); needs a level scene, not with a script.
    bool autoplay = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    int width = 1280;
    int height = 720;
    /// Write the run's replay to this file at its end (app/ReplayFile.h).
    std::optional<std::string> record;
    /// Play this replay: its frames, start and clock instead of a scene, script or bot.
    std::optional<std::string> replay;
};

/// Exit statuses of a run.
enum ExitStatus { kExitOk = 0, kExitLoadFailed = 1, kExitBadInput = 2 };

/// Runs the whole headless session, printing JSON lines to `out` and errors to `err`.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

/// Real time after `frame` frames of `dt`, as the headless clock computes it.
double HeadlessTime(long long frame, double dt);

}  // namespace app
