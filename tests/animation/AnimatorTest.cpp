// The animation state machine: entry state, triggers with cross-fade, looping and held clips,
// playback speed, the disabled freeze, and load errors of bad controller and clip files.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace {

using namespace engine;

// The expected values below are worked out from this step: 10 frames are 0.5 s, 40 frames are 2 s.
constexpr double kDt = 0.05;  ///< s per frame
// Absolute tolerance for positions and state times, which gather rounding error over many float
// steps.
constexpr float kEps = 1e-4f;

// Gives each test a fresh engine on the fixture content, with a manual clock that moves kDt per
// frame whatever the real time. AnimationLibrary is reached through static calls and so outlives
// the engine; it is cleared on both sides of a test so that a controller registered by one is not
// found by the next.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before a scene is loaded, since the fixture scenes name the animation
        // components.
        RegisterAnimationTypes();
        AnimationLibrary::Clear();
        EngineOptions o;
        o.contentRoot = ARROWTIME_SOURCE_DIR "/tests/animation/fixtures";
        o.clock = std::make_unique<ManualClock>(kDt);
        engine_ = std::make_unique<Engine>(std::move(o));
    }
    void TearDown() override {
        // The engine goes first, and its scene's animators with it, before the library they took
        // their controllers from is emptied.
        engine_.reset();
        AnimationLibrary::Clear();
    }

    /// Loads the fixture scene: "Doll" with the "Test" controller, its "Arm" and "Arm/Hand".
    Animator& Doll() {
        // Starts the scene anew on each call, so a test calls this once and keeps the reference.
        engine_->StartScene("Posed");
        return *engine_->FindObject("Doll")->GetComponent<Animator>();
    }
    // Looked up by path on each call, so the helper needs the scene from Doll() to be running.
    Transform& Arm() { return engine_->FindObject("Doll/Arm")->GetTransform(); }
    Transform& Hand() { return engine_->FindObject("Doll/Arm/Hand")->GetTransform(); }
    void Frames(int n) { engine_->RunFrames(n); }

    std::unique_ptr<Engine> engine_;
};

// Compares each component on its own, so a failure shows which axis is off.
void ExpectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

TEST_F(AnimatorTest, PlaysTheEntryStateAndLoopsIt) {
    Animator& doll = Doll();
    EXPECT_EQ(doll.CurrentState(), "Idle");
    Frames(10);  // 0.5 s into a 2 s clip sliding x from 0 to 4
    ExpectVec(Arm().LocalPosition(), {1, 0, 0});
    Frames(40);  // 2.5 s: wrapped to 0.5 s
    // StateTime is the wrapped position in the clip, not the total time played, which is 2.5 s
    // here.
    EXPECT_NEAR(doll.StateTime(), 0.5f, kEps);
    ExpectVec(Arm().LocalPosition(), {1, 0, 0});
    // The clip animates only the arm; the hand keeps its authored place.
    ExpectVec(Hand().LocalPosition(), {0, 1, 0});
}

