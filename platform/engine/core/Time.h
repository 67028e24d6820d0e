#pragma once
// The two clocks and the global time scale.
//
// Game time is scaled by the time scale (slow in bullet time, stopped at 0); real time is not.
// Both advance at step 1 of a frame; nothing reads the wall clock in game logic. Read them
// through the static accessors, which see the running engine's clocks.

#include <chrono>
#include <cstdint>

namespace engine {

/// Where a frame's real-time delta comes from.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    /// Real seconds since the previous call (the first call returns the first frame's delta).
    virtual double NextDelta() = 0;
    /// Real time after `frames` frames, for clocks that can say it exactly.
    virtual double RealTimeAt(uint64_t /*frames*/, double accumulated) const { return accumulated; }
    /// Forget the time since the last frame (the window was away, an advert was up).
    virtual void Skip() {}
};

/// The steady clock, for windowed play.
class SteadyClock : public ClockSource {
public:
    double NextDelta() override;
    void Skip() override;

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

/// A fixed delta per frame, for tests and headless runs. Real time is computed from the integer
/// frame count (frames × dt), so it never drifts.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(double dt = 1.0 / 60.0) : dt_(dt) {}
    double NextDelta() override { return dt_; }
    double RealTimeAt(uint64_t frames, double) const override {
        return static_cast<double>(frames) * dt_;
    }
    double Dt() const { return dt_; }

private:
    double dt_;
};

/// The engine's clock state, advanced once per frame.
struct TimeState {
    double game = 0;            ///< game time, s
    double real = 0;            ///< real time, s
    float delta = 0;            ///< frame time: min(real delta, 1/3 s) × scale, s
    float smoothDelta = 0;      ///< frame time smoothed over recent frames, s
    float realDelta = 0;        ///< real duration of the last frame, s
    float scale = 1;            ///< global time scale, >= 0
    float physicsStep = 0.02f;  ///< fixed physics step length, s of game time
    uint64_t frame = 0;         ///< frames run so far (the current frame's number during a frame)

    static constexpr float kMaxDelta = 1.0f / 3.0f;
};

/// The clocks of the running engine.
class Time {
public:
    static double Game();
    static double Real();
    static float Delta();
    static float SmoothDelta();
    static float RealDelta();
    static float Scale();
    /// Sets the global time scale (negative values become 0).
    static void SetScale(float scale);
    static float PhysicsStep();
    /// Sets the fixed physics step length; non-positive lengths are refused.
    static void SetPhysicsStep(float seconds);
    static uint64_t Frame();

    /// Tolerance of a timed wait: a wait of W started at T ends on the first frame whose time
    /// is at or past T + W − kWaitEpsilon.
    static constexpr double kWaitEpsilon = 1e-9;
};

}  // namespace engine
