// Ray casts: closest hit, layer masks, trigger inclusion, rays that start inside a collider,
// disabled and inactive colliders, compound children, objects moved since the last step.
#include <limits>
#include <random>

#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

// One row of the ray table: the fields up to triggers are passed to the query, and the last two
// are the answer. The distance is measured along the normalized direction and is not read when
// expected is empty.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    // Bit n accepts layer n, so 1 << 2 accepts layer 2 alone and 0 accepts nothing.
    int mask;
    QueryTriggers triggers;
    const char* expected;  ///< object of the hit collider; empty: no hit
    float distance;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of RayCase; otherwise a failure prints the raw bytes of the row.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

/// Along +Z from the origin: a disabled box at 1, an inactive one at 1.5, a layer-2 box at 2, a
/// trigger at 3, a layer-3 wall at 5 and a wall at 10 (each 1 m thick). Off to the side at
/// x = 20: a body made of two child boxes, and a kinematic body.
class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    // Box positions are centres, so a ray from the origin meets a box at its centre minus half its
    // thickness: Zone at 3 - 0.5 = 2.5, Layer3Wall at 4.5, Wall at 9.5. The distances in the table
    // follow from these numbers, so moving or resizing a box here means changing them too.
    void SetUp() override {
        PhysicsTest::SetUp();
        // The disabled and inactive boxes have their near faces at 0.9 and 1.4, in front of the
        // others on the axis. A query that ignored either state would therefore report the wrong
        // name.
        StaticBox("Disabled", {0, 0, 1}, {4, 4, 0.2f}).SetEnabled(false);
        StaticBox("Inactive", {0, 0, 1.5f}, {4, 4, 0.2f}).Object().SetActive(false);
        StaticBox("Layer2", {0, 0, 2}, {4, 4, 1}).Object().SetLayer(2);
        StaticBox("Zone", {0, 0, 3}, {4, 4, 1}, true);
        StaticBox("Layer3Wall", {0, 0, 5}, {4, 4, 1}).Object().SetLayer(3);
        StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
        SceneObject& raft = Object("Raft", {20, 0, 10});
        // Without gravity the raft keeps its place in tests that run frames before casting.
        raft.AddComponent<RigidBody>().SetUseGravity(false);
        // The child positions are world positions: rays at x = 19 and x = 21 are expected to meet
        // these colliders. Neither child gets a body of its own, so both belong to the raft's.
        Object("RaftLeft", {19, 0, 10}, &raft.GetTransform()).AddComponent<BoxCollider>();
        Object("RaftRight", {21, 0, 10}, &raft.GetTransform())
            .AddComponent<SphereCollider>()
            .SetRadius(0.5f);
        BodyBox("Lift", {30, 0, 10}, {1, 1, 1}, true);
    }
};

constexpr float kFar = 100;
// Sets the bits of all layers, including layer 2, which the default mask leaves out.
constexpr int kAll = ~0;
// Clears bit 3 of the default mask. With triggers ignored as well, nothing is left on the axis
// before Wall at 9.5.
constexpr int kNot3 = kDefaultRaycastLayers & ~(1 << 3);
constexpr QueryTriggers kHitTriggers = QueryTriggers::Collide;
constexpr QueryTriggers kSkipTriggers = QueryTriggers::Ignore;

}  // namespace

// Runs one row. An empty expected name asks only for a miss; otherwise the collider, distance,
// point and normal must agree with each other as well as with the row.
TEST_P(RaycastTest, ClosestAcceptedColliderIsReported) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found =
        Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    if (std::string(c.expected).empty()) {
        // The message is built only on failure, when a hit was reported; the collider is still
        // tested first so that an empty one prints "?" and is not dereferenced.
        EXPECT_FALSE(found) << "hit " << (hit.collider ? hit.collider->Object().Name() : "?");
        return;
    }
    // These two are assertions because the checks after them dereference the collider.
    ASSERT_TRUE(found);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->Object().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The direction must be normalized here: for {0, 0, 7} and distance 9.5 the point is z = 9.5,
    // not 66.5.
    EXPECT_NEAR(Dist(hit.point, c.origin + glm::normalize(c.direction) * c.distance), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f);
    // The normal must face the ray's start. Only the sign counts, so a direction of any length
    // will do.
    EXPECT_LT(glm::dot(hit.normal, c.direction), 0);
}