// One row of the speed table. The entry clip moves x by 2 units per second, so Normal gives 10 ×
// 0.05 s × 2 = 1, and HalfSpeed and HalfTimeScale each halve that. Backwards ends at 1.5 s in the
// clip, hence 3. A row without a trigger stays in the entry state.
struct SpeedCase {
    const char* name;
    float speed;
    float timeScale;
    std::optional<std::string> trigger;
    float expectedX;  ///< after 10 frames of 0.05 s real time
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages instead of the struct's raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

// Checks that the time scale, the animator's speed and the state's speed multiply:
// StateAndAnimatorSpeed expects 1.5 times the result of StateSpeed, 3 against 2.
TEST_P(AnimatorSpeedTest, AdvancesByGameTimeTimesSpeeds) {
    const SpeedCase& c = GetParam();
    Animator& doll = Doll();
    doll.SetSpeed(c.speed);
    // Set before the first frame, so the triggered state plays for all ten frames and nothing of
    // the entry state is mixed into the result.
    if (c.trigger) doll.SetTrigger(*c.trigger);
    Time::SetScale(c.timeScale);
    Frames(10);
    EXPECT_NEAR(Arm().LocalPosition().x, c.expectedX, kEps);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorSpeedTest,
    ::testing::Values(SpeedCase{"Normal", 1, 1, std::nullopt, 1.0f},
                      SpeedCase{"HalfSpeed", 0.5f, 1, std::nullopt, 0.5f},
                      SpeedCase{"HalfTimeScale", 1, 0.5f, std::nullopt, 0.5f},
                      SpeedCase{"TimeStopped", 1, 0, std::nullopt, 0.0f},
                      // The state's own speed multiplies the animator's (no fade on this trigger).
                      SpeedCase{"StateSpeed", 1, 1, "Fast", 2.0f},
                      SpeedCase{"StateAndAnimatorSpeed", 1.5f, 1, "Fast", 3.0f},
                      // Backwards from the start wraps to the clip's end: 2 - 0.5 s.
                      SpeedCase{"Backwards", -1, 1, std::nullopt, 3.0f}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

// Checks both ends of a fade. After one frame x is 0.9, which is 0.9 × 1 from the held pose; had
// Idle kept sliding under the fade, its x of 1.1 would have given 0.99.
TEST_F(AnimatorTest, TriggerCrossFadesFromThePoseItInterrupts) {
    Animator& doll = Doll();
    Frames(10);
    ExpectVec(Arm().LocalPosition(), {1, 0, 0});

    doll.SetTrigger("Wave");
    EXPECT_EQ(doll.CurrentState(), "Idle");  // used at the next update
    Frames(1);
    EXPECT_EQ(doll.CurrentState(), "Wave");
    EXPECT_TRUE(doll.IsInTransition());
    // 0.05 s into a 0.5 s fade: a tenth of the way from (1, 0, 0) to the clip's (0, 2.1, 0).
    ExpectVec(Arm().LocalPosition(), {0.9f, 0.21f, 0});

    // Ten frames in all since the trigger make 0.5 s, the whole fade, so the pose is now purely
    // the new clip's: its y rises from 2.1 at 0.05 s to 3 at 0.5 s.
    Frames(9);
    EXPECT_FALSE(doll.IsInTransition());
    ExpectVec(Arm().LocalPosition(), {0, 3, 0});
    ExpectVec(Hand().LocalPosition(), {0, 1.5f, 0});
}

// The clip's time stops at its length and does not wrap: a looping state would be back at its
// start after 2 s, but StateTime stays at 1 and the last key's pose remains.
TEST_F(AnimatorTest, AStateThatDoesNotLoopHoldsItsLastPose) {
    Animator& doll = Doll();
    doll.SetTrigger("Wave");
    Frames(40);  // 2 s into a 1 s clip
    EXPECT_NEAR(doll.StateTime(), 1.0f, kEps);
    ExpectVec(Arm().LocalPosition(), {0, 4, 0});
    // A wider tolerance than kEps, which would be about a millionth of 90 degrees and close to the
    // limit of float precision.
    EXPECT_NEAR(Arm().LocalEuler().z, 90, 1e-2);
    ExpectVec(Hand().LocalPosition(), {0, 2, 0});
}

// The final x tells three behaviours apart. Resuming from the frozen 0.5 s gives 1 s and x = 2;
// had time run on while disabled it would be 1.5 s and x = 3, and a restart on enabling would give
// x = 1.
TEST_F(AnimatorTest, DisabledFreezesThePoseAndResumesFromIt) {
    Animator& doll = Doll();
    Frames(10);
    doll.SetEnabled(false);
    Frames(10);
    ExpectVec(Arm().LocalPosition(), {1, 0, 0});
    EXPECT_NEAR(doll.StateTime(), 0.5f, kEps);
    doll.SetEnabled(true);
    Frames(10);
    ExpectVec(Arm().LocalPosition(), {2, 0, 0});
}

TEST_F(AnimatorTest, UnknownTriggerWarnsAndTheCurrentStateDoesNotRestart) {
    Animator& doll = Doll();
    Frames(10);
    // Opened after the scene has loaded and played, so the count below covers only what the two
    // triggers cause.
    LogCapture log;
    doll.SetTrigger("Cancan");
    doll.SetTrigger("Idle");  // already playing: used up without a restart
    Frames(1);
    EXPECT_EQ(doll.CurrentState(), "Idle");
    // Eleven frames of 0.05 s; a restart would have brought the time back near zero.
    EXPECT_NEAR(doll.StateTime(), 0.55f, kEps);
    // Exactly one warning also shows that the trigger for the playing state is accepted silently.
    // The assertion stops the test before the index below could run past an empty list.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("no trigger \"Cancan\""), std::string::npos);
}

// Both calls come before the frame, because a trigger is used at the next update and could not be
// taken back after it.
TEST_F(AnimatorTest, ResetTriggerDropsAPendingTrigger) {
    Animator& doll = Doll();
    doll.SetTrigger("Wave");
    doll.ResetTrigger("Wave");
    Frames(1);
    EXPECT_EQ(doll.CurrentState(), "Idle");
}

// The error must lead from the scene file to the controller field and on to the clip file and the
// key inside it, so that a content author can find the bad value from the message alone.
TEST_F(AnimatorTest, BadClipFileFailsTheSceneLoadNamingFileAndPlace) {
    try {
        engine_->StartScene("BadClip");
        FAIL() << "the scene loaded";
    } catch (const LoadError& e) {
        // Each part is searched for separately, so the wording between the parts may change
        // without breaking the test. Place indexes count from 0: /position/1 is the second key of
        // the first track.
        const std::string what = e.what();
        EXPECT_NE(what.find("BadClip.json"), std::string::npos) << what;
        EXPECT_NE(what.find("/controller"), std::string::npos) << what;
        EXPECT_NE(what.find("TestBad.clip.json: at /tracks/0/position/1/time"), std::string::npos)
            << what;
        EXPECT_NE(what.find("ascending order"), std::string::npos) << what;
    }
}

// Names with a separator, an empty name and a name without a file must all throw. The last line is
// the control: a plain good name loads, so the throws do not come from a wrong content folder.
TEST_F(AnimatorTest, ControllerNamesAreNeverPaths) {
    for (const char* name : {"../animations/Test", "sub/Test", "", "Missing"}) {
        EXPECT_THROW(AnimationLibrary::Controller(name), LoadError) << name;
    }
    EXPECT_EQ(AnimationLibrary::Controller("Test")->name, "Test");
}

// One malformed document and the error text it must produce. Exactly one of clip and controller is
// set, and a non-null clip decides which parser runs.
struct BadDocCase {
    const char* name;
    const char* clip;        ///< clip document, or null to test the controller
    const char* controller;  ///< controller document (its clips are the fixtures')
    const char* expected;    ///< part of the error
};

void PrintTo(const BadDocCase& c, std::ostream* os) {
    *os << c.name;
}

// Derives from AnimatorTest for its setup and cleared library, though no scene is started here.
class AnimationLoadErrorTest : public AnimatorTest,
                               public ::testing::WithParamInterface<BadDocCase> {};

TEST_P(AnimationLoadErrorTest, NamesThePlaceAndTheExpectation) {
    const BadDocCase& c = GetParam();
    // Passed to the controller parser as the place to find clips, so a row that names TestSlide
    // gets past the clip lookup and fails for its own reason.
    const std::string folder = ARROWTIME_SOURCE_DIR "/tests/animation/fixtures/animations";
    try {
        if (c.clip) {
            // The parsed result is dropped; only the exception matters. Reaching FAIL below means
            // the bad document was accepted.
            AnimationClip::FromJson(Json::parse(c.clip), "doc.clip.json", "Doc");
        } else {
            AnimatorController::FromJson(Json::parse(c.controller), "doc.controller.json", folder,
                                         "Doc");
        }
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
}

// Each row breaks one rule of the format, five for clips and then five for controllers. The
// expected text starts at the offending place where it can: in RepeatedState the second "Idle" is
// blamed, /states/1/name, not the first.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationLoadErrorTest,
    ::testing::Values(
        BadDocCase{"NoTracks", R"({"tracks": []})", nullptr,
                   "at /tracks: expected a non-empty array"},
        BadDocCase{
            "ShortValue",
            R"({"tracks": [{"path": "A", "rotation": [{"time": 0, "value": [1, 2]}]}]})", nullptr,
            "at /tracks/0/rotation/0/value: expected Euler degrees as an array of 3 numbers"},
        BadDocCase{"NegativeTime",
                   R"({"tracks": [{"path": "A", "position": [{"time": -1, "value": [1, 2, 3]}]}]})",
                   nullptr, "at /tracks/0/position/0/time"},
        BadDocCase{"UnknownChannel", R"({"tracks": [{"path": "A", "scale": []}]})", nullptr,
                   "at /tracks/0/scale: unknown key"},
        BadDocCase{"NoChannel", R"({"tracks": [{"path": "A"}]})", nullptr,
                   "at /tracks/0: expected \"rotation\""},
        BadDocCase{"UnknownEntry", nullptr,
                   R"({"entry": "Run", "states": [{"name": "Idle", "clip": "TestSlide"}]})",
                   "at /entry: expected the name of a state"},
        BadDocCase{"TriggerToNowhere", nullptr,
                   R"({"entry": "Idle", "states": [{"name": "Idle", "clip": "TestSlide"}],
                       "triggers": [{"name": "Go", "state": "Run"}]})",
                   "at /triggers/0/state: expected the name of a state"},
        BadDocCase{"ClipPath", nullptr,
                   R"({"entry": "Idle", "states": [{"name": "Idle", "clip": "../TestSlide"}]})",
                   "at /states/0/clip: expected a clip name, not a path"},
        BadDocCase{"MissingClip", nullptr,
                   R"({"entry": "Idle", "states": [{"name": "Idle", "clip": "Nope"}]})",
                   "Nope.clip.json: at /: cannot read the file"},
        BadDocCase{"RepeatedState", nullptr,
                   R"({"entry": "Idle", "states": [{"name": "Idle", "clip": "TestSlide"},
                                                   {"name": "Idle", "clip": "TestWave"}]})",
                   "at /states/1/name: expected a unique state name"}),
    [](const ::testing::TestParamInfo<BadDocCase>& info) { return info.param.name; });

