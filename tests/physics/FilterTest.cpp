// The layer matrix and per-pair ignores: they filter contacts and trigger contacts, also for
// pairs that were already touching when the setting changed.
#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

enum class Filter { None, LayerMatrix, PairIgnore };

struct FilterCase {
    const char* name;
    Filter filter;
    bool trigger;  ///< the ground is a trigger zone (else solid)
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class FilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {
protected:
    /// Applies the filter between two colliders (on layers 8 and 9 for the matrix).
    static void Apply(Filter filter, Collider& a, Collider& b, bool ignore) {
        if (filter == Filter::LayerMatrix) Physics::IgnoreLayerCollision(8, 9, ignore);
        if (filter == Filter::PairIgnore) Physics::IgnoreCollision(a, b, ignore);
    }
};

}  // namespace

TEST_P(FilterTest, FilteredPairsNeitherTouchNorReportTriggerContacts) {
    const FilterCase& c = GetParam();
    BoxCollider& ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, c.trigger);
    ground.Object().SetLayer(8);
    auto& log = ground.Object().AddComponent<ContactLog>();
    RigidBody& box = BodyBox("Box", {0, 2, 0}, {1, 1, 1});
    box.Object().SetLayer(9);
    Apply(c.filter, ground, *box.GetComponent<Collider>(), true);
    Frames(100);
    const bool filtered = c.filter != Filter::None;
    const bool fellThrough = box.GetTransform().Position().y < -1;
    EXPECT_EQ(fellThrough, filtered || c.trigger);
    EXPECT_EQ(log.entries.size(), c.trigger && !filtered ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{"NoFilterSolid", Filter::None, false},
                      FilterCase{"NoFilterTrigger", Filter::None, true},
                      FilterCase{"LayerMatrixSolid", Filter::LayerMatrix, false},
                      FilterCase{"LayerMatrixTrigger", Filter::LayerMatrix, true},
                      FilterCase{"PairIgnoreSolid", Filter::PairIgnore, false},
                      FilterCase{"PairIgnoreTrigger", Filter::PairIgnore, true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class RestingPairTest : public FilterTest {};

}  // namespace

TEST_P(RestingPairTest, FilterSetOnARestingPairDropsTheTopBoxAndClearingItHoldsAgain) {
    const Filter filter = GetParam().filter;
    StaticBox("Floor", {0, -10.5f, 0}, {10, 1, 10});
    BoxCollider& shelf = StaticBox("Shelf", {0, -0.5f, 0}, {4, 1, 4});
    shelf.Object().SetLayer(8);
    RigidBody& top = BodyBox("Top", {0, 0.5f, 0}, {1, 1, 1});
    top.Object().SetLayer(9);
    Frames(150);
    ASSERT_TRUE(top.IsSleeping());
    // Set while the two touch and the top box sleeps: the old contact must not hold it up.
    Apply(filter, shelf, *top.GetComponent<Collider>(), true);
    Frames(50);
    EXPECT_LT(top.GetTransform().Position().y, -1.0f);
    Apply(filter, shelf, *top.GetComponent<Collider>(), false);
    top.GetTransform().SetPosition({0, 2, 0});
    top.SetVelocity({0, 0, 0});
    Frames(100);
    EXPECT_NEAR(top.GetTransform().Position().y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Filters, RestingPairTest,
                         ::testing::Values(FilterCase{"LayerMatrix", Filter::LayerMatrix, false},
                                           FilterCase{"PairIgnore", Filter::PairIgnore, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndPerEngine) {
    Physics::IgnoreLayerCollision(3, 12);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 3));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 12));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    Physics::IgnoreLayerCollision(12, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 12));
    Physics::IgnoreLayerCollision(5, 5);
    // A new engine starts with every layer colliding.
    engine_.reset();
    SetUp();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(5, 5));
}

TEST_F(PhysicsTest, PairIgnoreOfACompoundChildLeavesItsOtherChildrenColliding) {
    Ground();
    SceneObject& raft = Object("Raft", {0, 2, 0});
    raft.AddComponent<RigidBody>();
    BoxCollider& left =
        Object("Left", {-1, 2, 0}, &raft.GetTransform()).AddComponent<BoxCollider>();
    Object("Right", {1, 2, 0}, &raft.GetTransform()).AddComponent<BoxCollider>();
    BoxCollider& post = StaticBox("Post", {-1, 0.5f, 0}, {1, 1, 1});
    Physics::IgnoreCollision(left, post);
    EXPECT_TRUE(Physics::GetIgnoreCollision(post, left));
    Frames(150);
    // The left box passes through the post; the right box still lands on the ground and the
    // left one stops on the ground too, inside the post.
    EXPECT_NEAR(left.Bounds().min.y, 0, 0.05f);
    EXPECT_NEAR(raft.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ChangingAnObjectsLayerAppliesTheMatrixToPairsAlreadyTouching) {
    BoxCollider& shelf = StaticBox("Shelf", {0, -0.5f, 0}, {4, 1, 4});
    shelf.Object().SetLayer(8);
    RigidBody& top = BodyBox("Top", {0, 0.5f, 0}, {1, 1, 1});
    Physics::IgnoreLayerCollision(8, 9);
    Frames(150);
    ASSERT_NEAR(top.GetTransform().Position().y, 0.5f, 0.02f);
    top.Object().SetLayer(9);
    Frames(50);
    EXPECT_LT(top.GetTransform().Position().y, -1.0f);
}