// The name of each row becomes part of the test name, so names must be unique and valid as
// identifiers. Some distances are worked from far faces or inner starts: from z = 10 backwards,
// Layer3Wall's far face is at 5.5, giving 4.5; from z = 3 inside Zone, its near face at 4.5 gives
// 1.5. TooShort ends at 2.4, just before Zone's face at 2.5.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"DefaultMaskSkipsLayer2HitsTrigger",
                {0, 0, 0},
                {0, 0, 1},
                kFar,
                kDefaultRaycastLayers,
                kHitTriggers,
                "Zone",
                2.5f},
        RayCase{"TriggersIgnored",
                {0, 0, 0},
                {0, 0, 1},
                kFar,
                kDefaultRaycastLayers,
                kSkipTriggers,
                "Layer3Wall",
                4.5f},
        RayCase{
            "MaskWithoutLayer3", {0, 0, 0}, {0, 0, 1}, kFar, kNot3, kSkipTriggers, "Wall", 9.5f},
        RayCase{
            "AllLayersFindLayer2", {0, 0, 0}, {0, 0, 1}, kFar, kAll, kHitTriggers, "Layer2", 1.5f},
        RayCase{"OnlyLayer2", {0, 0, 0}, {0, 0, 1}, kFar, 1 << 2, kHitTriggers, "Layer2", 1.5f},
        RayCase{"EmptyMask", {0, 0, 0}, {0, 0, 1}, kFar, 0, kHitTriggers, "", 0},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 2.4f, kDefaultRaycastLayers, kHitTriggers, "", 0},
        RayCase{"DirectionNeedNotBeUnit",
                {0, 0, 0},
                {0, 0, 7},
                kFar,
                kNot3,
                kSkipTriggers,
                "Wall",
                9.5f},
        RayCase{"StartInsideIsNotReported", {0, 0, 10}, {0, 0, 1}, kFar, kAll, kHitTriggers, "", 0},
        RayCase{"StartInsideSeesWhatIsBehind",
                {0, 0, 10},
                {0, 0, -1},
                kFar,
                kAll,
                kSkipTriggers,
                "Layer3Wall",
                4.5f},
        RayCase{"StartInsideTriggerSeesTheWall",
                {0, 0, 3},
                {0, 0, 1},
                kFar,
                kDefaultRaycastLayers,
                kHitTriggers,
                "Layer3Wall",
                1.5f},
        RayCase{
            "CompoundBoxChild", {19, 0, 0}, {0, 0, 1}, kFar, kAll, kHitTriggers, "RaftLeft", 9.5f},
        RayCase{"CompoundSphereChild",
                {21, 0, 0},
                {0, 0, 1},
                kFar,
                kAll,
                kHitTriggers,
                "RaftRight",
                9.5f},
        RayCase{"KinematicBody", {30, 0, 0}, {0, 0, 1}, kFar, kAll, kHitTriggers, "Lift", 9.5f},
        RayCase{"InfiniteLength",
                {0, 0, 0},
                {0, 0, 1},
                std::numeric_limits<float>::infinity(),
                kNot3,
                kSkipTriggers,
                "Wall",
                9.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// The first ray hits the sphere of RaftRight, which has no body itself, so the hit must name the
// body of its parent.
TEST_F(RaycastTest, HitNamesTheAttachedBodyAndTheFaceNormal) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({21, 0, 0}, {0, 0, 1}, hit, kFar));
    EXPECT_EQ(hit.rigidbody.Get(), E().FindObject("Raft")->GetComponent<RigidBody>());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kFar, kNot3, kSkipTriggers));
    // The same hit object was filled by the raft ray before, so this also shows that a hit on a
    // static collider clears the old body.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(Dist(hit.normal, {0, 0, -1}), 0, 1e-4f);
}

