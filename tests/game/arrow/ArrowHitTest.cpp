// The arrow's hit resolution: sticking (static objects, bodies, child colliders), the tilt,
// damage by layer, untagging, dropping and the return to the pool. Most cases hold an arrow
// still in front of a box, so the next frame's hit ray meets the box's face at a known point.

#include <gtest/gtest.h>

#include <set>

#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "game/targets/PlayerObject.h"
#include "kit/characters/BreakableObject.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/FallingApple.h"
#include "kit/characters/LocationDamage.h"
#include "kit/weapons/ObjectPool.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/TrailRenderer.h"
#include "tests/game/arrow/ShotFixture.h"

namespace game::shottest {
namespace {

/// Where HeldArrow holds the arrow, and the face of a box whose centre is `kBoxCentre`.
const Vec3 kHold{0, 20, 0};
// The near face of the box is at z 0.8 - 0.5 = 0.3, which is kFace. Moving or resizing the box
// means working out kFace again.
const Vec3 kBoxCentre{0, 20, 0.8f};
const Vec3 kFace{0, 20, 0.3f};
const Vec3 kBoxSize{1, 1, 1};

// The clamp is needed because rounding can push the dot product of two unit vectors slightly past
// 1, where acos returns NaN. The result runs from 0 to 180 and has no sign; neither vector may
// have zero length.
float DegreesBetween(const Vec3& a, const Vec3& b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)) *
           kRad2Deg;
}

using ArrowHitTest = ShotTest;

TEST_F(ArrowHitTest, StaticObjectHoldsTheArrowInWorldSpaceWithoutAnchor) {
    ArrowObject& arrow = HeldArrow(0);
    SceneObject& wall = StaticBox("Wall", kBoxCentre, kBoxSize, "Wood");
    Frames(1);
    ASSERT_TRUE(arrow.hit);
    EXPECT_TRUE(log.Contains("Tickeeeedddddddddddddddddd with Wood"));
    EXPECT_EQ(arrow.hitCol.Get(), wall.GetComponent<BoxCollider>());
    // A static object does not move, so the arrow gets no anchor and stays a child of the pool,
    // held at the face by its own world position.
    EXPECT_FALSE(arrow.emptyObject);
    EXPECT_TRUE(arrow.myRigidbody->IsKinematic());
    EXPECT_FALSE(arrow.arrowTrail->Enabled());
    EXPECT_EQ(arrow.GetTransform().Parent(), &pool->GetTransform());
    EXPECT_NEAR(glm::length(arrow.GetTransform().Position() - kFace), 0, 1e-4);
    EXPECT_DOUBLE_EQ(arrow.hitTime, Time::Game());

    Frames(60);
    EXPECT_NEAR(glm::length(arrow.GetTransform().Position() - kFace), 0, 1e-4);
    EXPECT_TRUE(arrow.hit);
}

TEST_F(ArrowHitTest, TiltIsTenToNineteenDegreesAboutTheArrowsOwnX) {
    ArrowObject& arrow = HeldArrow(0);
    StaticBox("Wall", kBoxCentre, kBoxSize, "Wood");
    std::set<int> angles;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        Random::Seed(seed);
        // One arrow serves all eight seeds, so its state is reset here: back under the pool,
        // initialised again, given a long active time, stopped and set straight. Without the
        // straight rotation the tilt of one round would carry over into the next.
        arrow.GetTransform().SetParent(&pool->GetTransform(), true);
        arrow.InitializeProjectile();
        arrow.bulletActiveTime = 1000;
        arrow.myRigidbody->SetVelocity({0, 0, 0});
        arrow.GetTransform().SetPositionAndRotation(kHold, Quat(1, 0, 0, 0));
        Frames(1);
        ASSERT_TRUE(arrow.hit) << "seed " << seed;
        const Vec3 forward = arrow.GetTransform().Forward();
        const float angle = DegreesBetween(forward, axes::kForward);
        // From a straight rotation (no quaternion components to add) the tilt is the drawn angle.
        EXPECT_GE(angle, 10 - 1e-3);
        EXPECT_LE(angle, 19 + 1e-3);
        EXPECT_NEAR(forward.x, 0, 1e-5) << "about X only";
        EXPECT_LT(forward.y, 0) << "positive angles about X tip the head down";
        // Rounded rather than truncated, so that 12.9999 counts as 13. Truncation could turn one
        // repeated angle into two entries and make a fixed tilt look random.
        angles.insert(static_cast<int>(std::lround(angle)));
    }
    EXPECT_GT(angles.size(), 1u) << "the angle is drawn at random";
}

