/*
 * Turns a live run into replay bytes as it goes. The wrapped clock, BeforeFrame, the input events
 * and the direct writes append items to frame_ in the order they come; AfterFrame then closes the
 * frame, either moving those bytes to records_ or counting it as quiet. Bytes joins the start with
 * the closed frames. Attach takes the stored values as they stand, so it has to come before the
 * run changes them.
 */
#include "app/ReplayRecorder.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"

namespace app {

namespace {

ReplayRecorder* gActive = nullptr;

}  // namespace

/// The engine's clock, passing each step on to the recorder.
class ReplayRecorder::Clock : public engine::ClockSource {
public:
    Clock(std::unique_ptr<engine::ClockSource> inner, ReplayRecorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}
    double NextDelta() override {
        const double dt = inner_->NextDelta();
        recorder_.Step(dt);
        return dt;
    }
    double RealTimeAt(uint64_t frames, double accumulated) const override {
        return inner_->RealTimeAt(frames, accumulated);
    }
    void Skip() override { inner_->Skip(); }

private:
    std::unique_ptr<engine::ClockSource> inner_;
    ReplayRecorder& recorder_;
};

// Taking width_ and height_ from the start means a ScreenSize item is written only once the size
// differs from it.
ReplayRecorder::ReplayRecorder(ReplayStart start)
    : start_(std::move(start)), width_(start_.width), height_(start_.height) {
    records_.reserve(kReservedBytes);
    frame_.reserve(4096);
}

ReplayRecorder::~ReplayRecorder() {
    // Another recorder may have become the active one since; it is left in place.
    if (gActive == this) gActive = nullptr;
}

std::unique_ptr<engine::ClockSource> ReplayRecorder::WrapClock(
    std::unique_ptr<engine::ClockSource> inner) {
    return std::make_unique<Clock>(std::move(inner), *this);
}

void ReplayRecorder::Attach(engine::Engine& engine, const std::string& scene) {
    start_.scene = scene;
    // Emptied first, so attaching again does not list a key twice.
    start_.settings.clear();
    for (const std::string& key : engine.Settings().Keys()) {
        if (auto entry = engine.Settings().Find(key)) start_.settings.push_back({key, *entry});
    }
    engine.Service<engine::InputSystem>().SetRecorder(this);
    gActive = this;
}

void ReplayRecorder::Pause() {
    if (gActive == this) gActive = nullptr;
}

// Unlike Attach, this leaves the start's scene and settings as they were taken.
void ReplayRecorder::Resume(engine::Engine& engine) {
    engine.Service<engine::InputSystem>().SetRecorder(this);
    gActive = this;
}

ReplayRecorder* ReplayRecorder::Active() {
    return gActive;
}

void ReplayRecorder::Step(double dt) {
    // An exact comparison: a step equal to the fixed one adds no bytes, which lets the frame stay
    // quiet.
    if (start_.fixedDt && dt == *start_.fixedDt) return;
    EncodeItem(replay::Step{dt}, steps_, frame_);
}

void ReplayRecorder::BeforeFrame(engine::Engine& engine) {
    const float scale = engine.Clock().scale;
    if (scale != lastScale_) {
        EncodeItem(replay::Scale{scale}, steps_, frame_);
        lastScale_ = scale;
    }
    const engine::Vec2 size = engine.Service<engine::InputSystem>().ScreenSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w != width_ || h != height_) {
        EncodeItem(replay::ScreenSize{w, h}, steps_, frame_);
        width_ = w;
        height_ = h;
    }
}

void ReplayRecorder::OnFrameInput(uint64_t, const std::vector<engine::queued::Event>& events) {
    for (const engine::queued::Event& event : events) EncodeInputEvent(event, frame_);
}

void ReplayRecorder::Look(float yaw, float pitch) {
    EncodeItem(replay::Look{yaw, pitch}, steps_, frame_);
}

void ReplayRecorder::Scene(const std::string& name) {
    EncodeItem(replay::Scene{name}, steps_, frame_);
}

void ReplayRecorder::AfterFrame() {
    ++frames_;
    if (frame_.empty()) {
        ++quiet_;
        return;
    }
    // With input in frames 0 and 4 only, the two records carry quiet counts 0 and 3. Quiet frames
    // after the last record show only in frames_.
    EncodeVarint(quiet_, records_);
    records_.insert(records_.end(), frame_.begin(), frame_.end());
    records_.push_back(kEndOfFrame);
    frame_.clear();
    quiet_ = 0;
}

std::vector<uint8_t> ReplayRecorder::Bytes() const {
    return EncodeReplay(start_, frames_, records_);
}

}  // namespace app
