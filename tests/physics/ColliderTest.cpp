// Colliders: compound bodies, centre and scale, static colliders that move, enable flags,
// inactive objects, removal.
#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

/// Top of whatever a ray straight down from y = 20 meets at (x, z), or -1000.
float TopAt(float x, float z) {
    // The ray ends at y = -80 and uses Raycast's default mask and trigger choice. A miss returns
    // -1000, far below any expected top, so a collider that is not found fails the comparison
    // instead of passing by chance.
    RaycastHit hit;
    if (!Physics::Raycast({x, 20, z}, {0, -1, 0}, hit, 100)) return -1000;
    return hit.point.y;
}

}  // namespace

TEST_F(PhysicsTest, ChildColliderMakesTheParentBodyRestOnIt) {
    Ground();
    SceneObject& body = Object("Body", {0, 3, 0});
    body.AddComponent<RigidBody>();
    // Object sets a world position even for a child, so y = 2 puts the foot 1 m under the body at
    // y = 3.
    SceneObject& foot = Object("Foot", {0, 2, 0}, &body.GetTransform());
    foot.AddComponent<BoxCollider>();
    Frames(150);
    // The body has no collider of its own: the child's box, 1 m under it, holds it up.
    EXPECT_NEAR(body.GetTransform().Position().y, 1.5f, 0.02f);
    // The default box is 1 m high, so the foot's centre rests at 0.5 and the body 1 m above it at
    // 1.5.
    EXPECT_NEAR(foot.GetTransform().Position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    // A hit on a compound body names two things: the child's own collider, and the rigid body
    // found on its parent.
    EXPECT_EQ(hit.collider.Get(), foot.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.Get(), body.GetComponent<RigidBody>());
}

TEST_F(PhysicsTest, ChildColliderIsPushedAndTakesItsBodyAlong) {
    Ground();
    SceneObject& cart = Object("Cart", {0, 0.5f, 0});
    cart.AddComponent<RigidBody>();
    SceneObject& bumper = Object("Bumper", {2, 0.5f, 0}, &cart.GetTransform());
    bumper.AddComponent<BoxCollider>();
    RigidBody& pusher = BodyBox("Pusher", {5, 0.5f, 0}, {1, 1, 1}, true);
    // At 2 m/s the pusher covers 0.04 m a step, about 2.4 m in 60 frames. Its front face goes from
    // x = 4.5 to about 2.1 and meets the bumper's face at 2.5 on the way, which leaves a push of
    // roughly 0.4 m.
    pusher.Object().AddComponent<Mover>().velocity = {-2, 0, 0};
    Frames(60);
    // Only the bumper, 2 m away from the cart's origin, is in the pusher's way.
    EXPECT_LT(cart.GetTransform().Position().x, -0.3f);
    // The push has to move the whole body: if only the child were displaced, this 2 m gap would
    // shrink.
    EXPECT_NEAR(bumper.GetTransform().Position().x - cart.GetTransform().Position().x, 2, 0.05f);
}

TEST_F(PhysicsTest, CentreOfMassFollowsTheSolidColliders) {
    SceneObject& o = Object("Dumbbell", {0, 5, 0});
    RigidBody& rb = o.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    // The centre of mass is expected in the body's own space, hence y = 0 although the body is at
    // y = 5. Along x it is (8 * 2 + 1 * -2) / 9 = 14/9.
    Object("Heavy", {2, 5, 0}, &o.GetTransform()).AddComponent<BoxCollider>().SetSize({2, 2, 2});
    Object("Light", {-2, 5, 0}, &o.GetTransform()).AddComponent<BoxCollider>().SetSize({1, 1, 1});
    // Volumes 8 and 1: the centre lies 8/9 of the way towards the big box.
    EXPECT_NEAR(Dist(rb.CenterOfMass(), {2.0f * 7 / 9, 0, 0}), 0, 1e-4f);
    // An explicit centre replaces the one computed from the colliders until ResetCenterOfMass
    // brings the computed one back. The force test below relies on that reset, since it needs a
    // centre away from the object's origin.
    rb.SetCenterOfMass({0, 0, 0});
    EXPECT_EQ(rb.CenterOfMass(), Vec3(0, 0, 0));
    rb.ResetCenterOfMass();
    EXPECT_NEAR(rb.CenterOfMass().x, 2.0f * 7 / 9, 1e-4f);
    // A force through the centre of mass does not turn the body.
    rb.AddForceAtPosition({0, 10, 0}, rb.WorldCenterOfMass(), ForceMode::Impulse);
    Frames(1);
    EXPECT_LT(glm::length(rb.AngularVelocity()), 1e-4f);
    EXPECT_GT(rb.Velocity().y, 1);
}

namespace {

// One row of the scale table. A box uses none of radius, height and direction, a sphere uses only
// the radius, and a capsule uses all three; unused fields are 0.
struct ScaleCase {
    const char* name;
    int shape;  ///< 0 box, 1 sphere, 2 capsule
    float radius;
    // Full length of the capsule, with both caps included.
    float height;
    // Capsule axis: 0 is X and 1 is Y in the rows below.
    int direction;
    Vec3 center;
    Vec3 scale;
    float top;  ///< expected top of the static collider at the origin
};

class ScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

}  // namespace

TEST_P(ScaleTest, ShapeSizesFollowTheObjectScale) {
    const ScaleCase& c = GetParam();
    SceneObject& o = Object("Prop", {0, 0, 0});
    // The scale is set before the collider exists, so this half checks that a new shape picks up a
    // scale already there; the change further down checks the other order.
    o.GetTransform().SetLocalScale(c.scale);
    Collider* collider = nullptr;
    if (c.shape == 0) {
        collider = &o.AddComponent<BoxCollider>();
    } else if (c.shape == 1) {
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(c.radius);
        collider = &s;
    } else {
        auto& s = o.AddComponent<CapsuleCollider>();
        s.SetRadius(c.radius);
        s.SetHeight(c.height);
        s.SetDirection(c.direction);
        collider = &s;
    }
    collider->SetCenter(c.center);
    EXPECT_NEAR(TopAt(0, 0), c.top, 1e-3f);
    // Bounds and ray are checked against the same number, because a collider whose bounds follow
    // the scale could still leave the simulated shape at its old size.
    EXPECT_NEAR(collider->Bounds().max.y, c.top, 1e-3f);
    // Scaled again at run time: bounds see it at once, Bullet before the next query.
    o.GetTransform().SetLocalScale(c.scale * 2.0f);
    EXPECT_NEAR(collider->Bounds().max.y, c.top * 2, 2e-3f);
    EXPECT_NEAR(TopAt(0, 0), c.top * 2, 2e-3f);
}

// How the tops arise: Box is 1 * 2 / 2 = 1. BoxCentre is (1 + 0.5) * 2 = 3, as the offset scales
// too. The sphere takes its largest axis, 0.5 * 3 = 1.5. The capsule along Y is 2 * 2 / 2 = 2,
// while along X its radius grows instead, 0.5 * 2 = 1. The short capsule's height of 0.5 is less
// than its diameter of 1, so the radius alone decides, 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaleTest,
    ::testing::Values(ScaleCase{"Box", 0, 0, 0, 0, {0, 0, 0}, {1, 2, 1}, 1.0f},
                      ScaleCase{"BoxCentre", 0, 0, 0, 0, {0, 1, 0}, {2, 2, 2}, 3.0f},
                      ScaleCase{"SphereLargestAxis", 1, 0.5f, 0, 0, {0, 0, 0}, {1, 3, 1}, 1.5f},
                      ScaleCase{"CapsuleAlongY", 2, 0.5f, 2, 1, {0, 0, 0}, {1, 2, 1}, 2.0f},
                      ScaleCase{"CapsuleAlongX", 2, 0.5f, 2, 0, {0, 0, 0}, {1, 2, 1}, 1.0f},
                      ScaleCase{
                          "ShortCapsuleIsASphere", 2, 0.5f, 0.5f, 1, {0, 0, 0}, {1, 1, 1}, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ScaledBodyRestsOnItsScaledShape) {
    Ground();
    RigidBody& rb = BodyBox("Big", {0, 3, 0}, {1, 1, 1});
    // The 1 m box becomes 2 m high, so its centre comes to rest at 1.0.
    rb.GetTransform().SetLocalScale({2, 2, 2});
    Frames(100);
    EXPECT_NEAR(rb.GetTransform().Position().y, 1.0f, 0.02f);
    // Shrinking about the centre leaves the underside 0.5 m above the ground. The body has to drop
    // again, even if it had gone to sleep; one that stayed asleep would remain at 1.0.
    rb.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_NEAR(rb.GetComponent<Collider>()->Bounds().Size().y, 1.0f, 1e-4f);
    Frames(100);
    EXPECT_NEAR(rb.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, StaticColliderFollowsItsTransformAndWakesWhatRestsOnIt) {
    BoxCollider& shelf = StaticBox("Shelf", {0, -0.5f, 0}, {4, 1, 4});
    RigidBody& book = BodyBox("Book", {0, 0.5f, 0}, {1, 1, 1});
    Frames(200);
    // Without a sleeping book the fall below would say nothing about waking.
    ASSERT_TRUE(book.IsSleeping());
    EXPECT_NEAR(TopAt(0, 0), 1.0f, 0.02f);
    // The shelf now spans z = 8 to 12, so nothing is left under the book at the origin.
    shelf.GetTransform().SetPosition({0, -0.5f, 10});
    // Rays see the move at once, without a step.
    EXPECT_NEAR(TopAt(0, 10), 0.0f, 1e-4f);
    // One second of free fall is about 4.9 m, which leaves a wide margin to the -2 checked next.
    Frames(50);
    EXPECT_LT(book.GetTransform().Position().y, -2.0f);
}

namespace {

enum class Removal { Disable, Deactivate, Destroy };

struct RemovalCase {
    const char* name;
    Removal how;
};

class RemovalTest : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

}  // namespace

// Each way of taking the ground away has to do three things: end ray hits, end support, and wake
// the box that slept on it. The two reversible ways are then undone and checked again.
TEST_P(RemovalTest, ColliderTakenAwayStopsHoldingAndHittingAndWakesSleepers) {
    BoxCollider& ground = Ground();
    RigidBody& box = BodyBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    Frames(200);
    ASSERT_TRUE(box.IsSleeping());
    switch (GetParam().how) {
        case Removal::Disable:
            ground.SetEnabled(false);
            break;
        case Removal::Deactivate:
            ground.Object().SetActive(false);
            break;
        case Removal::Destroy:
            E().Destroy(ground.Object());
            break;
    }
    Frames(1);
    RaycastHit hit;
    // At x = 5 the ray passes beside the box, so only the ground could answer it.
    ASSERT_FALSE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit, 100));
    Frames(50);
    EXPECT_LT(box.GetTransform().Position().y, -2.0f);
    // A destroyed ground cannot come back, and `ground` must not be used past this point in that
    // case.
    if (GetParam().how == Removal::Destroy) return;
    // Back again: rays see it and it holds bodies.
    if (GetParam().how == Removal::Disable) ground.SetEnabled(true);
    if (GetParam().how == Removal::Deactivate) ground.Object().SetActive(true);
    // No frame runs between switching the ground on and this ray, so the change has to reach
    // queries without a step.
    EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit, 100));
    // The box has been falling for about a second and is below the ground, so it is lifted above
    // it before the second landing.
    box.GetTransform().SetPosition({0, 2, 0});
    Frames(100);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovalTest,
                         ::testing::Values(RemovalCase{"Disabled", Removal::Disable},
                                           RemovalCase{"ObjectInactive", Removal::Deactivate},
                                           RemovalCase{"Destroyed", Removal::Destroy}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DisablingOneChildColliderLeavesTheRestOfTheBody) {
    Ground();
    SceneObject& o = Object("Table", {0, 1.5f, 0});
    RigidBody& rb = o.AddComponent<RigidBody>();
    BoxCollider& top = Object("Top", {0, 1.5f, 0}, &o.GetTransform()).AddComponent<BoxCollider>();
    top.SetSize({2, 0.2f, 2});
    // The leg spans y = 0 to 1.4 and meets the underside of the top at 1.5 - 0.1 = 1.4, so the
    // table starts out standing.
    BoxCollider& leg = Object("Leg", {0, 0.7f, 0}, &o.GetTransform()).AddComponent<BoxCollider>();
    leg.SetSize({0.2f, 1.4f, 0.2f});
    Frames(100);
    const float standing = o.GetTransform().Position().y;
    leg.SetEnabled(false);
    // The origin sinks from about 1.5 to 0.1, half the thickness of the top: a drop of 1.4 m,
    // clearly more than the 1 m asked for.
    Frames(100);
    // Without its leg the table drops until its top lies on the ground.
    EXPECT_LT(o.GetTransform().Position().y, standing - 1.0f);
    EXPECT_NEAR(top.Bounds().min.y, 0, 0.03f);
    EXPECT_EQ(top.AttachedRigidbody().Get(), &rb);
}

TEST_F(PhysicsTest, BodyDestroyedWhileTouchingLeavesNoDanglingContacts) {
    Ground();
    // A Ref turns empty once its object is destroyed, which lets the test ask about a crate after
    // its removal.
    std::vector<Ref<SceneObject>> crates;
    for (int i = 0; i < 5; ++i) {
        // The 1 m crates start 1 cm apart, with centres at 0.5, 1.51, 2.52 and so on, so they do
        // not overlap at the start and soon settle into a touching stack.
        const Vec3 at(0, 0.5f + static_cast<float>(i) * 1.01f, 0);
        crates.emplace_back(&BodyBox("Crate" + std::to_string(i), at, {1, 1, 1}).Object());
    }
    Frames(30);
    // One crate goes from the middle, with contacts above and below it, and one from the bottom,
    // with the ground under it. Crate 1 then has to fall by its own height to reach 0.5.
    E().Destroy(*crates[2]);
    E().Destroy(crates[0]->GetComponent<Collider>()->Object());
    Frames(100);
    EXPECT_FALSE(crates[2]);
    // The crates above the destroyed ones fell down onto the ground.
    EXPECT_NEAR(crates[1]->GetTransform().Position().y, 0.5f, 0.05f);
}
