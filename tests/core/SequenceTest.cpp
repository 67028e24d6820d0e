// Timed sequences on game and real time, ending rules, nesting, pooled frames; delayed calls.
#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

/// Runs sequences and records when each step of them happened.
class Sequencer : public Component {
    ENGINE_COMPONENT(Sequencer, Component)
public:
    // CallLater finds its target by this registered name; a name that is not registered logs an
    // error instead.
    static void Reflect(TypeBuilder<Sequencer>& t) { t.Method("Mark", &Sequencer::Mark); }

    // What happened, in order. Most entries end in the frame number at which the step ran, so
    // tests can compare exact frames.
    std::vector<std::string> marks;
    void Mark() { marks.push_back("mark@" + std::to_string(Time::Frame())); }

    // The mark is made on resuming, so its number is the frame in which the wait ended. The
    // parameter is a double, which WaitGame takes unrounded.
    Sequence WaitGameThenMark(double seconds) {
        co_await WaitGame{seconds};
        marks.push_back("game@" + std::to_string(Time::Frame()));
    }
    Sequence WaitRealThenMark(double seconds) {
        co_await WaitReal{seconds};
        marks.push_back("real@" + std::to_string(Time::Frame()));
    }
    // The float parameter matters: it reaches WaitGame as a float and is rounded there. Widening
    // it to double first would keep the float's error and end the wait later.
    Sequence WaitFloatGameThenMark(float seconds) {
        co_await WaitGame{seconds};
        marks.push_back("float game@" + std::to_string(Time::Frame()));
    }
    Sequence WaitFloatRealThenMark(float seconds) {
        co_await WaitReal{seconds};
        marks.push_back("float real@" + std::to_string(Time::Frame()));
    }
    // Marks before it waits, so the first tick falls inside StartSequence and one more follows per
    // frame. It has no end of its own and must be stopped from outside.
    Sequence Forever() {
        for (;;) {
            marks.push_back("tick");
            co_await NextFrame{};
        }
    }
    Sequence Child(int n) {
        marks.push_back("child start " + std::to_string(n));
        co_await WaitReal{0.1};
        marks.push_back("child end " + std::to_string(n));
    }
    // Awaiting the child runs it at once up to its first wait, and the parent goes on in the same
    // frame in which the child ends.
    Sequence Parent() {
        marks.push_back("parent start");
        co_await Child(1);
        marks.push_back("parent after child@" + std::to_string(Time::Frame()));
    }
    // Waits a frame first, so the exception is raised while the engine runs a frame and not inside
    // the StartSequence call.
    Sequence Throws() {
        co_await NextFrame{};
        throw std::runtime_error("sequence fault");
    }
    // The child's exception comes out of the co_await expression, so an ordinary try block around
    // it catches it.
    Sequence CatchesChild() {
        try {
            co_await Throws();
        } catch (const std::exception& e) {
            marks.push_back(std::string("caught ") + e.what());
        }
    }
    // The co_return is what makes this body a coroutine, as it awaits nothing.
    Sequence Immediate() {
        marks.push_back("ran at once");
        co_return;
    }
};

struct SequenceFixture : ::testing::Test {
    void SetUp() override {
        TypeOf<Sequencer>();
        engine = MakeEngine(0.1);
        engine->StartScene("Start");
        obj = &engine->CreateObject("S");
        seq = &obj->AddComponent<Sequencer>();
    }
    std::unique_ptr<Engine> engine;
    SceneObject* obj = nullptr;
    Sequencer* seq = nullptr;
};

}  // namespace

TEST_F(SequenceFixture, StartingRunsTheBodyAtOnce) {
    seq->StartSequence(seq->Immediate());
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"ran at once"}));
    // A body that finishes at once leaves nothing for the engine to run, even before the first
    // frame.
    EXPECT_EQ(engine->SequenceCount(), 0u);
}

