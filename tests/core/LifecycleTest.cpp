// Creation, first-frame and per-frame order; activation; removal; the exception guard.
#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

// Copies the log without the lines that contain `step`, keeping their order. It searches the whole
// line because the step follows the label: for "OnLateFrame", "A.OnLateFrame" goes while
// "A.OnFrame" and "A.OnFirstFrame" stay.
std::vector<std::string> Without(const std::vector<std::string>& calls, const std::string& step) {
    std::vector<std::string> out;
    for (auto& c : calls) {
        if (c.find(step) == std::string::npos) out.push_back(c);
    }
    return out;
}

}  // namespace

// MakeEngine empties the log, so the first list holds just what StartScene ran. Whole lists are
// compared, so an extra line, such as one from the hidden object, fails the test as surely as a
// missing or misplaced one.
TEST(Lifecycle, CreationStepsOfASceneAllRunBeforeAnyFirstFrameStep) {
    auto engine = MakeEngine();
    engine->StartScene("Order");
    // Creation runs at the swap; no first-frame step yet. The inactive child and the
    // disabled component are created only as authored: hidden not at all, C created but not live.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnCreate", "A.OnActivate", "B.OnCreate",
                                                 "B.OnActivate", "C.OnCreate"}));
    Calls().clear();
    engine->Frame();
    // B's class runs first (execution order -10), then scene order; first-frame steps come
    // before the frame's per-frame steps.
    // A frame of 1/60 s runs no physics step yet (the step is 0.02 s).
    EXPECT_EQ(
        Without(Calls(), "OnLateFrame"),
        (std::vector<std::string>{"B.OnFirstFrame", "A.OnFirstFrame", "B.OnFrame", "A.OnFrame"}));
}

TEST(Lifecycle, AnInactiveObjectIsCreatedWhenFirstActivatedAndStartsNextFrame) {
    auto engine = MakeEngine();
    engine->StartScene("Order");
    engine->Frame();
    Calls().clear();
    SceneObject* hidden = engine->FindObject("A/Hidden", true);
    ASSERT_NE(hidden, nullptr);
    // Creation and activation run inside this call, which is why both lines are checked before
    // another frame.
    hidden->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hidden.OnCreate", "hidden.OnActivate"}));
    Calls().clear();
    // This second frame brings the elapsed time to 2/60 = 0.033 s, past the 0.02 s physics step,
    // so exactly one OnPhysicsStep is due. It falls between the first-frame step and the per-frame
    // step.
    engine->Frame();
    EXPECT_EQ(CallsOf("hidden"),
              (std::vector<std::string>{"hidden.OnFirstFrame", "hidden.OnPhysicsStep",
                                        "hidden.OnFrame", "hidden.OnLateFrame"}));
    Calls().clear();
    // The next frame would be due another physics step (0.013 s left over plus 0.017 s is 0.03 s),
    // so a lone OnDeactivate shows that inactive objects get no steps. OnRemove is absent because
    // the object still exists.
    hidden->SetActive(false);
    engine->Frame();
    EXPECT_EQ(CallsOf("hidden"), (std::vector<std::string>{"hidden.OnDeactivate"}));
}

