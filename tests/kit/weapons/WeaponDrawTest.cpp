// The bow's draw-and-release rule: no shot below one arrow, the draw strength from the held game
// time and its cap, slow motion stretching the draw, the fire rate on both clocks, a draw
// dropped from outside, the launch of a pooled projectile and the game's part of a shot (the
// player's start of it, each projectile's hand-off).
#include <glm/geometric.hpp>

#include <algorithm>

#include "kit/controls/InputReader.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"
#include "tests/kit/support/StandInGame.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::InputReader;
using kit::Weapon;

namespace {

class WeaponDraw : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        SceneObject& player = Object("Player");
        input = &player.AddComponent<InputReader>();
        input->readFromRig = false;
        SceneObject& bowObject = Object("Bow", {0, 1.5f, 0}, &player.GetTransform());
        bow = &bowObject.AddComponent<Weapon>();
        bow->ammo = 5;
        bow->maxHoldTime = 1.2f;
        bow->fireRate = 0.1f;
        // Shots by ray into the empty sky: nothing in the range but the ground far below.
        bow->range = 1;
        Frames(1);
    }

    /// Holds "Fire" for `heldFrames` frames and releases it in the next one: the draw starts in
    /// the first held frame and is released heldFrames frames of game time later.
    void Draw(int heldFrames) {
        input->fireHold = true;
        Frames(heldFrames);
        input->fireHold = false;
        Frames(1);
    }

    InputReader* input = nullptr;
    Weapon* bow = nullptr;
};

TEST_F(WeaponDraw, NoDrawAndNoShotWithoutAnArrow) {
    struct Case {
        const char* name;
        int ammo;
        bool doReload;
        int bulletsLeft;
    } cases[] = {{"empty bow", 0, false, 0}, {"empty magazine, nothing to reload", 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bow->ammo = c.ammo;
        bow->doReload = c.doReload;
        bow->bulletsLeft = c.bulletsLeft;
        input->fireHold = true;
        Frames(20);
        EXPECT_FALSE(bow->shooting);
        input->fireHold = false;
        Frames(1);
        EXPECT_EQ(bow->shotsFired, 0);
        EXPECT_FLOAT_EQ(bow->fireHoldMult, 0);
        EXPECT_EQ(bow->ammo, c.ammo);
    }
}

TEST_F(WeaponDraw, DrawsWhileHeldAndShootsOnRelease) {
    input->fireHold = true;
    Frames(15);
    EXPECT_TRUE(bow->shooting);
    EXPECT_EQ(bow->shotsFired, 0);
    EXPECT_NEAR(bow->fireHoldMult, 14 * kStep / 1.2f, 1e-4);
    input->fireHold = false;
    Frames(1);
    EXPECT_FALSE(bow->shooting);
    EXPECT_EQ(bow->shotsFired, 1);
    EXPECT_NEAR(bow->shootStartTime, Time::Game(), 1e-5);
    // The fire sequence spends the arrow.
    EXPECT_EQ(bow->ammo, 4);
}

TEST_F(WeaponDraw, StrengthIsHeldGameTimeOverMaxHoldTimeCappedAtOne) {
    struct Case {
        int heldFrames;
        float strength;
    } cases[] = {{15, 0.25f}, {30, 0.5f}, {60, 1.0f}, {150, 1.0f}};
    int shots = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        Draw(c.heldFrames);
        EXPECT_EQ(bow->shotsFired, ++shots);
        EXPECT_NEAR(bow->fireHoldMult, c.strength, 1e-4);
        // Past the fire rate on both clocks before the next draw.
        Frames(10);
    }
}

TEST_F(WeaponDraw, SlowMotionStretchesTheDraw) {
    Time::SetScale(0.5f);
    // 30 frames of real time are 0.3 s of game time.
    Draw(30);
    EXPECT_EQ(bow->shotsFired, 1);
    EXPECT_NEAR(bow->fireHoldMult, 0.25f, 1e-4);
    Time::SetScale(1);
}

TEST_F(WeaponDraw, AnArrowTakenAwayDuringTheDrawLeavesNoShot) {
    bow->ammo = 1;
    input->fireHold = true;
    Frames(10);
    bow->ammo = 0;
    input->fireHold = false;
    Frames(1);
    EXPECT_EQ(bow->shotsFired, 0);
    EXPECT_FALSE(bow->shooting);
}

TEST_F(WeaponDraw, NextDrawWaitsForTheFireRateAndTheActionCameraDelay) {
    struct Case {
        float fireRate;
        double wait;  ///< from the shot to the next draw, s (both clocks run alike here)
    } cases[] = {{0.1f, Weapon::kMinShotInterval}, {0.6f, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fireRate);
        bow->fireRate = c.fireRate;
        Draw(5);
        const double shot = Time::Game();
        input->fireHold = true;
        while (!bow->shooting && Time::Game() < shot + 2) Frames(1);
        ASSERT_TRUE(bow->shooting);
        EXPECT_NEAR(bow->DrawStartTime() - shot, c.wait, kStep / 2 + 1e-6);
        input->fireHold = false;
        Frames(40);
    }
}

TEST_F(WeaponDraw, ADrawClearedFromOutsideIsDroppedUntilFireIsPressedAgain) {
    input->fireHold = true;
    Frames(10);
    ASSERT_TRUE(bow->shooting);
    bow->shooting = false;
    Frames(10);
    EXPECT_FALSE(bow->shooting);
    input->fireHold = false;
    Frames(1);
    EXPECT_EQ(bow->shotsFired, 0);
    EXPECT_FLOAT_EQ(bow->fireHoldMult, 0);
    Draw(10);
    EXPECT_EQ(bow->shotsFired, 1);
}