// At scale 0.2 a 0.1 s frame adds 0.02 s of game time, so 0.5 s takes 25 frames instead of 5. The
// real-time wait takes 5 in both cases.
TEST_F(SequenceFixture, GameTimeWaitsStretchWithTheTimeScaleAndRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        int gameFrame;  // frame at which a 0.5 s game-time wait ends (dt 0.1)
    };
    for (Case c : {Case{1.0f, 5}, Case{0.2f, 25}}) {
        SCOPED_TRACE(c.scale);
        seq->marks.clear();
        // Both cases run on one engine whose frame count keeps growing, so expected frames are
        // counted from here.
        const int start = static_cast<int>(Time::Frame());
        Time::SetScale(c.scale);
        seq->StartSequence(seq->WaitGameThenMark(0.5));
        seq->StartSequence(seq->WaitRealThenMark(0.5));
        engine->RunFrames(30);
        // At scale 1 both waits end in the same frame; sorting keeps the test independent of which
        // resumes first.
        std::sort(seq->marks.begin(), seq->marks.end());
        EXPECT_EQ(seq->marks,
                  (std::vector<std::string>{"game@" + std::to_string(start + c.gameFrame),
                                            "real@" + std::to_string(start + 5)}));
    }
}

TEST_F(SequenceFixture, FloatWaitsEndOnTheFrameTheyNameAndDoubleWaitsAsTheyStand) {
    // At dt 0.1, 0.3 s is three frames. 0.3f is 0.3000000119 s: taken as it stands (the double
    // waits), it ends a frame late, on game time and on real time alike.
    const int start = static_cast<int>(Time::Frame());
    seq->StartSequence(seq->WaitFloatGameThenMark(0.3f));
    seq->StartSequence(seq->WaitFloatRealThenMark(0.3f));
    // The cast keeps the float's excess over 0.3, so three frames of 0.1 s fall just short and the
    // wait ends on the fourth.
    seq->StartSequence(seq->WaitGameThenMark(static_cast<double>(0.3f)));
    seq->StartSequence(seq->WaitRealThenMark(static_cast<double>(0.3f)));
    engine->RunFrames(6);
    std::sort(seq->marks.begin(), seq->marks.end());
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"float game@" + std::to_string(start + 3),
                                                    "float real@" + std::to_string(start + 3),
                                                    "game@" + std::to_string(start + 4),
                                                    "real@" + std::to_string(start + 4)}));
}

TEST(WaitSeconds, FloatsRoundToTheMicrosecondWholeAndDoubleSecondsStayExact) {
    struct Case {
        float given;
        double seconds;
    };
    // Worked cases: 2.6e-6 s is 2.6 microseconds and rounds to 3, 1e-7 s is 0.1 and rounds to 0,
    // and 0.2f, slightly above 0.2, becomes the double nearest to 0.2. The comparisons are exact.
    for (const Case c : {Case{0.2f, 0.2}, Case{1.2f, 1.2}, Case{0.15f, 0.15}, Case{0.0f, 0.0},
                         Case{1e-7f, 0.0}, Case{2.6e-6f, 3e-6}, Case{600.0f, 600.0}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(WaitGame{c.given}.seconds, c.seconds);
        EXPECT_EQ(WaitReal{c.given}.seconds, c.seconds);
    }
    // In doubles this sum is slightly more than 0.3, and that excess must survive. Integers,
    // below, are accepted as whole seconds.
    EXPECT_EQ(WaitGame{0.1 + 0.2}.seconds, 0.1 + 0.2);
    EXPECT_EQ(WaitReal{static_cast<double>(0.2f)}.seconds, static_cast<double>(0.2f));
    EXPECT_EQ(WaitGame{2}.seconds, 2.0);
    EXPECT_EQ(WaitReal{uint64_t{3}}.seconds, 3.0);
}

TEST_F(SequenceFixture, AtTimeScaleZeroGameWaitsAndDelayedCallsStandStill) {
    Time::SetScale(0);
    seq->StartSequence(seq->WaitGameThenMark(0.1));
    seq->StartSequence(seq->WaitRealThenMark(0.2));
    seq->CallLater("Mark", 0.1);
    engine->RunFrames(50);
    // Only the real-time wait has ended, on frame 2; the other two need 0.1 s of game time, which
    // does not advance.
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"real@2"}));
    EXPECT_TRUE(seq->IsCallPending("Mark"));
    Time::SetScale(1);
    engine->RunFrames(2);
    // With the scale back at 1, the game wait and the delayed call complete as well: they were
    // held, not dropped.
    EXPECT_EQ(seq->marks.size(), 3u);
    EXPECT_FALSE(seq->IsCallPending());
}

