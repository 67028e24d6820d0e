// Trigger contacts: which pairs report, once per entry, both sides told, in a fixed order, and
// fast bodies that cross thin triggers between two steps.
#include <random>

#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

// How the mover is driven: Dynamic by a body with a velocity, Kinematic by a body moved through
// the Mover component, Static by the Mover component alone with no body at all.
enum class Kind { Dynamic, Kinematic, Static };
enum class Other { StaticSolid, StaticTrigger, DynamicTrigger, TriggerChildOfBody };

struct PairingCase {
    // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Kind mover;
    Other other;
    int entries;  ///< told to each side
};

// Builds one pair for each case: something at the origin and a mover that crosses it. The test
// adds the logs for the two colliders' objects, while MakeOther adds the one for the body above a
// child trigger.
class TriggerPairingTest : public PhysicsTest, public ::testing::WithParamInterface<PairingCase> {
protected:
    /// The collider the mover passes through; its object logs, and so does its body's object.
    Collider& MakeOther(Other kind) {
        switch (kind) {
            case Other::StaticSolid:
                return StaticBox("Other", {0, 0, 0}, {1, 1, 1});
            case Other::StaticTrigger:
                return StaticBox("Other", {0, 0, 0}, {1, 1, 1}, true);
            case Other::DynamicTrigger: {
                RigidBody& rb = BodyBox("Other", {0, 0, 0}, {1, 1, 1}, false, false);
                rb.GetComponent<Collider>()->SetTrigger(true);
                return *rb.GetComponent<Collider>();
            }
            // Leaves the switch because this case needs two objects, which are built below.
            case Other::TriggerChildOfBody:
                break;
        }
        // The body sits 3 m above the mover's path, so that only its child's box is crossed.
        // Gravity is off to keep both in place.
        SceneObject& body = Object("Holder", {0, 3, 0});
        body.AddComponent<RigidBody>().SetUseGravity(false);
        body.AddComponent<ContactLog>();
        SceneObject& child = Object("Other", {0, 0, 0}, &body.GetTransform());
        auto& box = child.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        return box;
    }
    /// Starts 3 m to the left and moves right at 5 m/s through the origin.
    RigidBody* MakeMover(Kind kind, bool trigger) {
        SceneObject& o = Object("Mover", {-3, 0, 0});
        o.AddComponent<SphereCollider>().SetTrigger(trigger);
        // Without a body there is nothing to return, so callers must not rely on the pointer. The
        // test finds the mover by name instead.
        if (kind == Kind::Static) {
            o.AddComponent<Mover>().velocity = {5, 0, 0};
            return nullptr;
        }
        RigidBody& rb = o.AddComponent<RigidBody>();
        rb.SetUseGravity(false);
        rb.SetKinematic(kind == Kind::Kinematic);
        // A kinematic body gets its motion from the component, a dynamic one from its own
        // velocity. Both cover the same path at the same speed.
        if (kind == Kind::Kinematic) o.AddComponent<Mover>().velocity = {5, 0, 0};
        if (kind == Kind::Dynamic) rb.SetVelocity({5, 0, 0});
        return &rb;
    }
};

}  // namespace

TEST_P(TriggerPairingTest, EntryReportedWhenATriggerMeetsAnythingWithABodyOnOneSide) {
    const PairingCase& c = GetParam();
    Collider& other = MakeOther(c.other);
    auto& otherLog = other.Object().AddComponent<ContactLog>();
    // Against a solid static collider the mover must carry the trigger itself.
    MakeMover(c.mover, c.other == Other::StaticSolid);
    auto& moverLog = E().FindObject("Mover")->AddComponent<ContactLog>();
    // At 5 m/s and 0.02 s a step, 60 frames cover 6 m, from x = -3 to 3.
    Frames(60);
    // Shows that the mover went all the way through. Without this, a case that expects no entries
    // would also pass if the mover never arrived, and a trigger that blocked it would go
    // unnoticed.
    ASSERT_NEAR(E().FindObject("Mover")->GetTransform().Position().x, 3, 0.05f);
    // Builds a list of c.entries copies of the name. For 0 that is an empty list, so the log must
    // be empty as well.
    EXPECT_EQ(moverLog.entries, std::vector<std::string>(c.entries, "Other"));
    EXPECT_EQ(otherLog.entries, std::vector<std::string>(c.entries, "Mover"));
    if (c.other == Other::TriggerChildOfBody) {
        // The body that the trigger follows is told too.
        EXPECT_EQ(E().FindObject("Holder")->GetComponent<ContactLog>()->entries,
                  std::vector<std::string>(c.entries, "Mover"));
    }
}

