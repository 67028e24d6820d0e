// The stuck-arrow release as the game's arrow takes it: freed from a kit object that goes away,
// an arrow is detached to the top of the scene where it is, its body falling and its box solid,
// tagged "Usable", its `falling` flag set, and it keeps its stuck logic; an arrow never launched
// uses the body and box on its object.

#include <glm/geometric.hpp>

#include "game/arrow/ArrowObject.h"
#include "kit/characters/BreakableObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "tests/game/arrow/ShotFixture.h"

namespace game::shottest {
namespace {

class ArrowRelease : public ShotTest {
protected:
    void SetUp() override { StartLevel(); }

    /// An arrow stuck under `parent` at a world point: kinematic body, trigger box, stuck state;
    /// `launched` gives it its body and box as a launch does.
    ArrowObject& StuckArrow(const std::string& name, Transform& parent, const Vec3& at,
                            bool launched = true) {
        SceneObject& o = engine->CreateObject(name);
        o.GetTransform().SetPosition(at);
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
        if (launched) {
            arrow.myRigidbody = &body;
            arrow.myBoxCol = &box;
        }
        return arrow;
    }

    void ExpectFreed(ArrowObject& arrow) {
        SceneObject& o = arrow.Object();
        SCOPED_TRACE(o.Name());
        EXPECT_EQ(o.GetTransform().Parent(), nullptr);
        EXPECT_EQ(o.Tag(), "Usable");
        EXPECT_TRUE(arrow.falling);
        EXPECT_TRUE(arrow.hit);
        EXPECT_FALSE(o.GetComponent<RigidBody>()->IsKinematic());
        EXPECT_FALSE(o.GetComponent<BoxCollider>()->IsTrigger());
    }
};

TEST_F(ArrowRelease, BreakingFreesEveryArrowStuckUnderTheObject) {
    SceneObject& crate = StaticBox("Crate", {0, 2, 6}, {1, 1, 1});
    SceneObject& anchor = engine->CreateObject("Anchor", &crate.GetTransform());
    SceneObject& plank = engine->CreateObject("Plank", &crate.GetTransform());
    ArrowObject& direct = StuckArrow("Arrow A", crate.GetTransform(), {0.2f, 2.1f, 5.6f});
    ArrowObject& deep = StuckArrow("Arrow B", anchor.GetTransform(), {-0.2f, 1.9f, 5.5f});
    auto& breakable = crate.AddComponent<kit::BreakableObject>();
    breakable.hitPoints = 10;
    Ref<SceneObject> plankRef(&plank);
    Frames(1);

    breakable.ApplyDamage(10);
    ExpectFreed(direct);
    ExpectFreed(deep);
    EXPECT_NEAR(glm::length(direct.GetTransform().Position() - Vec3{0.2f, 2.1f, 5.6f}), 0, 1e-5);
    EXPECT_NEAR(glm::length(deep.GetTransform().Position() - Vec3{-0.2f, 1.9f, 5.5f}), 0, 1e-5);
    Ref<ArrowObject> kept(&direct);
    Frames(3);
    // The crate and what else it held are gone; the arrows live on and fall.
    EXPECT_FALSE(plankRef);
    ASSERT_TRUE(kept);
    EXPECT_LT(direct.GetTransform().Position().y, 2.1f);
}

TEST_F(ArrowRelease, AnArrowNeverLaunchedFallsWithTheBodyAndBoxOfItsObject) {
    SceneObject& target = engine->CreateObject("Target");
    ArrowObject& arrow = StuckArrow("Unlaunched", target.GetTransform(), {0, 3, 4}, false);
    arrow.FallFree();
    ExpectFreed(arrow);
}

}  // namespace
}  // namespace game::shottest
