#pragma once
// Timed sequences: C++20 coroutines that wait for the next frame, for seconds of game or real
// time, or for another sequence, and resume at step 7 of a frame.
//
//     Sequence Fade(float seconds) {            // a member function: parameters by value
//         co_await WaitReal{seconds};
//         co_await Blink(3);                     // runs Blink, resumes when it finishes
//     }
//     StartSequence(Fade(2));                    // runs the body up to its first wait
//
// Rules that keep g++ 12 correct: no lambda coroutines with captures; take parameters by value;
// never build a temporary with a destructor inside a co_await expression (name it first).
// Frames come from a pool, so starting and resuming sequences does not touch the heap in
// steady state. Sequences run on the main thread only.

#include <cmath>
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

/// Float seconds of a wait, rounded to the microsecond. A float such as 0.2f is 0.2000000030 s,
/// which would end a wait that should end exactly on a frame one frame late; rounded, the wait
/// ends on the frame it names.
inline double RoundedWaitSeconds(float seconds) {
    return std::round(static_cast<double>(seconds) * 1e6) / 1e6;
}

/// Resume at the next frame.
struct NextFrame {};
/// Resume once `seconds` of game time have passed (never in the frame that started the wait).
/// Double and whole seconds are taken as they are, float seconds to the microsecond.
struct WaitGame {
    constexpr WaitGame(double s) : seconds(s) {}
    WaitGame(float s) : seconds(RoundedWaitSeconds(s)) {}
    template <std::integral I>
    constexpr WaitGame(I s) : seconds(static_cast<double>(s)) {}
    double seconds;
};
/// Resume once `seconds` of real time have passed (never in the frame that started the wait).
/// Double and whole seconds are taken as they are, float seconds to the microsecond.
struct WaitReal {
    constexpr WaitReal(double s) : seconds(s) {}
    WaitReal(float s) : seconds(RoundedWaitSeconds(s)) {}
    template <std::integral I>
    constexpr WaitReal(I s) : seconds(static_cast<double>(s)) {}
    double seconds;
};

class Sequence {
public:
    enum class WaitKind : uint8_t { None, NextFrame, Game, Real, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;                            ///< wait end, s on the clock of `kind`
        uint64_t sinceFrame = 0;                     ///< frame in which the wait began
        std::coroutine_handle<promise_type> parent;  ///< awaiting sequence, if a child
        promise_type* root = this;
        std::coroutine_handle<promise_type> leaf;  ///< on the root: the innermost running frame
        std::exception_ptr exception;
        bool done = false;

        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct WaitAwaiter {
            promise_type* self;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitGame w);
        WaitAwaiter await_transform(WaitReal w);

        struct ChildAwaiter {
            promise_type* self;
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return !child || child.promise().done; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume();
            ~ChildAwaiter();
        };
        ChildAwaiter await_transform(Sequence&& child);

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().done; }

    /// Whether the innermost waiting frame's condition holds at (frame, game, real).
    bool Ready(uint64_t frame, double game, double real) const;
    /// Resumes the innermost frame and keeps resuming while control moves to a frame that is
    /// ready at once (a child just started, a parent whose child just finished).
    void Resume(uint64_t frame, double game, double real);
    /// The exception the root ended with, if any.
    std::exception_ptr Exception() const { return handle_ ? handle_.promise().exception : nullptr; }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    /// Frames served from the pool, and frames that fell back to the global heap (tests).
    struct PoolStats {
        uint64_t pooled = 0;
        uint64_t heap = 0;
        uint64_t live = 0;
    };
    static PoolStats Stats();

private:
    Handle handle_;
};

/// Clock values the awaitables read when a wait begins (set by the engine each frame).
struct SequenceClock {
    uint64_t frame = 0;
    double game = 0;
    double real = 0;
};
SequenceClock& CurrentSequenceClock();

}  // namespace engine
