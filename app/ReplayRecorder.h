#pragma once
// ReplayRecorder: records what drives a run while it plays (app/ReplayFile.h), compactly and
// without allocating in steady frames: each frame's items go to a scratch buffer and then, with
// the count of quiet frames before it, to the records, both reserved up front.
//
// A run wires it in four places: the engine's clock (WrapClock, for each real-time step), the
// input system (Attach, for each frame's events), the frame loop (BeforeFrame and AfterFrame,
// for the time scale and the screen size) and the direct writes of scripts and the bot (Look,
// Scene, through Active()).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/InputRecorder.h"

namespace engine {
class Engine;
}

namespace app {

class ReplayRecorder : public engine::InputRecorder {
public:
    /// Records reserved up front: enough for hours of a fixed clock and about half an hour of
    /// a steady one before the buffer first grows.
    static constexpr size_t kReservedBytes = 1 << 18;

    /// `start` holds everything but the stored values, which Attach takes from the engine.
    explicit ReplayRecorder(ReplayStart start);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// The clock to give the engine: `inner`, each of its steps recorded.
    std::unique_ptr<engine::ClockSource> WrapClock(std::unique_ptr<engine::ClockSource> inner);
    /// Before the first scene (`scene`) starts: takes the stored values the run starts with,
    /// listens to the input system and becomes Active(). The engine goes before the recorder.
    void Attach(engine::Engine& engine, const std::string& scene);
    /// Stops taking anything in: the engine it listens to is going away, and whatever runs
    /// meanwhile (a replay of the run itself) is no part of the run.
    void Pause();
    /// Goes on recording from the frames recorded so far, listening to `engine` (one that has
    /// run those frames again and takes the run over).
    void Resume(engine::Engine& engine);

    /// Before each frame (after the script's and the bot's commands): the time scale and the
    /// screen size the frame starts with.
    void BeforeFrame(engine::Engine& engine);
    /// After each frame: closes its record.
    void AfterFrame();

    /// A direct write of the view's angles (degrees, as applied).
    void Look(float yaw, float pitch);
    /// A script's scene load.
    void Scene(const std::string& name);

    void OnFrameInput(uint64_t frame, const std::vector<engine::queued::Event>& events) override;

    /// The replay of the run so far (the frames closed by AfterFrame).
    std::vector<uint8_t> Bytes() const;
    uint64_t Frames() const { return frames_; }
    /// Bytes of frame records so far.
    size_t RecordBytes() const { return records_.size(); }
    const ReplayStart& Start() const { return start_; }

    /// The recorder of the running run, or null.
    static ReplayRecorder* Active();

private:
    class Clock;
    void Step(double dt);

    ReplayStart start_;
    std::vector<uint8_t> records_;
    std::vector<uint8_t> frame_;
    StepState steps_;
    uint64_t frames_ = 0;
    uint64_t quiet_ = 0;
    float lastScale_ = 1;
    int width_ = 0, height_ = 0;
};

}  // namespace app
