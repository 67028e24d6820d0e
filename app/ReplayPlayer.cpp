/*
 * Plays a decoded replay back into an engine, one frame at a time. MakeClock hands out a clock
 * that returns nextDt_, which BeforeFrame sets for the coming frame before it applies that frame's
 * items. Two cursors move together: next_ counts frames, while record_ points at the first frame
 * record not yet used and moves on only when that record's index comes up. BeforeFrame therefore
 * has to run once per frame, ahead of the clock's NextDelta for that frame.
 */
#include "app/ReplayPlayer.h"

#include <fmt/format.h>

#include "app/ReplayRecorder.h"
#include "app/RigCommands.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/RenderSystem.h"

namespace app {

namespace {

// Used where a replay has neither a fixed clock nor a recorded step, as after its last frame.
constexpr double kSteadyFallbackDt = 1.0 / 60.0;

}  // namespace

/// The recorded steps, as the recorded clock gave them.
class ReplayPlayer::Clock : public engine::ClockSource {
public:
    explicit Clock(ReplayPlayer& player) : player_(player) {}
    double NextDelta() override { return player_.nextDt_; }
    double RealTimeAt(uint64_t frames, double accumulated) const override {
        // A fixed clock's real time is the frame count times its step, as it was recorded.
        const auto& fixed = player_.replay_.start.fixedDt;
        return fixed ? static_cast<double>(frames) * *fixed : accumulated;
    }

private:
    // Held by reference, so the player has to outlive the clock.
    ReplayPlayer& player_;
};

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {
    nextDt_ = StepOf(0);
}

ReplayPlayer::~ReplayPlayer() = default;

std::unique_ptr<engine::ClockSource> ReplayPlayer::MakeClock() {
    return std::make_unique<Clock>(*this);
}

// Looks only at the record under record_, so it relies on records in ascending index order. With
// records for frames 0 and 5, frames 1 to 4 get null and frame 5 matches, once the first record
// has been passed.
const ReplayFrame* ReplayPlayer::Recorded(uint64_t frame) const {
    if (record_ >= replay_.frames.size() || replay_.frames[record_].index != frame) return nullptr;
    return &replay_.frames[record_];
}

double ReplayPlayer::StepOf(uint64_t frame) const {
    const double fixed = replay_.start.fixedDt.value_or(kSteadyFallbackDt);
    const ReplayFrame* recorded = Recorded(frame);
    if (!recorded) return fixed;
    for (const replay::Item& item : recorded->items) {
        if (const auto* step = std::get_if<replay::Step>(&item)) return step->dt;
    }
    return fixed;
}

// Adds the step of frame next_, so on a steady clock it has to be called before that frame's
// BeforeFrame, which moves next_ on.
double ReplayPlayer::NextFrameTime(const engine::Engine& engine) const {
    const auto& fixed = replay_.start.fixedDt;
    const engine::TimeState& t = const_cast<engine::Engine&>(engine).Clock();
    return fixed ? static_cast<double>(t.frame + 1) * *fixed : t.real + StepOf(next_);
}

// Sets keys but removes none: values already in the store under other keys stay.
void ReplayPlayer::Prepare(engine::Engine& engine) {
    engine::StoredSettings& store = engine.Settings();
    for (const ReplaySetting& setting : replay_.start.settings) {
        const auto& e = setting.entry;
        switch (e.kind) {
            case engine::StoredSettings::Kind::Int:
                store.SetInt(setting.key, e.i);
                break;
            case engine::StoredSettings::Kind::Float:
                store.SetFloat(setting.key, e.f);
                break;
            case engine::StoredSettings::Kind::String:
                store.SetString(setting.key, e.s);
                break;
        }
    }
}

std::optional<std::string> ReplayPlayer::BeforeFrame(engine::Engine& engine) {
    // Has to come before record_ moves on, or the frame's own Step item would not be found.
    nextDt_ = StepOf(next_);
    // Past the end next_ still rises, so Played() can exceed Frames().
    if (Done()) {
        ++next_;
        return std::nullopt;
    }
    const uint64_t number = engine.Clock().frame + 1;
    const auto parted = [number](const std::string& what) {
        return fmt::format(
            "--replay: the run went another way than the recorded one at frame {}: {}; the "
            "replay stops there",
            number, what);
    };
    auto& input = engine.Service<engine::InputSystem>();
    const ReplayFrame* recorded = Recorded(next_);
    if (recorded) ++record_;
    const std::vector<replay::Item> none;
    for (const replay::Item& item : recorded ? recorded->items : none) {
        if (const auto* scale = std::get_if<replay::Scale>(&item)) {
            // Stays in force until the next Scale item, since the recorder writes one only on a
            // change.
            scale_ = scale->scale;
        } else if (const auto* size = std::get_if<replay::ScreenSize>(&item)) {
            input.SetScreenSize(size->width, size->height);
            engine.Service<engine::RenderSystem>().SetScreenSize(size->width, size->height);
        } else if (const auto* look = std::get_if<replay::Look>(&item)) {
            if (std::string error = ApplyLook(engine, look->yaw, look->pitch); !error.empty())
                return parted(error);
        } else if (const auto* scene = std::get_if<replay::Scene>(&item)) {
            if (engine.GetProject().SceneNumber(scene->name) < 0)
                return parted("it loads a scene the scene list lacks");
            engine.LoadScene(scene->name);
            if (ReplayRecorder* recorder = ReplayRecorder::Active()) recorder->Scene(scene->name);
        } else if (const auto* event = std::get_if<engine::queued::Event>(&item)) {
            input.QueueRecorded(*event);
        }
    }
    // Compared after the loop, so that a Scale item of this very frame counts. The match is exact.
    if (engine.Clock().scale != scale_) {
        return parted(
            fmt::format("its time scale is {}, the recording's {}", engine.Clock().scale, scale_));
    }
    ++next_;
    return std::nullopt;
}

}  // namespace app