TEST(Lifecycle, DisabledComponentGetsNoStepsUntilEnabled) {
    auto engine = MakeEngine();
    engine->StartScene("Order");
    engine->Frame();
    EXPECT_TRUE(CallsOf("C.OnFrame").empty());
    // The object C is itself active and only its component is disabled, so the lookup needs no
    // `true` as it does for A/Hidden.
    auto* c = engine->FindObject("C")->GetComponent<Recorder>();
    Calls().clear();
    // OnCreate already ran when the scene started, so enabling adds OnActivate alone. The
    // first-frame step waits for the next frame.
    c->SetEnabled(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C.OnActivate"}));
    Calls().clear();
    engine->Frame();
    EXPECT_EQ(Without(CallsOf("C"), "OnLateFrame"),
              (std::vector<std::string>{"C.OnFirstFrame", "C.OnPhysicsStep", "C.OnFrame"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    engine->Frame();
    SceneObject* target = engine->FindObject("Target");
    Ref<SceneObject> ref(target);
    Ref<Recorder> rec(target->GetComponent<Recorder>());
    Calls().clear();
    // The raw `target` pointer must not be used once the next frame has ended; the later checks go
    // through the Refs, which turn empty instead of dangling.
    engine->Destroy(*target);
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine->Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rec);
    EXPECT_EQ(CallsOf("target"), (std::vector<std::string>{
                                     "target.OnPhysicsStep", "target.OnFrame", "target.OnLateFrame",
                                     "target.OnDeactivate", "target.OnRemove"}));
    // Using the arrow on an emptied Ref throws before `counter` is read, so stale access surfaces
    // as an exception.
    EXPECT_THROW((void)rec->counter, MissingReference);
    // The player's authored reference to the target reads empty too.
    auto* player = engine->FindObject("Player")->GetComponent<Recorder>();
    EXPECT_FALSE(player->other);
}

TEST(Lifecycle, DestroyAfterADelayInGameTime) {
    auto engine = MakeEngine(0.1);
    engine->StartScene("Start");
    SceneObject* target = engine->FindObject("Target");
    Ref<SceneObject> ref(target);
    engine->Destroy(*target, 0.5);
    Time::SetScale(0.5);  // 0.05 s of game time per frame: gone after 10 frames
    // Nine frames make 0.45 s of game time, just short of the 0.5 s delay. If the delay ignored
    // the scale, 0.1 s a frame would remove the object by the fifth frame and the next check would
    // fail.
    engine->RunFrames(9);
    EXPECT_TRUE(ref);
    engine->Frame();
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ExceptionGuardWritesOneLinePerFaultAndTheFrameGoesOn) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    engine->Frame();
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    auto* player = engine->FindObject("Player")->GetComponent<Recorder>();
    player->throwInFrame = true;
    Calls().clear();
    engine->RunFrames(2);
    // The echo switch is static and outlives this test, so it is turned back on before the ASSERT,
    // which returns from the function at once when it fails.
    ErrorLog::SetEchoToStderr(true);
    ASSERT_EQ(capture.Errors().size(), 2u);
    // The line is built from the object's path, the component type and step, and the exception's
    // text.
    EXPECT_EQ(capture.Errors()[0], "Player: Recorder.OnFrame: frame fault");
    // Components after the faulty one still ran, and late steps too.
    EXPECT_EQ(CallsOf("target.OnFrame").size(), 2u);
    // The faulty component is not switched off by its exception: it still gets its own late step
    // in both frames.
    EXPECT_EQ(CallsOf("player.OnLateFrame").size(), 2u);
}

TEST(Lifecycle, MissingReferenceInACallbackIsReportedWithItsTypeName) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    auto* camera = engine->FindObject("Player/Main Camera")->GetComponent<Recorder>();
    camera->peer.Reset();
    // Calls the guard directly with a step name, so no frame is needed. The emptied `peer` throws
    // on the arrow, Ping never runs, and the guard turns the exception into a log line.
    engine->Guard(camera, "OnFrame", [&] { camera->peer->Ping(); });
    ErrorLog::SetEchoToStderr(true);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find(
                  "Player/Main Camera: Recorder.OnFrame: missing reference: the Recorder"),
              std::string::npos);
}