TEST_F(ArrowHitTest, TiltOfARealFlightStaysWithinNineAndTwentyDegrees) {
    StartLevel();
    StaticBox("Wall", {0, 1.65f, 15}, {4, 4, 1}, "Wood");
    AimAt({0, 1.65f, 15});
    ArrowObject* arrow = Shoot(1);
    ASSERT_NE(arrow, nullptr);
    Quat before = arrow->GetTransform().Rotation();
    for (int i = 0; i < 10 * kFps && !arrow->hit; ++i) {
        // Saved before the frame runs, so when the loop ends it holds the rotation from just
        // before the hit frame, which is what the tilt is measured against.
        before = arrow->GetTransform().Rotation();
        Frames(1);
    }
    ASSERT_TRUE(arrow->hit);
    // The hit rotates the heading the frame's rays were cast along; a kinematic body reports no
    // velocity, so the orientation step of the same frame keeps the tilt.
    const float angle = DegreesBetween(arrow->GetTransform().Forward(), before * axes::kForward);
    EXPECT_GE(angle, 9);
    EXPECT_LE(angle, 20);
}

TEST_F(ArrowHitTest, BodyIsPushedAlongTheHeadingAndCarriesTheArrow) {
    ArrowObject& arrow = HeldArrow(0);
    arrow.waitDuration = 2;
    SceneObject& crate = BodyBox("Crate", kBoxCentre, kBoxSize, 1);
    Frames(1);
    ASSERT_TRUE(arrow.hit);
    RigidBody& body = *crate.GetComponent<RigidBody>();
    EXPECT_NEAR(glm::length(body.Velocity()), arrow.force, 1e-3);
    // Forward has length one, so the dot product equals the full speed when both point the same
    // way. It is read after the hit and includes the tilt: a push along the untilted heading would
    // reach at most cos 10°, about 0.985, of the force.
    EXPECT_NEAR(glm::dot(body.Velocity(), arrow.GetTransform().Forward()), arrow.force, 1e-3);
    ASSERT_TRUE(arrow.emptyObject);
    SceneObject& anchor = *arrow.emptyObject;
    EXPECT_EQ(anchor.GetTransform().Parent(), &crate.GetTransform());
    EXPECT_EQ(arrow.GetTransform().Parent(), &anchor.GetTransform());

    // Measured in world space right after the hit. It can stay the same over the next thirty
    // frames just when the crate carries the arrow along without turning.
    const Vec3 offset = arrow.GetTransform().Position() - crate.GetTransform().Position();
    const Vec3 crateStart = crate.GetTransform().Position();
    Frames(30);
    EXPECT_GT(crate.GetTransform().Position().z, crateStart.z + 0.1f);
    EXPECT_NEAR(
        glm::length(arrow.GetTransform().Position() - crate.GetTransform().Position() - offset), 0,
        1e-3);

    // Back to the pool after waitDuration of game time, taking the anchor down with it.
    const Ref<SceneObject> anchorRef(anchor);
    for (int i = 0; i < 20 * kFps && arrow.Object().ActiveSelf(); ++i) Frames(1);
    EXPECT_FALSE(arrow.Object().ActiveSelf());
    EXPECT_GT(Time::Game(), arrow.hitTime + arrow.waitDuration);
    EXPECT_EQ(arrow.GetTransform().Parent(), &pool->GetTransform());
    // The anchor is looked at one frame after the arrow's return, to give its destruction time to
    // take effect. The Ref then tests false, where the plain reference taken earlier may no longer
    // be used.
    Frames(1);
    EXPECT_FALSE(anchorRef);
}

TEST_F(ArrowHitTest, ChildColliderPushesItsParentsBody) {
    ArrowObject& arrow = HeldArrow(0);
    SceneObject& cart = engine->CreateObject("Cart");
    // The cart sits at z 1.8 and the panel one unit nearer, at 0.8, which is kBoxCentre. The ray
    // meets the panel's collider while the body belongs to the cart, so the push must go up to the
    // parent, yet the anchor hangs from the panel that was struck.
    cart.GetTransform().SetPosition(kBoxCentre + Vec3(0, 0, 1));
    auto& body = cart.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    SceneObject& panel = engine->CreateObject("Panel", &cart.GetTransform());
    panel.GetTransform().SetLocalPosition({0, 0, -1});
    panel.AddComponent<BoxCollider>();
    Frames(1);
    ASSERT_TRUE(arrow.hit);
    EXPECT_NEAR(glm::length(body.Velocity()), arrow.force, 1e-3);
    ASSERT_TRUE(arrow.emptyObject);
    EXPECT_EQ(arrow.emptyObject->GetTransform().Parent(), &panel.GetTransform());
}