// No frame runs after the first change, so each ray has to see the changes without the help of a
// physics step.
TEST_F(RaycastTest, RaysSeeObjectsMovedEnabledAndCreatedSinceTheLastStep) {
    Frames(2);
    RaycastHit hit;
    // The near face is now at 8 - 0.5 = 7.5.
    E().FindObject("Wall")->GetTransform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kFar, kNot3, kSkipTriggers));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Only the parent is moved; RaftLeft follows it from z = 10 to 5, which puts its near face at
    // 4.5.
    E().FindObject("Raft")->GetTransform().SetPosition({20, 0, 5});
    ASSERT_TRUE(Physics::Raycast({19, 0, 0}, {0, 0, 1}, hit, kFar));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Its near face at 0.9 comes before Zone's at 2.5, so it becomes the closest hit once enabled.
    E().FindObject("Disabled")->GetComponent<Collider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kFar));
    EXPECT_EQ(hit.collider->Object().Name(), "Disabled");
    // The near face is at 0.5 - 0.1 = 0.4, in front of the box enabled above.
    StaticBox("New", {0, 0, 0.5f}, {1, 1, 0.2f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kFar));
    EXPECT_EQ(hit.collider->Object().Name(), "New");
}

TEST_F(RaycastTest, RaysSeeMovesThroughAncestorsAndMovesOfCollidersThatLeftAndCameBack) {
    SceneObject& carrier = E().CreateObject("Carrier");
    carrier.GetTransform().SetPosition({40, 0, 0});
    BoxCollider& plate = StaticBox("Plate", {40, 0, 3}, {2, 2, 0.2f});
    // The expected distance relies on the plate keeping its world position when it gets a parent:
    // it stays at z = 3, then follows the carrier by 2 to z = 5, so its near face is at 4.9.
    plate.GetTransform().SetParent(&carrier.GetTransform());
    BoxCollider& door = StaticBox("Door", {60, 0, 3}, {2, 2, 0.2f});
    Frames(2);
    RaycastHit hit;
    // Only the parent moves: the plate's own transform is moved through it.
    carrier.GetTransform().SetPosition({40, 0, 2});
    ASSERT_TRUE(Physics::Raycast({40, 0, 0}, {0, 0, 1}, hit, kFar));
    EXPECT_EQ(hit.collider.Get(), &plate);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    // Moved, then gone before anything read the move, then back somewhere else.
    door.GetTransform().SetPosition({60, 0, 6});
    door.Object().SetActive(false);
    // The door must be found neither at its old place, z = 3, nor at z = 6, where it was moved
    // just before it went inactive.
    EXPECT_FALSE(Physics::Raycast({60, 0, 0}, {0, 0, 1}, hit, kFar));
    // One move while inactive and one after the return: only the last, z = 5, may count. A stale 9
    // would give 8.9 and a stale 6 would give 5.9 instead of 4.9.
    door.GetTransform().SetPosition({60, 0, 9});
    door.Object().SetActive(true);
    door.GetTransform().SetPosition({60, 0, 5});
    ASSERT_TRUE(Physics::Raycast({60, 0, 0}, {0, 0, 1}, hit, kFar));
    EXPECT_EQ(hit.collider.Get(), &door);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
}

// The default mask still accepts layer 3, so only the changed trigger flag can let the ray pass
// Layer3Wall and reach Wall. Zone is skipped for the same reason.
TEST_F(RaycastTest, ColliderTurnedIntoATriggerFollowsTheTriggerChoice) {
    Collider& wall = *E().FindObject("Layer3Wall")->GetComponent<Collider>();
    wall.SetTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kFar, kDefaultRaycastLayers, kSkipTriggers));
    EXPECT_EQ(hit.collider->Object().Name(), "Wall");
}

