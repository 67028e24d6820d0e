/*
 * Measures real frame durations with the steady clock and gives static access to the running
 * engine's clock state. Getters read that state as it stands; a new time scale is written straight
 * into it, while a new physics step goes through the engine.
 */
#include "platform/engine/core/Time.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"

namespace engine {

double SteadyClock::NextDelta() {
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        // With no earlier frame to measure from, at the start or after Skip(), one 60 Hz frame is
        // reported.
        return 1.0 / 60.0;
    }
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

void SteadyClock::Skip() {
    started_ = false;
}

namespace {
TimeState& State() {
    return Engine::Current().Clock();
}
}  // namespace

double Time::Game() {
    return State().game;
}
double Time::Real() {
    return State().real;
}
float Time::Delta() {
    return State().delta;
}
float Time::SmoothDelta() {
    return State().smoothDelta;
}
float Time::RealDelta() {
    return State().realDelta;
}
float Time::Scale() {
    return State().scale;
}
void Time::SetScale(float scale) {
    // NaN fails the comparison too, so it becomes 0.
    State().scale = scale > 0 ? scale : 0;
}
float Time::PhysicsStep() {
    return State().physicsStep;
}
uint64_t Time::Frame() {
    return State().frame;
}

void Time::SetPhysicsStep(float seconds) {
    // Written as a negation so that NaN is refused as well.
    if (!(seconds > 0)) {
        ErrorLog::Write(fmt::format("Time: refused physics step length {} (must be > 0)", seconds));
        return;
    }
    Engine::Current().ChangePhysicsStep(seconds);
}

}  // namespace engine