TEST_F(ArrowHitTest, AnArrowUntagsAfterAFifthOfARealSecondAtALowTimeScale) {
    ArrowObject& arrow = HeldArrow(0);
    StaticBox("Wall", kBoxCentre, kBoxSize, "Wood");
    player->allowBulletTime = false;
    // A fifth of a real second is 0.01 game seconds at this scale. A delay counted in game time
    // would take four real seconds, so the tag would still be there after the twelve frames below.
    Time::SetScale(0.05f);
    Frames(1);
    ASSERT_TRUE(arrow.hit);
    Frames(11);
    EXPECT_EQ(arrow.Object().Tag(), "Arrow");
    Frames(1);
    EXPECT_EQ(arrow.Object().Tag(), "Untagged");
}

TEST_F(ArrowHitTest, StuckArrowDropsWhenItsTargetIsSwitchedOff) {
    ArrowObject& arrow = HeldArrow(0);
    SceneObject& target = StaticBox("Target", kBoxCentre, kBoxSize, "BreakAble");
    Frames(1);
    ASSERT_TRUE(arrow.hit);
    // Shows first that the arrow stays put while its target is present, so the fall checked below
    // can be put down to the collider being switched off.
    Frames(5);
    EXPECT_FALSE(arrow.falling);
    target.GetComponent<BoxCollider>()->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(arrow.falling);
    EXPECT_FALSE(arrow.myRigidbody->IsKinematic());
    EXPECT_FALSE(arrow.myBoxCol->IsTrigger());
    arrow.myRigidbody->SetUseGravity(true);
    const float y = arrow.GetTransform().Position().y;
    Frames(30);
    EXPECT_LT(arrow.GetTransform().Position().y, y - 0.05f);
    EXPECT_TRUE(arrow.hit) << "a falling arrow keeps its stuck logic";
}

