#pragma once
// ReplayPlayer: runs a replay's frames again. It gives the engine the recorded real-time steps
// (MakeClock), starts the run as the recording did (Prepare: the stored values in a throwaway
// store) and, before each frame, queues the frame's input events and makes its direct writes.
// A run that goes another way than the recorded one (its time scale differs from the recorded
// one, a write finds no view to turn) is stopped with the frame it parted at.

#include <memory>
#include <optional>
#include <string>

#include "app/ReplayFile.h"
#include "platform/engine/core/Time.h"

namespace engine {
class Engine;
}

namespace app {

class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    const ReplayStart& Start() const { return replay_.start; }
    uint64_t Frames() const { return replay_.frameCount; }
    /// Frames played so far.
    uint64_t Played() const { return next_; }
    bool Done() const { return next_ >= replay_.frameCount; }

    /// The engine's clock: the recorded steps, then the fixed step (1/60 s for a steady clock's
    /// replay) once the recording is over.
    std::unique_ptr<engine::ClockSource> MakeClock();
    /// Before the first scene starts: the stored values the recorded run started with.
    void Prepare(engine::Engine& engine);
    /// Before each frame: its events queued, its writes made. An error when the run has gone
    /// another way than the recording.
    std::optional<std::string> BeforeFrame(engine::Engine& engine);
    /// The real time the next frame will end at (script-like timing of window runs).
    double NextFrameTime(const engine::Engine& engine) const;

private:
    class Clock;
    /// The recorded items of frame `frame` (from the record at `record_` on), or null.
    const ReplayFrame* Recorded(uint64_t frame) const;
    double StepOf(uint64_t frame) const;

    Replay replay_;
    uint64_t next_ = 0;
    size_t record_ = 0;
    float scale_ = 1;
    double nextDt_ = 0;
};

}  // namespace app
