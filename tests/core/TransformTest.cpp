// Transforms and the math helpers game code leans on.
#include <gtest/gtest.h>

#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

// Each axis is compared on its own, so two vectors that pass can still be about 1.7 times tol
// apart. EXPECT_NEAR does not stop the test, and a failure is reported at these lines rather than
// at the caller's.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Each test gets a new engine with its own started scene, so the objects of one test are not there
// in the next.
struct TransformFixture : ::testing::Test {
    void SetUp() override {
        engine = MakeEngine();
        engine->StartScene("Plain");
    }
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST(Math, EulerConventionYawRightPitchDownRollLast) {
    // Positive yaw turns forward towards +X; positive pitch tips forward down.
    ExpectNear(EulerToQuat({0, 90, 0}) * axes::kForward, {1, 0, 0});
    ExpectNear(EulerToQuat({90, 0, 0}) * axes::kForward, {0, -1, 0});
    // Z is applied first, then X, then Y: roll does not move the forward axis.
    ExpectNear(EulerToQuat({0, 0, 90}) * axes::kForward, {0, 0, 1});
    // Pitch 30 with yaw 40 must equal pitching the forward axis first and yawing the result; in a
    // quaternion product the rightmost factor acts first.
    ExpectNear(EulerToQuat({30, 40, 0}) * axes::kForward,
               EulerToQuat({0, 40, 0}) * (EulerToQuat({30, 0, 0}) * axes::kForward));
}

TEST(Math, EulerRoundTripsThroughQuaternions) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {45, 270, 180}, {0, 0, 0}, {89, 10, 0}};
    for (const Vec3& e : cases) {
        const Quat q = EulerToQuat(e);
        const Quat back = EulerToQuat(QuatToEuler(q));
        // q and -q are the same rotation, hence the absolute value. The Euler triples themselves
        // are not compared, because one rotation can be written as several triples.
        EXPECT_GT(std::abs(glm::dot(q, back)), 0.99999f) << e.x << " " << e.y << " " << e.z;
    }
    // Angles come back wrapped into the positive range: a pitch of -10 reads as 350.
    ExpectNear(QuatToEuler(EulerToQuat({-10, 0, 0})), {350, 0, 0}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
    // The last two directions are parallel to the up axis, where the cross product of up and
    // forward vanishes. {1, 1, 1} is not of unit length, so the result is compared with the
    // normalized direction.
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
    for (const Vec3& d : dirs) ExpectNear(LookRotation(d) * axes::kForward, glm::normalize(d));
    // Up stays up for a level direction.
    ExpectNear(LookRotation({1, 0, 0}) * axes::kUp, {0, 1, 0});
}