TEST_F(ArrowHitTest, ArrowsAndThePlayersBodyStopNothingButEndTheShotEveryFrame) {
    ArrowObject& arrow = HeldArrow(1, {0, 0.95f, -1.2f});
    // The template's mask leaves the player's layer out; this arrow sees it.
    arrow.rayMask = kDefaultRaycastLayers;
    Frames(1);
    EXPECT_FALSE(arrow.hit) << "the player's own body";
    EXPECT_EQ(log.CountOf("Disable Cinema Cam Called at Player with Time = 1"), 1);
    EXPECT_FALSE(player->bulletTimeActive);

    log.Clear();
    SceneObject& other = StaticBox("OtherArrow", kBoxCentre + Vec3(5, 0, 0), kBoxSize);
    // The component is enough to make the box count as an arrow, even switched off. The box stands
    // five units to the side, clear of the player's body used in the first half.
    other.AddComponent<ArrowObject>().SetEnabled(false);
    arrow.GetTransform().SetPositionAndRotation(kHold + Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    // As the arrow does not stick, its ray meets the other arrow again in the next frame. Two
    // frames therefore give two hit lines and two requests to leave the action camera.
    Frames(2);
    EXPECT_FALSE(arrow.hit) << "arrows do not stick into arrows";
    EXPECT_EQ(log.CountOf("Tickeeeedddddddddddddddddd with Untagged"), 2);
    EXPECT_EQ(log.CountOf("Disable Cinema Cam Called at Player with Time = 1"), 2);
}

TEST_F(ArrowHitTest, HitRayOnTheGirlKillsHer) {
    ArrowObject& arrow = HeldArrow(0);
    SceneObject& girl = engine->CreateObject("Girl");
    girl.AddComponent<Animator>();
    girl.AddComponent<PlayerObject>();
    // The tag and the collider are on the limb, while PlayerObject is on the girl above it, so the
    // hit has to find its way from the struck child to the parent.
    SceneObject& limb = engine->CreateObject("Torso", &girl.GetTransform());
    limb.SetTag("PlayerObject");
    limb.GetTransform().SetPosition(kBoxCentre);
    limb.AddComponent<BoxCollider>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Killed Called"));
    EXPECT_TRUE(player->isGirlDead);
    EXPECT_FLOAT_EQ(player->bulletTimeSpeed, 0.005f);
    EXPECT_TRUE(arrow.hit);
    EXPECT_FALSE(player->bulletTimeActive) << "the hit clears bullet time in the same frame";
}

// --- Damage by layer ---

struct Receivers {
    kit::CharacterDamage* character = nullptr;
    kit::CharacterAI* ai = nullptr;
    kit::BreakableObject* breakable = nullptr;
    kit::FallingApple* apple = nullptr;
};

class DamageTest : public ShotTest {
protected:
    /// The struck box on `layer`; the receivers are added by the test.
    SceneObject& Struck(int layer) {
        return StaticBox("Struck", kBoxCentre, kBoxSize, "Wood", layer);
    }
    void Hit(ArrowObject& arrow) {
        // Puts the marker into a state that Stamped() rejects: flag up and a time below zero.
        // Stamped() can then return true just when the hit has both cleared the flag and written a
        // later time, so a leftover stamp cannot pass.
        player->hitMarkerState = true;
        player->hitTime = -10;
        Frames(1);
        ASSERT_TRUE(arrow.hit);
    }
    bool Stamped() const { return !player->hitMarkerState && player->hitTime > 0; }
};

TEST_F(DamageTest, CharacterLayerDamagesBothReceiversWithTheFullAmount) {
    ArrowObject& arrow = HeldArrow(0);
    SceneObject& part = Struck(13);
    auto& ai = part.AddComponent<kit::CharacterAI>();
    auto& character = part.AddComponent<kit::CharacterDamage>();
    character.hitPoints = 1000;
    auto& location = part.AddComponent<kit::LocationDamage>();
    location.CharacterDamageComponent = character;
    (void)ai;
    Hit(arrow);
    const float amount = arrow.damage + arrow.damageAddAmt;
    EXPECT_FLOAT_EQ(amount, 70);
    // Both receivers end at the same hit points: CharacterDamage is hurt directly and
    // LocationDamage passes the damage on through the link set above. The 70 is taken twice and
    // 1000 falls to 860.
    EXPECT_FLOAT_EQ(character.hitPoints, 1000 - 2 * amount);
    EXPECT_TRUE(Stamped());
    // Pulled deep into the part, 0.15 m from its origin towards the hit point.
    EXPECT_NEAR(glm::length(arrow.GetTransform().Position() - (kBoxCentre - Vec3(0, 0, 0.15f))), 0,
                1e-4);
}

TEST_F(DamageTest, CharacterWithItsMindSwitchedOffTakesNothingButStillHoldsTheArrowDeep) {
    ArrowObject& arrow = HeldArrow(0);
    SceneObject& part = Struck(13);
    part.AddComponent<kit::CharacterAI>().SetEnabled(false);
    auto& character = part.AddComponent<kit::CharacterDamage>();
    character.hitPoints = 1000;
    part.AddComponent<kit::LocationDamage>().CharacterDamageComponent = character;
    Hit(arrow);
    EXPECT_FLOAT_EQ(character.hitPoints, 1000);
    EXPECT_FALSE(Stamped());
    // The arrow ends at z 0.8 - 0.15 = 0.65, well behind the face at 0.3. The deep hold thus
    // depends on the part struck, not on whether damage was dealt.
    EXPECT_NEAR(glm::length(arrow.GetTransform().Position() - (kBoxCentre - Vec3(0, 0, 0.15f))), 0,
                1e-4);
}

struct LayerCase {
    const char* name;
    int layer;
    bool apple;
    float breakableLeft;  ///< of 1000
    bool stamped;
};

class LayerDamageTest : public DamageTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerDamageTest, PicksTheReceiversByLayer) {
    const LayerCase& c = GetParam();
    ArrowObject& arrow = HeldArrow(0);
    SceneObject& struck = Struck(c.layer);
    kit::FallingApple* apple = c.apple ? &struck.AddComponent<kit::FallingApple>() : nullptr;
    auto& breakable = struck.AddComponent<kit::BreakableObject>();
    breakable.hitPoints = 1000;
    Hit(arrow);
    EXPECT_FLOAT_EQ(breakable.hitPoints, c.breakableLeft);
    if (apple) {
        EXPECT_TRUE(apple->fallen);
    }
    EXPECT_EQ(Stamped(), c.stamped);
}

// The 930 is 1000 less the arrow's 70. On layer 0 an apple takes the hit in place of the
// breakable, which keeps its 1000, and the marker is stamped all the same. On layer 5 the
// breakable is passed over. The lambda makes the test names from the name field, so these must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Layers, LayerDamageTest,
                         ::testing::Values(LayerCase{"Breakable", 1, false, 930, true},
                                           LayerCase{"DefaultBreakable", 0, false, 930, true},
                                           LayerCase{"DefaultAppleFirst", 0, true, 1000, true},
                                           LayerCase{"OtherLayer", 5, false, 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::shottest
