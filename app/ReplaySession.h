#pragma once
// The replays of one run, headless or in a window: the replay it plays (--replay), checked
// before anything starts, and the recording every run makes, written to --record at the end and,
// while the run plays a level, kept as that level's last replay beside the settings
// (replays/LEVEL.replay in the settings file's folder) when the level is left or the run ends.
// A run that plays a replay keeps nothing beside the settings: a replay changes nothing stored.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"

namespace engine {
class ClockSource;
class Engine;
}  // namespace engine

namespace app {

struct ReplaySessionOptions {
    std::string contentRoot;
    std::optional<std::string> replay;
    std::optional<std::string> record;
    /// The settings file; ":memory:" keeps no level replays.
    std::string settings = ":memory:";
    std::optional<std::string> scene;
    std::optional<uint64_t> seed;
    int width = 1280, height = 720;
    /// The run's fixed frame step; none on the steady clock.
    std::optional<double> fixedDt;
};

/// The folder of the levels' last replays for the settings file `settings` (empty for none).
std::string LevelReplayFolder(const std::string& settings);

class ReplaySession {
public:
    /// Reads and checks the replay to play, if any. False (the reason on `err`, the exit status
    /// in `status`: 2 for a file that is no good replay, 1 for one of another version or other
    /// content) when the run must not start.
    bool Open(const ReplaySessionOptions& options, std::ostream& err, int& status);

    /// The replay being played, or null.
    ReplayPlayer* Player() { return player_.get(); }
    /// The run's start as the engine needs it.
    std::optional<std::string> Scene() const;
    std::optional<uint64_t> Seed() const;
    int Width() const;
    int Height() const;
    std::optional<double> FixedDt() const;

    /// The engine's clock: the replay's steps, or `own`; recorded when the run records.
    std::unique_ptr<engine::ClockSource> MakeClock(std::unique_ptr<engine::ClockSource> own);
    /// After the engine is made, before its first scene starts.
    void Attach(engine::Engine& engine);
    /// Before each frame, after the script's and the bot's commands; an error when the replay
    /// parted from its recording.
    std::optional<std::string> BeforeFrame(engine::Engine& engine);
    void AfterFrame(engine::Engine& engine);
    /// The end of the run: writes --record and the current level's replay. False (the reason on
    /// `err`) when --record could not be written.
    bool Finish(engine::Engine& engine, std::ostream& err);

    ReplayRecorder* Recorder() { return recorder_.get(); }

private:
    void KeepLevelReplay(engine::Engine& engine, int scene);

    ReplaySessionOptions options_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::string levelFolder_;
    int scene_ = -1;
};

}  // namespace app
