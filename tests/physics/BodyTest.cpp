// Rigid-body motion: gravity, drag, forces and torques, kinematic switching, code that moves
// bodies, bodies under moving parents, continuous collision.
#include <cmath>
#include <random>

#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

struct DropCase {
    const char* name;
    float timeScale;
    float step;     ///< s
    float seconds;  ///< game time
};

class FallTest : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

}  // namespace

TEST_P(FallTest, BodyFallingFromRestMatchesTheAnalyticDrop) {
    const DropCase& c = GetParam();
    Time::SetScale(c.timeScale);
    Time::SetPhysicsStep(c.step);
    RigidBody& rb = BodyBox("Ball", {0, 100, 0}, {1, 1, 1});
    rb.angularDrag = 0;
    auto& counter = rb.Object().AddComponent<StepCounter>();
    while (static_cast<float>(counter.steps.size()) * c.step < c.seconds - 1e-4f) Frames(1);
    const float t = static_cast<float>(counter.steps.size()) * c.step;
    // A step-by-step integration may be ahead of the continuous drop by at most g·step·t / 2;
    // the speed has no such error.
    const float drop = 100 - rb.GetTransform().Position().y;
    EXPECT_NEAR(drop, 0.5f * kG * t * t, 0.5f * kG * c.step * t + 1e-3f);
    EXPECT_NEAR(rb.Velocity().y, -kG * t, 1e-3f * t + 1e-4f);
    EXPECT_NEAR(rb.GetTransform().Position().x, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Drops, FallTest,
                         ::testing::Values(DropCase{"HalfSecond", 1, 0.02f, 0.5f},
                                           DropCase{"TwoSeconds", 1, 0.02f, 2},
                                           DropCase{"SlowMotion", 0.2f, 0.004f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct DragCase {
    const char* name;
    float drag;         ///< 1/s
    float angularDrag;  ///< 1/s
    int steps;          ///< at 0.02 s
    int slowSteps;      ///< then at 0.004 s (time scale 0.2)
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

float Damped(float v0, float drag, const std::vector<float>& steps) {
    float v = v0;
    for (float dt : steps) v *= std::max(0.0f, 1 - drag * dt);
    return v;
}

}  // namespace

TEST_P(DragTest, VelocityFollowsTheDragModelAtEveryStepLength) {
    const DragCase& c = GetParam();
    RigidBody& rb = BodyBox("Puck", {0, 5, 0}, {1, 1, 1}, false, false);
    rb.drag = c.drag;
    rb.angularDrag = c.angularDrag;
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 5, 0});
    auto& counter = rb.Object().AddComponent<StepCounter>();
    while (static_cast<int>(counter.steps.size()) < c.steps) Frames(1);
    Time::SetScale(0.2f);
    Time::SetPhysicsStep(0.004f);
    while (static_cast<int>(counter.steps.size()) < c.steps + c.slowSteps) Frames(1);
    EXPECT_NEAR(rb.Velocity().x, Damped(10, c.drag, counter.steps), 1e-3f);
    EXPECT_NEAR(rb.AngularVelocity().y, Damped(5, c.angularDrag, counter.steps), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{"Moderate", 0.5f, 0, 50, 0},  // 10 → 6.0501
                                           DragCase{"FiftyStopsAtOnce", 50, 50, 1,
                                                    0},  // drag · step = 1
                                           DragCase{"BarelySlows", 0.001f, 0.05f, 50, 0},
                                           DragCase{"AboveOneClampsToZero", 80, 0, 3, 0},
                                           DragCase{"SlowMotionAfterNormal", 1, 2, 25, 125}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DragFiftyHoldsAFallingPieceNearWhereItIs) {
    RigidBody& rb = BodyBox("Chunk", {0, 10, 0}, {0.3f, 0.3f, 0.3f});
    rb.drag = 50;
    Frames(50);
    // v settles at g · step per step: about 0.2 m in a second instead of 4.9 m.
    EXPECT_GT(rb.GetTransform().Position().y, 9.7f);
    EXPECT_NEAR(rb.Velocity().y, -kG * kStep, 1e-3f);
}

namespace {

struct ModeCase {
    const char* name;
    ForceMode mode;
    float expected;  ///< m/s along X after one step, 2 kg body, argument 10
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ModeCase> {};

}  // namespace

TEST_P(ForceModeTest, ForceModesChangeVelocityByTheirUnits) {
    RigidBody& rb = BodyBox("Crate", {0, 5, 0}, {1, 1, 1}, false, false);
    rb.SetMass(2);
    Frames(1);
    rb.AddForce({10, 0, 0}, GetParam().mode);
    Frames(1);
    EXPECT_NEAR(rb.Velocity().x, GetParam().expected, 1e-4f);
    // Continuous forces last one step only.
    Frames(3);
    EXPECT_NEAR(rb.Velocity().x, GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ModeCase{"Force", ForceMode::Force, 10.0f / 2 * kStep},
                      ModeCase{"Acceleration", ForceMode::Acceleration, 10 * kStep},
                      ModeCase{"Impulse", ForceMode::Impulse, 5},
                      ModeCase{"VelocityChange", ForceMode::VelocityChange, 10}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct TorqueCase {
    const char* name;
    Vec3 euler;     ///< body rotation, degrees
    Vec3 local;     ///< torque axis in the body's frame
    Vec3 expected;  ///< world spin axis
};

class LocalTorqueTest : public PhysicsTest, public ::testing::WithParamInterface<TorqueCase> {};

}  // namespace

TEST_P(LocalTorqueTest, TorqueInTheLocalFrameSpinsAboutTheLocalAxis) {
    const TorqueCase& c = GetParam();
    SceneObject& o = Object("Ball", {0, 5, 0});
    o.GetTransform().SetEuler(c.euler);
    o.AddComponent<SphereCollider>().SetRadius(0.5f);
    RigidBody& rb = o.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    rb.angularDrag = 0;
    rb.AddRelativeTorque(c.local * 10.0f);
    Frames(1);
    // A 1 kg ball of radius 0.5 has I = 0.1 kg·m²: 10 N·m for 0.02 s gives 2 rad/s.
    const Vec3 w = rb.AngularVelocity();
    EXPECT_NEAR(glm::length(w), 2.0f, 1e-3f);
    EXPECT_NEAR(Dist(glm::normalize(w), c.expected), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Axes, LocalTorqueTest,
                         ::testing::Values(TorqueCase{"YawedX", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                                           TorqueCase{"YawedZ", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           TorqueCase{
                                               "PitchedZ", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           TorqueCase{"Unturned", {0, 0, 0}, {0, 1, 0}, {0, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RelativeForcePushesAlongTheLocalAxis) {
    RigidBody& rb = BodyBox("Cart", {0, 5, 0}, {1, 1, 1}, false, false);
    rb.GetTransform().SetEuler({0, 90, 0});
    rb.AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_NEAR(Dist(rb.Velocity(), {3, 0, 0}), 0, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyReadsZeroVelocityAndStopsFalling) {
    RigidBody& rb = BodyBox("Box", {0, 10, 0}, {1, 1, 1});
    Frames(10);
    ASSERT_LT(rb.Velocity().y, -1.0f);
    rb.SetKinematic(true);
    EXPECT_EQ(rb.Velocity(), Vec3(0, 0, 0));
    const float y = rb.GetTransform().Position().y;
    Frames(20);
    EXPECT_EQ(rb.GetTransform().Position().y, y);
    EXPECT_EQ(rb.Velocity(), Vec3(0, 0, 0));
    EXPECT_EQ(rb.AngularVelocity(), Vec3(0, 0, 0));
    // Forces and velocities do nothing to a kinematic body.
    rb.AddForce({0, 100, 0}, ForceMode::Impulse);
    rb.SetVelocity({5, 0, 0});
    Frames(5);
    EXPECT_EQ(rb.GetTransform().Position().y, y);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    // Fast, and a creep of a few millimetres a step that reaches the crate only after many steps.
    struct Case {
        float speed;  ///< m/s
        int frames;
    };
    for (const Case c : {Case{2, 100}, Case{0.3f, 600}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        TearDown();
        SetUp();
        Ground();
        RigidBody& crate = BodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
        RigidBody& pusher = BodyBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1}, true);
        pusher.Object().AddComponent<Mover>().velocity = {c.speed, 0, 0};
        Frames(c.frames);
        // The pusher went where code sent it; the crate was shoved ahead of it.
        const float end = -3 + c.speed * kStep * static_cast<float>(c.frames);
        EXPECT_NEAR(pusher.GetTransform().Position().x, end, 1e-3f);
        EXPECT_EQ(pusher.Velocity(), Vec3(0, 0, 0));
        EXPECT_GT(crate.GetTransform().Position().x, end + 0.4f);
    }
}

TEST_F(PhysicsTest, BodyMadeDynamicAgainStaysWhereItIsAndStartsAtRest) {
    RigidBody& rb = BodyBox("Box", {0, 10, 0}, {1, 1, 1}, true);
    rb.Object().AddComponent<Mover>().velocity = {4, 0, 0};
    Frames(10);
    rb.Object().GetComponent<Mover>()->SetEnabled(false);
    const Vec3 where = rb.GetTransform().Position();
    rb.SetKinematic(false);
    Frames(1);
    // The motion Bullet derived while code moved it is not kept: one step of gravity only.
    EXPECT_NEAR(rb.Velocity().x, 0, 1e-5f);
    EXPECT_NEAR(rb.Velocity().y, -kG * kStep, 1e-4f);
    EXPECT_NEAR(Dist(rb.GetTransform().Position(), where), kG * kStep * kStep, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyTurnedByCodeKeepsTheNewHeadingAndItsVelocity) {
    RigidBody& rb = BodyBox("Arrow", {0, 5, 0}, {0.05f, 0.05f, 0.8f}, false, false);
    rb.SetVelocity({5, 0, 0});
    Frames(3);
    const Quat heading = EulerToQuat({0, 45, 0});
    rb.GetTransform().SetRotation(heading);
    const Vec3 before = rb.GetTransform().Position();
    Frames(1);
    EXPECT_LT(Dist(rb.GetTransform().Forward(), heading * axes::kForward), 1e-4f);
    EXPECT_NEAR(Dist(rb.Velocity(), {5, 0, 0}), 0, 1e-4f);
    EXPECT_NEAR(Dist(rb.GetTransform().Position(), before + Vec3(5 * kStep, 0, 0)), 0, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyMovedByCodeIsThereForTheNextStepWithItsVelocity) {
    RigidBody& rb = BodyBox("Ball", {0, 5, 0}, {1, 1, 1}, false, false);
    rb.SetVelocity({0, 0, 2});
    Frames(2);
    rb.GetTransform().SetPosition({10, 5, 0});
    Frames(1);
    EXPECT_NEAR(Dist(rb.GetTransform().Position(), {10, 5, 2 * kStep}), 0, 1e-4f);
}

TEST_F(PhysicsTest, BodyUnderAMovingParentWritesItsOwnWorldMotion) {
    // A parent body sliding sideways and a child body falling under it: each moves by its own
    // physics, so the child does not slide with the parent. The child's body is made first, so
    // registration order cannot stand in for writing parents before children.
    SceneObject& sled = Object("Sled", {0, 20, 0});
    sled.AddComponent<BoxCollider>();
    SceneObject& rider = Object("Rider", {0, 18, 0}, &sled.GetTransform());
    rider.AddComponent<BoxCollider>();
    RigidBody& child = rider.AddComponent<RigidBody>();
    child.angularDrag = 0;
    RigidBody& parent = sled.AddComponent<RigidBody>();
    parent.SetUseGravity(false);
    parent.SetVelocity({3, 0, 0});
    Frames(25);
    const float t = 25 * kStep;
    EXPECT_NEAR(parent.GetTransform().Position().x, 3 * t, 1e-3f);
    const Vec3 p = rider.GetTransform().Position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(18 - p.y, 0.5f * kG * t * t, 0.5f * kG * kStep * t + 1e-3f);
    // And the hierarchy still holds it: its local position is relative to the moved parent.
    EXPECT_NEAR(rider.GetTransform().LocalPosition().x, -3 * t, 1e-3f);
}

TEST_F(PhysicsTest, SmallFastBodyWithContinuousCollisionDoesNotSinkThroughTheGround) {
    StaticBox("Floor", {0, -0.025f, 0}, {20, 0.05f, 20});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> phase(0, 1.2f);
    for (int shot = 0; shot < 20; ++shot) {
        RigidBody& arrow = BodyBox("Arrow" + std::to_string(shot), {0, 10 + phase(random), 0},
                                   {0.02f, 0.8f, 0.02f});
        arrow.SetContinuousCollision(true);
        arrow.SetVelocity({0, -60, 0});
        Frames(30);
        EXPECT_GT(arrow.GetTransform().Position().y, 0.0f) << "shot " << shot;
        E().Destroy(arrow.Object());
        Frames(1);
    }
}
