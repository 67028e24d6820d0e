// Joints: a ragdoll chain that stays connected, joints of kinematic bodies that hold nothing,
// hinge and ball joint limits (with their signs).
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

constexpr int kLimbs = 6;
constexpr float kLimb = 0.5f;  ///< limb length, m

class JointTest : public PhysicsTest {
protected:
    /// A vertical chain of capsule limbs, each a child of the one above and joined at its top to
    /// it by a ball joint (odd limbs) or a hinge (even limbs); all kinematic, as a posed ragdoll.
    std::vector<RigidBody*> MakeChain() {
        std::vector<RigidBody*> limbs;
        Transform* parent = nullptr;
        for (int i = 0; i < kLimbs; ++i) {
            const Vec3 at(0, 3 - kLimb * static_cast<float>(i), 0);
            SceneObject& o = Object("Limb" + std::to_string(i), at, parent);
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.08f);
            capsule.SetHeight(kLimb);
            RigidBody& rb = o.AddComponent<RigidBody>();
            rb.SetKinematic(true);
            if (i > 0) {
                Joint& joint = i % 2 ? static_cast<Joint&>(o.AddComponent<BallJoint>())
                                     : static_cast<Joint&>(o.AddComponent<HingeJoint>());
                joint.connectedBody = limbs.back();
                joint.anchor = {0, kLimb / 2, 0};
                joint.axis = {0, 0, 1};
            }
            limbs.push_back(&rb);
            parent = &o.GetTransform();
        }
        return limbs;
    }
    /// Largest gap between a joint's point on its limb and the same point on the limb above.
    static float WorstGap(const std::vector<RigidBody*>& limbs) {
        float worst = 0;
        for (size_t i = 1; i < limbs.size(); ++i) {
            const Vec3 top = limbs[i]->GetTransform().TransformPoint({0, kLimb / 2, 0});
            const Vec3 bottom = limbs[i - 1]->GetTransform().TransformPoint({0, -kLimb / 2, 0});
            worst = std::max(worst, Dist(top, bottom));
        }
        return worst;
    }
};

/// Angle in degrees of `v` in the plane spanned by `x` and `y` (from x towards y).
float AngleIn(const Vec3& v, const Vec3& x, const Vec3& y) {
    return std::atan2(glm::dot(v, y), glm::dot(v, x)) * kRad2Deg;
}

}  // namespace

TEST_F(JointTest, RagdollChainReleasedFromItsPoseFallsAndStaysConnected) {
    Ground();
    std::vector<RigidBody*> limbs = MakeChain();
    Frames(10);
    for (RigidBody* rb : limbs) {
        if (Joint* j = rb->GetComponent<Joint>()) {
            EXPECT_FALSE(j->IsHolding());
        }
    }
    for (RigidBody* rb : limbs) rb->SetKinematic(false);
    limbs[0]->AddForce({3, 0, 1}, ForceMode::VelocityChange);
    limbs.back()->AddForce({-2, 0, 0}, ForceMode::VelocityChange);
    float worst = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        worst = std::max(worst, WorstGap(limbs));
    }
    for (RigidBody* rb : limbs) {
        if (Joint* j = rb->GetComponent<Joint>()) {
            EXPECT_TRUE(j->IsHolding());
        }
    }
    // Joints give a little on impact; a joint that does not hold drifts by metres.
    EXPECT_LT(worst, 0.06f);
    EXPECT_LT(WorstGap(limbs), 0.01f);
    for (RigidBody* rb : limbs) {
        // Lying on the ground, not through it, and come to rest.
        EXPECT_GT(rb->GetTransform().Position().y, 0.0f) << rb->Object().Name();
        EXPECT_LT(rb->GetTransform().Position().y, 0.5f) << rb->Object().Name();
        EXPECT_LT(glm::length(rb->Velocity()), 0.5f) << rb->Object().Name();
    }
}

