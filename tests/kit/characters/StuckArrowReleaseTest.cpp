// The stuck-arrow release: a kit object that goes away first frees the game's arrows stuck in
// it (anywhere under it): detached to the top of the scene where they are, their bodies falling
// and their boxes solid, tagged "Usable", their `falling` flag set. Other children stay.
#include <glm/geometric.hpp>

#include "game/arrow/ArrowObject.h"
#include "kit/characters/BreakableObject.h"
#include "kit/characters/StuckArrowRelease.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using game::ArrowObject;

namespace {

class Release : public KitTest {
protected:
    /// An arrow stuck under `parent` at a world point: kinematic body, trigger box, stuck state.
    ArrowObject& StuckArrow(const std::string& name, Transform& parent, const Vec3& at) {
        SceneObject& o = Object(name, at);
        o.GetTransform().SetParent(&parent, true);
        o.SetTag("Untagged");
        RigidBody& body = o.AddComponent<RigidBody>();
        body.SetKinematic(true);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetSize({0.02f, 0.02f, 0.8f});
        box.SetTrigger(true);
        ArrowObject& arrow = o.AddComponent<ArrowObject>();
        arrow.hit = true;
        arrow.hitTime = Time::Game();
        arrow.myRigidbody = &body;
        arrow.myBoxCol = &box;
        return arrow;
    }
};

TEST_F(Release, BreakingFreesEveryArrowStuckUnderTheObject) {
    SceneObject& crate = StaticBox("Crate", {0, 2, 6}, {1, 1, 1});
    SceneObject& anchor = Object("Anchor", {0, 2, 5.5f}, &crate.GetTransform());
    SceneObject& plank = Object("Plank", {0, 2.5f, 6}, &crate.GetTransform());
    ArrowObject& direct = StuckArrow("Arrow A", crate.GetTransform(), {0.2f, 2.1f, 5.6f});
    ArrowObject& deep = StuckArrow("Arrow B", anchor.GetTransform(), {-0.2f, 1.9f, 5.5f});
    auto& breakable = crate.AddComponent<kit::BreakableObject>();
    breakable.hitPoints = 10;
    Ref<SceneObject> plankRef(&plank);
    Frames(1);

    breakable.ApplyDamage(10);
    for (ArrowObject* arrow : {&direct, &deep}) {
        SceneObject& o = arrow->Object();
        SCOPED_TRACE(o.Name());
        EXPECT_EQ(o.GetTransform().Parent(), nullptr);
        EXPECT_EQ(o.Tag(), "Usable");
        EXPECT_TRUE(arrow->falling);
        EXPECT_TRUE(arrow->hit);
        EXPECT_FALSE(o.GetComponent<RigidBody>()->IsKinematic());
        EXPECT_FALSE(o.GetComponent<BoxCollider>()->IsTrigger());
    }
    EXPECT_NEAR(glm::length(direct.GetTransform().Position() - Vec3{0.2f, 2.1f, 5.6f}), 0, 1e-5);
    EXPECT_NEAR(glm::length(deep.GetTransform().Position() - Vec3{-0.2f, 1.9f, 5.5f}), 0, 1e-5);
    Ref<ArrowObject> kept(&direct);
    Frames(2);
    // The crate and what else it held are gone; the arrows live on and fall.
    EXPECT_FALSE(plankRef);
    ASSERT_TRUE(kept);
    EXPECT_LT(direct.GetTransform().Position().y, 2.1f);
}

TEST_F(Release, OnlyArrowsUnderTheObjectAndActiveOnesAreFreed) {
    SceneObject& target = Object("Target", {0, 1, 0});
    SceneObject& other = Object("Other", {3, 1, 0});
    StuckArrow("Mine", target.GetTransform(), {0, 1, 0});
    ArrowObject& idle = StuckArrow("Idle", target.GetTransform(), {0, 1.2f, 0});
    idle.Object().SetActive(false);
    ArrowObject& elsewhere = StuckArrow("Elsewhere", other.GetTransform(), {3, 1, 0});
    SceneObject& plain = Object("Splinter", {0, 1, 0}, &target.GetTransform());
    target.AddComponent<ArrowObject>();

    EXPECT_EQ(kit::ReleaseStuckArrows(target), 1);
    EXPECT_EQ(idle.GetTransform().Parent(), &target.GetTransform());
    EXPECT_EQ(elsewhere.GetTransform().Parent(), &other.GetTransform());
    EXPECT_EQ(elsewhere.Object().Tag(), "Untagged");
    EXPECT_EQ(plain.GetTransform().Parent(), &target.GetTransform());
    // The object itself is not one of the arrows it holds.
    EXPECT_EQ(target.Tag(), "Untagged");
    EXPECT_EQ(kit::ReleaseStuckArrows(target), 0);
}

}  // namespace
