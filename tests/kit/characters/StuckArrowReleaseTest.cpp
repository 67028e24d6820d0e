// The stuck-arrow release: a kit object that goes away first frees the arrows stuck in it
// (anywhere under it, the kit's projectiles), each made to fall free once, before the object and
// its children go; inactive arrows, arrows elsewhere and the object itself are left alone. What
// a freed arrow of the game then does is the game's (tests/game/arrow).
#include "kit/characters/BreakableObject.h"
#include "kit/characters/StuckArrowRelease.h"
#include "tests/kit/support/StandInGame.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kitstandin::StandInArrow;

namespace {

class Release : public KitTest {
protected:
    /// An arrow stuck under `parent` at a world point.
    StandInArrow& StuckArrow(const std::string& name, Transform& parent, const Vec3& at) {
        SceneObject& o = Object(name, at);
        o.GetTransform().SetParent(&parent, true);
        return o.AddComponent<StandInArrow>();
    }
};

TEST_F(Release, BreakingFreesEveryArrowStuckUnderTheObjectBeforeItGoes) {
    SceneObject& crate = StaticBox("Crate", {0, 2, 6}, {1, 1, 1});
    SceneObject& anchor = Object("Anchor", {0, 2, 5.5f}, &crate.GetTransform());
    SceneObject& plank = Object("Plank", {0, 2.5f, 6}, &crate.GetTransform());
    StandInArrow& direct = StuckArrow("Arrow A", crate.GetTransform(), {0.2f, 2.1f, 5.6f});
    StandInArrow& deep = StuckArrow("Arrow B", anchor.GetTransform(), {-0.2f, 1.9f, 5.5f});
    auto& breakable = crate.AddComponent<kit::BreakableObject>();
    breakable.hitPoints = 10;
    Ref<SceneObject> plankRef(&plank);
    Frames(1);

    breakable.ApplyDamage(10);
    for (StandInArrow* arrow : {&direct, &deep}) {
        SCOPED_TRACE(arrow->Object().Name());
        EXPECT_EQ(arrow->falls, 1);
    }
    Ref<StandInArrow> kept(&direct);
    Ref<StandInArrow> keptDeep(&deep);
    Frames(2);
    // The crate and what else it held are gone; the arrows, freed before, live on.
    EXPECT_FALSE(plankRef);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptDeep);
}

TEST_F(Release, OnlyArrowsUnderTheObjectAndActiveOnesAreFreed) {
    SceneObject& target = Object("Target", {0, 1, 0});
    SceneObject& other = Object("Other", {3, 1, 0});
    StandInArrow& mine = StuckArrow("Mine", target.GetTransform(), {0, 1, 0});
    StandInArrow& idle = StuckArrow("Idle", target.GetTransform(), {0, 1.2f, 0});
    idle.Object().SetActive(false);
    StandInArrow& elsewhere = StuckArrow("Elsewhere", other.GetTransform(), {3, 1, 0});
    SceneObject& plain = Object("Splinter", {0, 1, 0}, &target.GetTransform());
    StandInArrow& itself = target.AddComponent<StandInArrow>();

    EXPECT_EQ(kit::ReleaseStuckArrows(target), 1);
    EXPECT_EQ(mine.falls, 1);
    EXPECT_EQ(idle.falls, 0);
    EXPECT_EQ(elsewhere.falls, 0);
    EXPECT_EQ(plain.GetTransform().Parent(), &target.GetTransform());
    // The object itself is not one of the arrows it holds.
    EXPECT_EQ(itself.falls, 0);
    // The freed arrow has left: a second release finds nothing.
    EXPECT_EQ(kit::ReleaseStuckArrows(target), 0);
    EXPECT_EQ(mine.falls, 1);
}

}  // namespace