// The two cases with 0 entries are those where neither side has a body. A mover without one is
// still reported against DynamicTrigger, because the target brings the body.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairingTest,
    ::testing::Values(
        PairingCase{"DynamicTriggerThroughStaticSolid", Kind::Dynamic, Other::StaticSolid, 1},
        PairingCase{"DynamicThroughStaticTrigger", Kind::Dynamic, Other::StaticTrigger, 1},
        PairingCase{"DynamicThroughDynamicTrigger", Kind::Dynamic, Other::DynamicTrigger, 1},
        PairingCase{"DynamicThroughTriggerOfABody", Kind::Dynamic, Other::TriggerChildOfBody, 1},
        PairingCase{"KinematicTriggerThroughStaticSolid", Kind::Kinematic, Other::StaticSolid, 1},
        PairingCase{"KinematicThroughStaticTrigger", Kind::Kinematic, Other::StaticTrigger, 1},
        PairingCase{"KinematicThroughDynamicTrigger", Kind::Kinematic, Other::DynamicTrigger, 1},
        PairingCase{"KinematicThroughTriggerOfABody", Kind::Kinematic, Other::TriggerChildOfBody,
                    1},
        PairingCase{"StaticTriggerThroughStaticSolid", Kind::Static, Other::StaticSolid, 0},
        PairingCase{"StaticThroughStaticTrigger", Kind::Static, Other::StaticTrigger, 0},
        PairingCase{"StaticThroughDynamicTrigger", Kind::Static, Other::DynamicTrigger, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerEntryIsReportedOncePerEntryToBothSides) {
    StaticBox("Gate", {0, 0, 0}, {1, 4, 4}, true).Object().AddComponent<ContactLog>();
    RigidBody& ball = BodyBox("Ball", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, false, false);
    auto& log = ball.Object().AddComponent<ContactLog>();
    auto& gate = *E().FindObject("Gate")->GetComponent<ContactLog>();
    // The gate is 1 m deep and the ball 0.5 m, so they overlap over 1.5 m of travel. At 0.1 m a
    // step that is about 15 steps in a row, which must still give one entry.
    ball.SetVelocity({5, 0, 0});
    Frames(60);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(gate.entries, std::vector<std::string>{"Ball"});
    // Back through the gate: a second entry.
    ball.SetVelocity({-5, 0, 0});
    Frames(60);
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(gate.entries.size(), 2u);
}

TEST_F(PhysicsTest, BodyStayingInsideATriggerIsReportedOnceAlsoWhenAsleep) {
    Ground();
    // The zone spans y from 0 to 2 and the crate stands on the ground inside it from the start.
    // Being there at the first step counts as the one entry.
    StaticBox("Zone", {0, 1, 0}, {4, 2, 4}, true).Object().AddComponent<ContactLog>();
    RigidBody& crate = BodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    // Long enough for the crate to settle and fall asleep, which the next check confirms before
    // the log is read.
    Frames(300);
    EXPECT_TRUE(crate.IsSleeping());
    EXPECT_EQ(E().FindObject("Zone")->GetComponent<ContactLog>()->entries,
              std::vector<std::string>{"Crate"});
}

// A body that fell asleep before a trigger came to it (placed there, or moved there by code)
// still enters it: static triggers are tested against sleeping bodies as against awake ones.
TEST_F(PhysicsTest, ATriggerThatArrivesAroundASleepingBodyReportsItsEntry) {
    Ground();
    RigidBody& crate = BodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    BoxCollider& far = StaticBox("Moved", {20, 1, 0}, {4, 2, 4}, true);
    auto& movedLog = far.Object().AddComponent<ContactLog>();
    Frames(300);
    ASSERT_TRUE(crate.IsSleeping());

    auto& placedLog =
        StaticBox("Placed", {0, 1, 0}, {4, 2, 4}, true).Object().AddComponent<ContactLog>();
    far.GetTransform().SetPosition({0, 1, 0});
    Frames(5);
    EXPECT_EQ(placedLog.entries, std::vector<std::string>{"Crate"});
    EXPECT_EQ(movedLog.entries, std::vector<std::string>{"Crate"});
}

TEST_F(PhysicsTest, DisabledOrInactiveSidesReportNothingAndReenablingCountsAsAnEntry) {
    BoxCollider& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& log = zone.Object().AddComponent<ContactLog>();
    // The ball starts inside the zone and stays there, so each further entry can only come from
    // switching a side off and on.
    RigidBody& ball = BodyBox("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, false);
    Frames(5);
    ASSERT_EQ(log.entries.size(), 1u);
    // Frames must run while the zone is off. They let the physics see the pair end, so that
    // enabling the zone again starts a new one.
    zone.SetEnabled(false);
    Frames(5);
    zone.SetEnabled(true);
    Frames(5);
    EXPECT_EQ(log.entries.size(), 2u);
    ball.Object().SetActive(false);
    Frames(5);
    EXPECT_EQ(log.entries.size(), 2u);
    ball.Object().SetActive(true);
    Frames(5);
    EXPECT_EQ(log.entries.size(), 3u);
    // A disabled receiver is not told, but the other side still is.
    auto& ballLog = ball.Object().AddComponent<ContactLog>();
    // Only the receiving component is switched off here. The zone's collider stays on, so turning
    // the ball's collider off and on makes a real new entry: the zone's log stays at 3 while the
    // ball's log gets its first.
    log.SetEnabled(false);
    ball.GetComponent<Collider>()->SetEnabled(false);
    Frames(2);
    ball.GetComponent<Collider>()->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(ballLog.entries, std::vector<std::string>{"Zone"});
}

namespace {

/// Three triggers entered in the same step; returns the order in which the receivers were told.
std::vector<std::string> RunThreeGates(int seed) {
    RegisterPhysicsTypes();
    EngineOptions o;
    o.clock = std::make_unique<ManualClock>(kStep);
    o.seed = static_cast<uint64_t>(seed);
    Engine engine(std::move(o));
    std::vector<std::string> told;
    // The names are deliberately out of alphabetical order, so that an order by creation can be
    // told from an order by name.
    for (const char* name : {"GateC", "GateA", "GateB"}) {
        SceneObject& gate = engine.CreateObject(name);
        auto& box = gate.AddComponent<BoxCollider>();
        // All three boxes share one place and size, so the ball enters them in the same step.
        // Their near face is at z = -0.25 and the ball's radius is 0.5, so contact begins at z =
        // -0.75. Moving 0.2 m a step from -2, the ball is at -0.8 after six steps and at -0.6
        // after seven.
        box.SetSize({4, 4, 0.5f});
        box.SetTrigger(true);
        gate.AddComponent<ContactLog>().shared = &told;
    }
    SceneObject& ball = engine.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 0, -2});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    RigidBody& rb = ball.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({0, 0, 10});
    // The gates and the ball write to one list, which makes the order between different receivers
    // visible.
    ball.AddComponent<ContactLog>().shared = &told;
    engine.RunFrames(30);
    return told;
}

}  // namespace

