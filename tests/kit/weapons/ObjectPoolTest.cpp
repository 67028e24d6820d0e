// The object pool: hand-out of an inactive member at a placement, take-back by index, reuse of
// the member handed out longest ago, replacement of a member destroyed with what it was stuck
// in, and bad indices.
#include <algorithm>

#include "kit/weapons/ObjectPool.h"
#include "platform/engine/core/Log.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::ObjectPool;

namespace {

// Each test starts with two pools made from the same "Dart" template, one of a single member and
// one of three. Most tests work on index 1, where three members leave room to tell reuse from a
// fresh hand-out by comparing addresses.
class Pool : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Standing 5 units off the origin makes a placement taken as local to the pool miss the
        // expected world position.
        SceneObject& object = Object("Pool", {5, 0, 0});
        pool = &object.AddComponent<ObjectPool>();
        // Set before the frame runs, because the test bodies expect the members to exist from
        // their first line.
        pool->pools = {{{"Dart"}, 1}, {{"Dart"}, 3}};
        Frames(1);
    }
    bool IsMember(int index, const SceneObject* o) const {
        // Held in a local so that begin and end come from one and the same container.
        const auto m = pool->Members(index);
        return std::find(m.begin(), m.end(), o) != m.end();
    }
    ObjectPool* pool = nullptr;
};

TEST_F(Pool, FillsEachPoolWithInactiveMembersUnderThePool) {
    ASSERT_EQ(pool->PoolCount(), 2);
    EXPECT_EQ(pool->Members(0).size(), 1u);
    ASSERT_EQ(pool->Members(1).size(), 3u);
    for (SceneObject* m : pool->Members(1)) {
        EXPECT_FALSE(m->ActiveSelf());
        EXPECT_EQ(m->GetTransform().Parent(), &pool->GetTransform());
    }
    EXPECT_EQ(pool->FreeCount(1), 3);
}

TEST_F(Pool, HandsOutAnInactiveMemberActivatedAtThePlacement) {
    const Quat turned = EulerToQuat({0, 90, 0});
    SceneObject* dart = pool->Spawn(1, {1, 2, 3}, turned);
    ASSERT_NE(dart, nullptr);
    EXPECT_TRUE(IsMember(1, dart));
    EXPECT_TRUE(dart->ActiveInHierarchy());
    EXPECT_NEAR(glm::length(dart->GetTransform().Position() - Vec3{1, 2, 3}), 0, 1e-5);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(dart->GetTransform().Rotation(), turned)), 1, 1e-5);
    EXPECT_EQ(pool->FreeCount(1), 2);
    // The next hand-out is another member.
    SceneObject* second = pool->Spawn(1, {0, 0, 0}, Quat{1, 0, 0, 0});
    EXPECT_NE(second, dart);
}

TEST_F(Pool, TakesBackByIndexUnderThePoolDeactivatedAtItsWorldPlacement) {
    SceneObject& holder = Object("Tree", {0, 3, 0});
    SceneObject* dart = pool->Spawn(1, {1, 2, 3}, Quat{1, 0, 0, 0});
    ASSERT_NE(dart, nullptr);
    // The dart keeps its world position under the holder, so its local y becomes 2 - 3 = -1.
    // Return has to preserve the world position, not this local one.
    dart->GetTransform().SetParent(&holder.GetTransform(), true);
    pool->Return(1, *dart);
    EXPECT_FALSE(dart->ActiveSelf());
    EXPECT_EQ(dart->GetTransform().Parent(), &pool->GetTransform());
    EXPECT_NEAR(glm::length(dart->GetTransform().Position() - Vec3{1, 2, 3}), 0, 1e-5);
    EXPECT_EQ(pool->FreeCount(1), 3);
    // Back in the pool, it is handed out again.
    std::vector<SceneObject*> out;
    // Three hand-outs from three free members take each one once, so the dart must be among them
    // whatever the order.
    for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn(1, {0, 0, 0}, Quat{1, 0, 0, 0}));
    EXPECT_NE(std::find(out.begin(), out.end(), dart), out.end());
}

TEST_F(Pool, WhenEveryMemberIsOutTheOneHandedOutLongestAgoIsReused) {
    SceneObject* a = pool->Spawn(1, {1, 0, 0}, Quat{1, 0, 0, 0});
    SceneObject* b = pool->Spawn(1, {2, 0, 0}, Quat{1, 0, 0, 0});
    SceneObject* c = pool->Spawn(1, {3, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(a && b && c);
    SceneObject& wall = Object("Wall");
    // Stuck to the wall, so the reuse below also has to bring the member back under the pool.
    a->GetTransform().SetParent(&wall.GetTransform(), true);
    EXPECT_EQ(pool->FreeCount(1), 0);

    EXPECT_EQ(pool->Spawn(1, {9, 0, 0}, Quat{1, 0, 0, 0}), a);
    // Taken back first: it left what it was stuck in and flies again from the new placement.
    EXPECT_EQ(a->GetTransform().Parent(), &pool->GetTransform());
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_NEAR(a->GetTransform().Position().x, 9, 1e-5);
    EXPECT_EQ(pool->Spawn(1, {0, 0, 0}, Quat{1, 0, 0, 0}), b);
    EXPECT_EQ(pool->Spawn(1, {0, 0, 0}, Quat{1, 0, 0, 0}), c);
    // The reuse at x = 9 counted as a new hand-out and moved this member behind the other two: the
    // order runs a, b, c, then a, b, c, a.
    EXPECT_EQ(pool->Spawn(1, {0, 0, 0}, Quat{1, 0, 0, 0}), a);
}

TEST_F(Pool, AMemberDestroyedWithWhatItWasStuckInIsReplaced) {
    SceneObject* dart = pool->Spawn(1, {0, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_NE(dart, nullptr);
    SceneObject& crate = Object("Crate");
    dart->GetTransform().SetParent(&crate.GetTransform(), true);
    // The dart goes with its parent. The frame lets the destruction finish before the members are
    // counted.
    E().Destroy(crate);
    Frames(1);
    EXPECT_EQ(pool->Members(1).size(), 2u);

    SceneObject* next = pool->Spawn(1, {0, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_NE(next, nullptr);
    // The hand-out brought the pool back to its full size of three; with one member out, two are
    // free.
    EXPECT_EQ(pool->Members(1).size(), 3u);
    EXPECT_EQ(pool->FreeCount(1), 2);
}

TEST_F(Pool, AnUnknownIndexHandsOutNothingAndSaysSo) {
    LogCapture log;
    // With two pools the valid indices are 0 and 1, so 2 is the first one past the end. Each bad
    // call logs one error of its own.
    EXPECT_EQ(pool->Spawn(2, {0, 0, 0}, Quat{1, 0, 0, 0}), nullptr);
    EXPECT_EQ(pool->Spawn(-1, {0, 0, 0}, Quat{1, 0, 0, 0}), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(Pool, ReturningAStrangerParksItAndSaysSo) {
    SceneObject& stranger = Object("Stranger");
    LogCapture log;
    pool->Return(1, stranger);
    EXPECT_FALSE(stranger.ActiveSelf());
    EXPECT_EQ(stranger.GetTransform().Parent(), &pool->GetTransform());
    EXPECT_EQ(log.Errors().size(), 1u);
    // The stranger is parked under the pool but does not join it, so the free count stays at three
    // and not four.
    EXPECT_EQ(pool->FreeCount(1), 3);
}

TEST_F(Pool, TheLevelsPoolIsFound) {
    EXPECT_EQ(ObjectPool::Find(), pool);
}

}  // namespace