TEST_F(SequenceFixture, DeactivationDisablingRemovalAndStopAllEndSequences) {
    struct Case {
        const char* name;
        void (*end)(Engine&, SceneObject&, Sequencer&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in the row.
    const Case cases[] = {
        {"deactivate", [](Engine&, SceneObject& o, Sequencer&) { o.SetActive(false); }},
        {"disable", [](Engine&, SceneObject&, Sequencer& s) { s.SetEnabled(false); }},
        {"stop all", [](Engine&, SceneObject&, Sequencer& s) { s.StopAllSequences(); }},
        {"destroy", [](Engine& e, SceneObject& o, Sequencer&) { e.Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = engine->CreateObject("S2");
        auto& s = o.AddComponent<Sequencer>();
        s.StartSequence(s.Forever());
        engine->Frame();
        // One tick from the start and one from the frame.
        EXPECT_EQ(s.marks.size(), 2u);
        c.end(*engine, o, s);
        engine->Frame();
        EXPECT_EQ(engine->SequenceCount(), 0u);
        // After a destroy and a frame, `o` and `s` must not be touched, so the checks that use
        // them are left to the other cases, which destroy their object at the end.
        if (std::string(c.name) != "destroy") {
            EXPECT_EQ(s.marks.size(), 2u);
            // Reactivating does not bring a sequence back.
            o.SetActive(true);
            s.SetEnabled(true);
            engine->Frame();
            EXPECT_EQ(s.marks.size(), 2u);
            engine->Destroy(o);
            engine->Frame();
        }
    }
    EXPECT_EQ(Sequence::Stats().live, 0u);
}

TEST_F(SequenceFixture, AwaitingAChildResumesWhenItFinishes) {
    seq->StartSequence(seq->Parent());
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"parent start", "child start 1"}));
    engine->RunFrames(2);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"parent start", "child start 1", "child end 1",
                                                    "parent after child@1"}));
}

// Of the two faults only the uncaught one is logged, with the object's name and component type;
// the one caught by the parent leaves just a mark.
TEST_F(SequenceFixture, AFaultInASequenceIsLoggedAndAChildsFaultReachesItsParent) {
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    seq->StartSequence(seq->Throws());
    seq->StartSequence(seq->CatchesChild());
    engine->RunFrames(2);
    ErrorLog::SetEchoToStderr(true);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(capture.Errors()[0], "S: Sequencer.sequence: sequence fault");
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"caught sequence fault"}));
    EXPECT_EQ(engine->SequenceCount(), 0u);
}

TEST_F(SequenceFixture, DeepSynchronousNestingDoesNotGrowTheStack) {
    // 100k children that finish at once: a recursion-based resume would overflow at -O0.
    struct Deep {
        static Sequence Leaf() { co_return; }
        static Sequence Chain(int n, int* done) {
            // Each leaf finishes without suspending the chain for a frame, so all rounds run
            // within the single StartSequence call. That is also why a pointer to the local `done`
            // is enough.
            for (int i = 0; i < n; ++i) co_await Leaf();
            ++*done;
        }
    };
    int done = 0;
    seq->StartSequence(Deep::Chain(100000, &done));
    EXPECT_EQ(done, 1);
}

// The calls are queued out of due order. After one frame t is 0.1, past only the 0.05 s call,
// though it was queued second.
TEST_F(SequenceFixture, DelayedCallsRunInDueOrderAndCanBeCancelled) {
    seq->CallLater("Mark", 0.25);
    seq->CallLater("Mark", 0.05);
    seq->CallLater("Mark", 0.3);
    engine->Frame();  // t = 0.1
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"mark@1"}));
    seq->CancelCalls("Mark");
    // Runs on to t = 0.6, past 0.25 and 0.3, to show that cancelling by name removed both calls.
    engine->RunFrames(5);
    EXPECT_EQ(seq->marks.size(), 1u);
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    // The unknown name is reported by the call itself, without waiting for the delay.
    seq->CallLater("NotCallable", 0.1);
    ErrorLog::SetEchoToStderr(true);
    EXPECT_EQ(capture.Errors().size(), 1u);
}

// Disabling ends a component's sequences, as tested above, but leaves its delayed calls in place.
TEST_F(SequenceFixture, DelayedCallsOfADisabledComponentStillRun) {
    seq->CallLater("Mark", 0.1);
    seq->SetEnabled(false);
    engine->Frame();
    EXPECT_EQ(seq->marks.size(), 1u);
}