TEST(TriggerOrder, ContactsOfOneStepAreDispatchedInTheSameOrderEveryRunBothSidesTogether) {
    const std::vector<std::string> first = RunThreeGates(1);
    // Three pairs with two sides each give six reports.
    ASSERT_EQ(first.size(), 6u);
    // Only the seed differs between the runs, so the order must not depend on it.
    EXPECT_EQ(RunThreeGates(2), first);
    // Gates were made C, A, B: that order, each pair's two sides one after the other.
    EXPECT_EQ(first, (std::vector<std::string>{"GateC<Ball", "Ball<GateC", "GateA<Ball",
                                               "Ball<GateA", "GateB<Ball", "Ball<GateB"}));
}

namespace {

struct FastCase {
    const char* name;
    bool arrowTrigger;     ///< the arrow's collider is a trigger (else solid)
    bool targetTrigger;    ///< the thin box is a trigger (else solid)
    bool targetKinematic;  ///< the thin box sits on a kinematic body
    // The slow-motion cases shrink the physics step along with the time scale: 0.2 × 0.02 s =
    // 0.004 s.
    float timeScale;
    float step;  ///< s
};

class FastTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

}  // namespace

TEST_P(FastTriggerTest, ArrowAtSixtyMetresASecondEntersAThinBoxExactlyOncePerShot) {
    const FastCase& c = GetParam();
    Time::SetScale(c.timeScale);
    Time::SetPhysicsStep(c.step);
    BoxCollider& target = StaticBox("Target", {0, 0, 0}, {2, 2, 0.2f}, c.targetTrigger);
    if (c.targetKinematic) target.Object().AddComponent<RigidBody>().SetKinematic(true);
    auto& log = target.Object().AddComponent<ContactLog>();
    RigidBody& arrow = BodyBox("Arrow", {0, 0, -10}, {0.05f, 0.05f, 0.8f});
    arrow.GetComponent<Collider>()->SetTrigger(c.arrowTrigger);
    arrow.drag = 0;
    arrow.Object().AddComponent<FaceVelocity>();
    // A fixed seed repeats the same starts on each run, so a failing shot can be reproduced.
    std::mt19937 random(20261222);
    // The range is one full step of travel at 0.02 s, 60 × 0.02 = 1.2 m, so the starts cover every
    // alignment of the steps with the box.
    std::uniform_real_distribution<float> phase(0, 1.2f);
    constexpr int kShots = 50;
    for (int shot = 0; shot < kShots; ++shot) {
        // A new start every shot: where the steps fall against the box is random.
        arrow.GetTransform().SetPositionAndRotation({0, 0.3f, -8 - phase(random)},
                                                    Quat(1, 0, 0, 0));
        // The velocity is set again for each shot because the last flight changed it. Rising at 2
        // m/s for at most 9.2 / 60 = 0.15 s lifts the arrow by about 0.3 m, from 0.3 to 0.6 at
        // most, which is within the box's half-height of 1 m.
        arrow.SetVelocity({0, 2, 60});
        const size_t before = log.entries.size();
        while (arrow.GetTransform().Position().z < 6) Frames(1);
        // Moving the arrow back from beyond z = 6 jumps over the box too. If the next step took
        // that jump for a crossing, this count would be 2.
        EXPECT_EQ(log.entries.size() - before, 1u) << "shot " << shot;
    }
    EXPECT_EQ(log.entries.size(), static_cast<size_t>(kShots));
}

// In each case at least one side is a trigger. Two solids would collide, and the loop above waits
// until the arrow has passed z = 6.
INSTANTIATE_TEST_SUITE_P(
    Shots, FastTriggerTest,
    ::testing::Values(
        FastCase{"TriggerArrowThinTrigger", true, true, false, 1, 0.02f},
        FastCase{"SolidArrowThinTrigger", false, true, false, 1, 0.02f},
        FastCase{"TriggerArrowThinWall", true, false, false, 1, 0.02f},
        FastCase{"TriggerArrowKinematicTarget", true, false, true, 1, 0.02f},
        FastCase{"TriggerArrowThinTriggerSlowMotion", true, true, false, 0.2f, 0.004f},
        FastCase{"SolidArrowThinTriggerSlowMotion", false, true, false, 0.2f, 0.004f}),
    [](const auto& info) { return std::string(info.param.name); });