namespace {

struct SurfaceCase {
    const char* name;
    int shape;  ///< 0 box, 1 sphere, 2 capsule
    Vec3 euler;
    Vec3 scale;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds a mathematical model of the shape, against which the engine's hits are checked. The test
// must fill the members to match the collider before it calls Signed, which reads them together
// with the shape number.
class RaySurfaceTest : public PhysicsTest, public ::testing::WithParamInterface<SurfaceCase> {
protected:
    /// Signed distance from a world point to the test shape (negative inside).
    float Signed(const Vec3& world) const {
        // Undoes translation and rotation but not scale. The scale is already in the sizes below,
        // so the result stays in world units.
        const Vec3 p = glm::inverse(rotation_) * (world - centre_);
        if (GetParam().shape == 0) {
            // Per axis, q is how far the point lies beyond the face. Outside, the length of the
            // positive parts counts: p = (1, 0, 0) with half_ (0.6, 0.3, 1.1) gives 0.4. Inside,
            // the largest q counts: the centre gives -0.3.
            const Vec3 q = glm::abs(p) - half_;
            return glm::length(glm::max(q, Vec3(0))) +
                   std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
        }
        if (GetParam().shape == 1) return glm::length(p) - radius_;
        // The nearest point on the segment between the cap centres, along local Y. between_ must
        // not be negative, since std::clamp needs its lower bound to be no greater than its upper
        // one.
        const Vec3 onAxis(0, std::clamp(p.y, -between_, between_), 0);
        return glm::length(p - onAxis) - radius_;
    }
    Vec3 centre_{3, 2, 1};
    Quat rotation_{1, 0, 0, 0};
    Vec3 half_{0.6f, 0.3f, 1.1f};  ///< box, after scale
    float radius_ = 0;             ///< sphere and capsule, after scale
    float between_ = 0;            ///< capsule: half distance between the cap centres
};

}  // namespace

TEST_P(RaySurfaceTest, HitPointLiesOnTheSurfaceAndIsTheFirstOne) {
    const SurfaceCase& c = GetParam();
    SceneObject& o = Object("Shape", centre_);
    rotation_ = EulerToQuat(c.euler);
    o.GetTransform().SetRotation(rotation_);
    o.GetTransform().SetLocalScale(c.scale);
    if (c.shape == 0) {
        o.AddComponent<BoxCollider>().SetSize({1.2f, 0.6f, 2.2f});
        // Half the size set on the collider, times the scale: for (2, 1, 0.5) this is (1.2, 0.3,
        // 0.55).
        half_ = Vec3(0.6f, 0.3f, 1.1f) * c.scale;
    } else if (c.shape == 1) {
        o.AddComponent<SphereCollider>().SetRadius(0.7f);
        // A sphere stays a sphere under scale and takes the largest axis: 0.7 * 1.5 = 1.05.
        radius_ = 0.7f * std::max(c.scale.x, std::max(c.scale.y, c.scale.z));
    } else {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(2.0f);
        // The radius follows the larger of the two cross axes and the height follows Y. The height
        // includes the caps, so scale (1, 2, 1) gives radius 0.4 and between_ 2 * 2 / 2 - 0.4 =
        // 1.6.
        radius_ = 0.4f * std::max(c.scale.x, c.scale.z);
        between_ = 2.0f * c.scale.y / 2 - radius_;
    }
    // The fixed seed makes a reported ray number point to the same ray on the next run.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        const Vec3 from =
            centre_ + glm::normalize(Vec3(unit(random), unit(random), unit(random))) * 40.0f;
        // Every third ray goes through the exact centre and must hit; the others are spread by up
        // to 1.2 per axis, so that some pass beside the shape.
        const Vec3 aim =
            centre_ + Vec3(unit(random), unit(random), unit(random)) * (i % 3 == 0 ? 0.0f : 1.2f);
        const Vec3 dir = glm::normalize(aim - from);
        RaycastHit hit;
        if (!Physics::Raycast(from, dir, hit, 80)) {
            // A ray aimed at the centre cannot miss, and no ray that misses passes inside.
            EXPECT_NE(i % 3, 0) << "ray " << i;
            float deepest = 1;
            // Rays start 40 from the centre and no shape reaches further than 2 from it, so this
            // range covers the whole passage.
            for (float t = 34; t < 46; t += 2e-3f)
                deepest = std::min(deepest, Signed(from + dir * t));
            EXPECT_GT(deepest, -1e-3f) << "ray " << i;
            continue;
        }
        ++hits;
        EXPECT_NEAR(Signed(hit.point), 0, 2e-4f) << "ray " << i;
        // Just before the hit the ray must still be outside, which rules out reporting the far
        // side.
        EXPECT_GT(Signed(from + dir * (hit.distance - 2e-3f)), 0) << "ray " << i;
        EXPECT_LT(glm::dot(hit.normal, dir), 0) << "ray " << i;
        // The normal is the surface's: stepping along it leaves the shape.
        EXPECT_GT(Signed(hit.point + hit.normal * 1e-2f), 5e-3f) << "ray " << i;
    }
    // The 100 rays aimed at the centre are not enough to pass: at least one of the spread rays
    // must hit too.
    EXPECT_GT(hits, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RaySurfaceTest,
    ::testing::Values(SurfaceCase{"Box", 0, {0, 0, 0}, {1, 1, 1}},
                      SurfaceCase{"TurnedScaledBox", 0, {30, 45, 10}, {2, 1, 0.5f}},
                      SurfaceCase{"Sphere", 1, {0, 0, 0}, {1, 1, 1}},
                      SurfaceCase{"ScaledSphere", 1, {10, 20, 30}, {1.5f, 1.5f, 1.5f}},
                      SurfaceCase{"Capsule", 2, {0, 0, 0}, {1, 1, 1}},
                      SurfaceCase{"TurnedStretchedCapsule", 2, {60, 0, 25}, {1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaysMeetAKinematicBodyCreepingInSmallStepsExactlyWhereItIs) {
    // Steps far smaller than the body, steps and frames mixed, until it has gone many times its
    // own size: a broadphase box left behind would hide it, one grown too far would stretch it.
    RigidBody& limb = BodyBox("Limb", {30, 0, 0}, {0.2f, 0.2f, 0.2f}, true, false);
    Frames(1);
    RaycastHit hit;
    for (int i = 1; i <= 60; ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        const float z = 0.013f * static_cast<float>(i);
        // After 60 steps the body is at 0.78, nearly four times its size of 0.2 from the start.
        limb.GetTransform().SetPosition({30, 0, z});
        // Two moves out of three are queried before any frame has run; the third is queried after
        // one.
        if (i % 3 == 0) Frames(1);
        // Head-on: the near face, 0.1 m short of the centre.
        ASSERT_TRUE(Physics::Raycast({30, 0, z - 5}, {0, 0, 1}, hit, 10));
        EXPECT_EQ(hit.rigidbody.Get(), &limb);
        EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);
        // Just past the side faces and just short of the far face: nothing there.
        EXPECT_FALSE(Physics::Raycast({30.11f, 0, z - 5}, {0, 0, 1}, hit, 10));
        // The side faces are at 29.9 and 30.1, so these two rays pass 0.01 beside them.
        EXPECT_FALSE(Physics::Raycast({29.89f, 0, z - 5}, {0, 0, 1}, hit, 10));
        // Starts 0.01 beyond the far face at z + 0.1 and heads away from the body.
        EXPECT_FALSE(Physics::Raycast({30, 0, z + 0.11f}, {0, 0, 1}, hit, 10));
        // From behind, back towards where it has come from: its far face.
        ASSERT_TRUE(Physics::Raycast({30, 0, z + 3}, {0, 0, -1}, hit, 10));
        EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
    }
    // A jump far away: found there, and no longer where it was.
    limb.GetTransform().SetPosition({30, 0, 40});
    // This ray covers z from -5 to 5, including the last place at 0.78.
    EXPECT_FALSE(Physics::Raycast({30, 0, -5}, {0, 0, 1}, hit, 10));
    ASSERT_TRUE(Physics::Raycast({30, 0, 35}, {0, 0, 1}, hit, 10));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-4f);
}