TEST(Math, MoveTowardsLerpClampAndRandomRanges) {
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, 0.3f, 0.05f), 0.95f);
    // The gap of 0.02 is smaller than the step of 0.05, so the result is the target itself and not
    // 0.27.
    EXPECT_FLOAT_EQ(MoveTowards(0.32f, 0.3f, 0.05f), 0.3f);  // never past the target
    ExpectNear(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), {3, 0, 0});
    // The factor is clamped to 0..1: 2 gives the end value and -1 the start value.
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    // A fixed seed makes the draws repeatable, so whether both extremes turn up does not vary from
    // run to run.
    Random::Seed(7);
    bool sawHigh = false, sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int a = Random::Range(0, 3);
        EXPECT_TRUE(a >= 0 && a < 3);
        // Reversed bounds: (second, first].
        const int b = Random::Range(100, -100);
        EXPECT_TRUE(b > -100 && b <= 100);
        sawHigh = sawHigh || b == 100;
        sawLow = sawLow || b == -99;
        const float f = Random::Range(0.5f, 1.5f);
        EXPECT_TRUE(f >= 0.5f && f <= 1.5f);
    }
    EXPECT_TRUE(sawHigh && sawLow);
    // Equal bounds give that bound back.
    EXPECT_EQ(Random::Range(4, 4), 4);
    Random::Seed(7);
    const int first = Random::Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST_F(TransformFixture, WorldPlacementFollowsParentsAndReparentingKeepsOrNot) {
    SceneObject& parent = engine->CreateObject("Parent");
    SceneObject& child = engine->CreateObject("Child");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEuler({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetPosition({0, 0, 1});

    // The world placement is kept, so the local values are recomputed: under a parent scaled by 2
    // the child needs a local scale of 0.5 to stay at 1.
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(child.GetTransform().Position(), {0, 0, 1});
    ExpectNear(child.GetTransform().LossyScale(), {1, 1, 1});
    EXPECT_EQ(child.Path(), "Parent/Child");

    const uint64_t before = child.GetTransform().Version();
    parent.GetTransform().SetPosition({20, 0, 0});
    EXPECT_NE(child.GetTransform().Version(), before);  // moved with its parent
    ExpectNear(child.GetTransform().Position(), {10, 0, 1});

    // The offset {-10, 0, 1} from the parent, turned back by the yaw of 90 and halved by the scale
    // of 2, is the local position {-0.5, 0, -5}. That now becomes the world position.
    child.GetTransform().SetParent(nullptr, false);
    // Local values kept: the world placement jumps.
    ExpectNear(child.GetTransform().Position(), child.GetTransform().LocalPosition());
}

TEST_F(TransformFixture, AxesConversionsRotateTranslateAndDetach) {
    SceneObject& o = engine->CreateObject("O");
    Transform& t = o.GetTransform();
    t.SetEuler({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    // Translate works along the object's own axes: with a yaw of 90, two units of local Z end up
    // on world X.
    t.Translate({0, 0, 2});
    ExpectNear(t.Position(), {2, 0, 0});
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({1, 2, 3})), {1, 2, 3});
    t.Rotate({0, -90, 0});
    ExpectNear(t.Forward(), {0, 0, 1});

    SceneObject& a = engine->CreateObject("A");
    SceneObject& b = engine->CreateObject("B", &o.GetTransform());
    a.GetTransform().SetParent(&o.GetTransform());
    b.GetTransform().SetLocalPosition({0, 1, 0});
    // The parent is at {2, 0, 0} and no longer turned, so this is {2, 1, 0}. Detaching must keep
    // it rather than fall back to the local {0, 1, 0}.
    const Vec3 bWorld = b.GetTransform().Position();
    t.DetachChildren();
    EXPECT_TRUE(t.Children().empty());
    EXPECT_EQ(b.GetTransform().Parent(), nullptr);
    ExpectNear(b.GetTransform().Position(), bWorld);
    // Detached children are root objects of the scene again.
    EXPECT_EQ(engine->ActiveScene().FindPath("B"), &b);
}

namespace {

/// Counts the moves a transform is told about.
struct MoveCounter final : TransformWatch {
    int moves = 0;
    void OnTransformMoved() override { ++moves; }
};

}  // namespace

// A chain Root → Mid → Leaf → Tip, posed as one batch: the placements are those of the same
// writes one by one, each transform below a change is told once, and exact repeats move nothing.
TEST_F(TransformFixture, ABatchOfLocalPosesMarksEachMovedSubtreeOnce) {
    SceneObject& root = engine->CreateObject("Root");
    SceneObject& mid = engine->CreateObject("Mid", &root.GetTransform());
    SceneObject& leaf = engine->CreateObject("Leaf", &mid.GetTransform());
    SceneObject& tip = engine->CreateObject("Tip", &leaf.GetTransform());
    SceneObject& twin = engine->CreateObject("Twin");
    SceneObject& twinMid = engine->CreateObject("Mid", &twin.GetTransform());
    SceneObject& twinLeaf = engine->CreateObject("Leaf", &twinMid.GetTransform());
    SceneObject& twinTip = engine->CreateObject("Tip", &twinLeaf.GetTransform());
    tip.GetTransform().SetLocalPosition({0, 0, 1});
    twinTip.GetTransform().SetLocalPosition({0, 0, 1});
    Transform* chain[] = {&root.GetTransform(), &mid.GetTransform(), &leaf.GetTransform(),
                          &tip.GetTransform()};
    MoveCounter counters[4];
    for (int i = 0; i < 4; ++i) chain[i]->AddWatch(counters[i]);

    const Quat turn = EulerToQuat({0, 30, 0});
    const Quat unnormalised = EulerToQuat({10, 0, 0}) * 2.0f;
    const Vec3 lift{0, 2, 0};
    // Children before their parent on purpose: the order of the batch does not matter.
    const Transform::LocalPose poses[] = {{chain[2], &unnormalised, nullptr},
                                          {chain[0], &turn, &lift}};
    Transform::SetLocalPoses(poses);
    twin.GetTransform().SetLocalRotation(turn);
    twin.GetTransform().SetLocalPosition(lift);
    twinLeaf.GetTransform().SetLocalRotation(unnormalised);

    ExpectNear(tip.GetTransform().Position(), twinTip.GetTransform().Position(), 0);
    EXPECT_EQ(leaf.GetTransform().LocalRotation(), twinLeaf.GetTransform().LocalRotation());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(counters[i].moves, 1) << chain[i]->Object().Name();

    // The same values again: nothing moved, no version changes and nobody is told.
    uint64_t versions[4];
    for (int i = 0; i < 4; ++i) versions[i] = chain[i]->Version();
    Transform::SetLocalPoses(poses);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(counters[i].moves, 1) << chain[i]->Object().Name();
        EXPECT_EQ(chain[i]->Version(), versions[i]) << chain[i]->Object().Name();
    }

    // Only the leaf changes: its subtree moves, its ancestors keep their versions.
    const Quat other = EulerToQuat({0, 0, 45});
    const Transform::LocalPose repeatAndLeaf[] = {{chain[0], &turn, &lift},
                                                  {chain[2], &other, nullptr}};
    Transform::SetLocalPoses(repeatAndLeaf);
    EXPECT_EQ(chain[0]->Version(), versions[0]);
    EXPECT_EQ(chain[1]->Version(), versions[1]);
    EXPECT_NE(chain[2]->Version(), versions[2]);
    EXPECT_NE(chain[3]->Version(), versions[3]);
    EXPECT_EQ(counters[1].moves, 1);
    EXPECT_EQ(counters[3].moves, 2);
    twinLeaf.GetTransform().SetLocalRotation(other);
    ExpectNear(tip.GetTransform().Position(), twinTip.GetTransform().Position(), 0);

    for (int i = 0; i < 4; ++i) chain[i]->RemoveWatch(counters[i]);
}