TEST(Lifecycle, SceneSwapRunsOutgoingRemovalStepsBeforeIncomingCreationSteps) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    engine->Frame();
    Calls().clear();
    // Only requests the load. The swap waits for the end of the next frame, so the scene named
    // "Start" is still active on the next line.
    engine->LoadScene("Order");
    EXPECT_EQ(engine->ActiveScene().Name(), "Start");  // at the end of the frame
    engine->Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), "Order");
    EXPECT_EQ(engine->ActiveScene().Number(), engine->GetProject().SceneNumber("Order"));
    const auto& calls = Calls();
    auto lastRemove = std::find(calls.rbegin(), calls.rend(), "pickup.OnRemove");
    auto firstCreate = std::find(calls.begin(), calls.end(), "A.OnCreate");
    // Without this check a missing removal line would go unnoticed: the base of rend() is begin(),
    // which gives distance 0 and would satisfy the comparison below.
    ASSERT_NE(lastRemove, calls.rend());
    ASSERT_NE(firstCreate, calls.end());
    // base() points one past the element found in reverse, hence the + 1 on the other side. With
    // the removal at index 7 and the creation at index 10, this compares 8 < 11.
    EXPECT_LT(std::distance(calls.begin(), lastRemove.base()),
              std::distance(calls.begin(), firstCreate) + 1);
    EXPECT_TRUE(CallsOf("A.OnFirstFrame").empty());  // comes next frame
}

TEST(Lifecycle, PersistentObjectsSurviveSceneLoadsAndCountFirst) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    SceneObject* player = engine->FindObject("Player");
    // Moves the player to the persistent scene together with its child, which is why "Player/Main
    // Camera" also appears in the visit after the load.
    player->DontDestroyOnLoad();
    Ref<SceneObject> ref(player);
    engine->LoadScene("Order");
    engine->Frame();
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->GetScene(), &engine->PersistentScene());
    std::vector<std::string> order;
    engine->VisitObjects([&](const SceneObject& o) {
        // Returning true keeps the visit going, so the paths are collected in visiting order.
        order.push_back(o.Path());
        return true;
    });
    EXPECT_EQ(order.front(), "Player");
    EXPECT_EQ(order[1], "Player/Main Camera");
    EXPECT_EQ(order[2], "A");
}

TEST(Lifecycle, InstantiateRunsCreationStepsBeforeReturningAtThePlacementGiven) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    Calls().clear();
    SceneObject& crate =
        engine->Instantiate(TemplateRef{"Crate"}, Vec3(1, 2, 3), EulerToQuat({0, 90, 0}));
    // The parent finishes both of its steps before the child starts. No frame has run, so these
    // lines come from Instantiate itself.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"crate.OnCreate", "crate.OnActivate",
                                                 "lid.OnCreate", "lid.OnActivate"}));
    EXPECT_EQ(crate.GetTransform().Position(), Vec3(1, 2, 3));
    auto* lid = crate.GetTransform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    // The template's internal references point into this instance.
    EXPECT_EQ(crate.GetComponent<Recorder>()->other.Get(), &lid->Object());
    // Comparing addresses in both directions, crate to lid and lid to crate, catches a reference
    // left pointing at another instance of the same template.
    EXPECT_EQ(lid->Object().GetComponent<Recorder>()->peer.Get(), crate.GetComponent<Recorder>());
    EXPECT_EQ(crate.Tag(), "BreakAble");
}

TEST(Lifecycle, MessagesByNameReachEveryReceiverAndWalkUpwards) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    SceneObject* camera = engine->FindObject("Player/Main Camera");
    // The message starts at the camera itself and then climbs to its parent, so both counters
    // receive the 5.
    camera->SendMessageUpwards("Add", 5);
    EXPECT_EQ(camera->GetComponent<Recorder>()->counter, 5);
    EXPECT_EQ(engine->FindObject("Player")->GetComponent<Recorder>()->counter, 5);
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    // Passing false makes a missing receiver acceptable. The default used in the second call
    // reports it, so the capture goes from no errors to one.
    camera->SendMessage("NoSuchMethod", {}, false);
    EXPECT_TRUE(capture.Errors().empty());
    camera->SendMessage("NoSuchMethod");
    ErrorLog::SetEchoToStderr(true);
    EXPECT_EQ(capture.Errors().size(), 1u);
}