// Builds a controller in code instead of from a file, with one track for a transform the doll
// lacks and one for its arm. The missing target must cost a single warning and leave the other
// track working.
TEST_F(AnimatorTest, TrackOfAMissingTransformWarnsAndTheOthersPlay) {
    AnimatorController c;
    AnimatorState s;
    s.name = "Only";
    AnimationClip clip = AnimationClip::FromJson(
        Json::parse(R"({"tracks": [{"path": "Leg", "position": [{"time": 0, "value": [0, 0, 0]}]},
                                   {"path": "Arm", "position": [{"time": 0, "value": [0, 7, 0]}]}]})"),
        "code", "Only");
    // The clip is moved into a shared pointer to const, so the state holds it read-only and the
    // local is not used again.
    s.clip = std::make_shared<const AnimationClip>(std::move(clip));
    c.states.push_back(s);
    // The controller is moved into the library, and the returned handle is what the animator is
    // given.
    AnimatorControllerHandle handle = AnimationLibrary::Register("Code", std::move(c));

    // Called for its effect of starting the scene; the capture opens after it, so load messages
    // are not counted.
    Doll();
    LogCapture log;
    Animator& coded = *engine_->FindObject("Doll")->GetComponent<Animator>();
    coded.SetController(handle);
    Frames(1);
    // A single key holds for the whole clip, so y is 7 at once. The scene's own controller would
    // have given about (0.1, 0, 0) after this frame.
    ExpectVec(Arm().LocalPosition(), {0, 7, 0});
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("\"Leg\""), std::string::npos);
}

}  // namespace