TEST_F(JointTest, JointOfAKinematicBodyHoldsNothingUntilBothAreDynamic) {
    RigidBody& anchor = BodyBox("Anchor", {0, 5, 0}, {0.4f, 0.4f, 0.4f}, true);
    RigidBody& weight = BodyBox("Weight", {0, 4, 0}, {0.4f, 0.4f, 0.4f});
    auto& joint = weight.Object().AddComponent<BallJoint>();
    joint.connectedBody = &anchor;
    joint.anchor = {0, 1, 0};
    Frames(25);
    // Free fall: the joint holds nothing while the anchor is kinematic.
    EXPECT_FALSE(joint.IsHolding());
    EXPECT_NEAR(4 - weight.GetTransform().Position().y, 0.5f * kG * 0.25f, 0.06f);
    weight.GetTransform().SetPosition({0, 4, 0});
    weight.SetVelocity({0, 0, 0});
    anchor.SetKinematic(false);
    Frames(50);
    EXPECT_TRUE(joint.IsHolding());
    // Now they fall together, 1 m apart.
    EXPECT_LT(anchor.GetTransform().Position().y, 2.0f);
    EXPECT_NEAR(Dist(anchor.GetTransform().Position(), weight.GetTransform().Position()), 1, 0.02f);
    // Made kinematic again, the joint lets go.
    anchor.SetKinematic(true);
    EXPECT_FALSE(joint.IsHolding());
}

namespace {

struct LimitCase {
    const char* name;
    bool hinge;
    float spin;      ///< rad/s about the joint axis, to start
    float expected;  ///< final angle about the axis, degrees
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class JointLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {};

}  // namespace

TEST_P(JointLimitTest, TurningStopsAtTheLimitOnItsOwnSide) {
    const LimitCase& c = GetParam();
    // A door on the world, turning about Y through its hinge at the origin.
    RigidBody& door = BodyBox("Door", {0.5f, 1, 0}, {1, 0.2f, 0.1f}, false, false);
    door.angularDrag = 0;
    Joint* joint = nullptr;
    if (c.hinge) {
        auto& hinge = door.Object().AddComponent<HingeJoint>();
        hinge.useLimits = true;
        hinge.limitMin = -10;
        hinge.limitMax = 30;
        joint = &hinge;
    } else {
        auto& ball = door.Object().AddComponent<BallJoint>();
        ball.twistMin = -10;
        ball.twistMax = 30;
        joint = &ball;
    }
    joint->anchor = {-0.5f, 0, 0};
    joint->axis = {0, 1, 0};
    Frames(1);
    door.SetAngularVelocity({0, c.spin, 0});
    // The limit stops the turn and the door bounces back: the farthest angle tells the limit.
    float farthest = 0;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        // Turning about +Y by a positive angle takes +X towards -Z.
        const float angle = AngleIn(door.GetTransform().Right(), {1, 0, 0}, {0, 0, -1});
        farthest = c.spin > 0 ? std::max(farthest, angle) : std::min(farthest, angle);
    }
    EXPECT_NEAR(farthest, c.expected, 3.0f);
    // The hinge point stays where it was.
    EXPECT_NEAR(Dist(door.GetTransform().TransformPoint({-0.5f, 0, 0}), {0, 1, 0}), 0, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Limits, JointLimitTest,
                         ::testing::Values(LimitCase{"HingeUp", true, 3, 30},
                                           LimitCase{"HingeDown", true, -3, -10},
                                           LimitCase{"TwistUp", false, 3, 30},
                                           LimitCase{"TwistDown", false, -3, -10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BallJointSwingStaysInsideItsCone) {
    RigidBody& bob = BodyBox("Bob", {0, 1, 0}, {0.2f, 1, 0.2f}, false, false);
    auto& joint = bob.Object().AddComponent<BallJoint>();
    joint.anchor = {0, 0.5f, 0};
    joint.axis = {0, -1, 0};
    joint.swingLimit = 20;
    Frames(1);
    bob.SetAngularVelocity({3, 0, 2});
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const float tilt =
            std::acos(std::clamp(glm::dot(bob.GetTransform().Up(), Vec3(0, 1, 0)), -1.0f, 1.0f));
        widest = std::max(widest, tilt * kRad2Deg);
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_LT(widest, 24.0f);
}