TEST_F(WeaponDraw, AMagazineWeaponReloadsFromItsArrowsAndSpendsTheLoadedOnes) {
    bow->doReload = true;
    bow->bulletsPerClip = 3;
    bow->bulletsToReload = 3;
    bow->bulletsLeft = 0;
    bow->ammo = 5;
    bow->reloadLastTime = 0.5f;
    Frames(1);
    EXPECT_TRUE(bow->lastReload);
    input->fireHold = true;
    Frames(5);
    EXPECT_FALSE(bow->shooting) << "no draw while reloading";
    input->fireHold = false;
    RunReal(0.5);
    EXPECT_FALSE(bow->lastReload);
    EXPECT_EQ(bow->bulletsLeft, 3);
    EXPECT_EQ(bow->ammo, 2);
    Draw(10);
    EXPECT_EQ(bow->shotsFired, 1);
    EXPECT_EQ(bow->bulletsLeft, 2);
    EXPECT_EQ(bow->ammo, 2);
}

TEST_F(WeaponDraw, ALetGoWhilePausedShootsNothing) {
    input->fireHold = true;
    Frames(10);
    Time::SetScale(0);
    input->fireHold = false;
    Frames(1);
    EXPECT_FALSE(bow->shooting);
    Time::SetScale(1);
    Frames(5);
    EXPECT_EQ(bow->shotsFired, 0);
    EXPECT_EQ(bow->ammo, 5);
}

TEST_F(WeaponDraw, LaunchImpulseGrowsWithTheDrawWhenPulled) {
    struct Case {
        bool pull;
        float strength;
        float impulse;
    } cases[] = {{true, 0.5f, 30}, {true, 1, 50}, {true, 0, 10}, {false, 0.5f, 40}};
    bow->projectileForce = 40;
    bow->minimumProjForce = 10;
    for (const Case& c : cases) {
        bow->pullProjectileForce = c.pull;
        bow->fireHoldMult = c.strength;
        EXPECT_FLOAT_EQ(bow->LaunchImpulse(), c.impulse) << c.pull << " " << c.strength;
    }
}

TEST_F(WeaponDraw, ReleaseLaunchesAPooledProjectileFromInFrontOfTheCamera) {
    SceneObject& cameraObject = Object("Main Camera", {0, 1.6f, 0});
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    SceneObject& poolObject = Object("Pool");
    auto& pool = poolObject.AddComponent<kit::ObjectPool>();
    pool.pools = {{{"Dart"}, 1}, {{"Dart"}, 2}};
    bow->projectilePoolIndex = 1;
    bow->projSpawnForward = 1.5f;
    bow->projectileForce = 40;
    bow->minimumProjForce = 10;
    Frames(1);

    Draw(30);
    ASSERT_EQ(bow->shotsFired, 1);
    SceneObject* dart = bow->projectile.Get();
    ASSERT_NE(dart, nullptr);
    EXPECT_TRUE(dart->ActiveSelf());
    const auto members = pool.Members(1);
    EXPECT_NE(std::find(members.begin(), members.end(), dart), members.end());
    // Placed 1.5 m in front of the camera, then an impulse of 40 × 0.5 + 10 on a 0.5 kg dart,
    // straight ahead along +Z.
    EXPECT_NEAR(dart->GetTransform().Position().z, 1.5f, 1e-4);
    EXPECT_NEAR(dart->GetTransform().Position().y, 1.6f, 1e-4);
    Frames(1);
    const Vec3 velocity = dart->GetComponent<RigidBody>()->Velocity();
    EXPECT_NEAR(velocity.z, 60, 1e-2);
    EXPECT_NEAR(glm::length(Vec3{velocity.x, velocity.y, 0}), 0, 1e-3);
    EXPECT_NEAR(dart->GetTransform().Position().z, 1.5f + 60 * kStep, 0.01f);
    EXPECT_EQ(bow->ammo, 4);
}

TEST_F(WeaponDraw, EachReleaseStartsAShotOnThePlayerAndHandsItToEveryProjectileLaunched) {
    SceneObject& cameraObject = Object("Main Camera", {0, 1.6f, 0});
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    SceneObject& poolObject = Object("Pool");
    auto& pool = poolObject.AddComponent<kit::ObjectPool>();
    // Pool 0 is never launched from (index 0 shoots by ray); pool 1 holds two darts.
    pool.pools = {{{"Dart"}, 1}, {{"Dart"}, 2}};
    bow->projectilePoolIndex = 1;
    bow->projectileCount = 2;
    Frames(1);
    std::vector<kitstandin::StandInArrow*> arrows;
    for (SceneObject* dart : pool.Members(1))
        arrows.push_back(&dart->AddComponent<kitstandin::StandInArrow>());
    ASSERT_EQ(arrows.size(), 2u);

    // Without a player the shot has no number.
    Draw(10);
    ASSERT_EQ(bow->shotsFired, 1);
    for (const kitstandin::StandInArrow* arrow : arrows) {
        EXPECT_EQ(arrow->shots, std::vector<int>{0});
        EXPECT_EQ(arrow->lastBow, bow);
    }

    auto& player =
        bow->Object().GetTransform().Parent()->Object().AddComponent<kitstandin::StandInPlayer>();
    bow->FPSPlayerComponent = &player;
    player.nextShot = 7;
    Frames(10);
    Draw(10);
    ASSERT_EQ(bow->shotsFired, 2);
    EXPECT_EQ(player.calls, std::vector<std::string>{"ShotReleased"}) << "once per release";
    for (const kitstandin::StandInArrow* arrow : arrows)
        EXPECT_EQ(arrow->shots, (std::vector<int>{0, 7}));
    EXPECT_EQ(bow->ammo, 3);
}

}  // namespace
