// The player's set-up: creation and first-frame steps.
#include <gtest/gtest.h>

#include "game/core/Layers.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/player/ZoomManager.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/screen/LevelFade.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenImage.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::LevelOptions;
using gametest::PlayerLevel;

namespace {

// Searches the whole engine by component type, so the caller needs no pointer from the fixture;
// the test checks the result for null before it reads any field.
kit::LevelFade* FindFade(Engine& engine) {
    return engine.FindComponent<kit::LevelFade>();
}

}  // namespace

// The fixture keeps pointers to the parts it built, and the checks compare addresses against them:
// a reference that is merely set, but to another instance, still fails.
TEST(PlayerSetup, FindsTheKitPartsOfTheRig) {
    PlayerLevel level;
    level.Start();
    const game::FPSPlayer& p = *level.player;
    EXPECT_EQ(p.IronsightsComponent.Get(), level.aiming);
    EXPECT_EQ(p.InputComponent.Get(), level.input);
    EXPECT_EQ(p.FPSWalkerComponent.Get(), level.walker);
    EXPECT_EQ(p.MouseLookComponent.Get(), level.look);
    EXPECT_EQ(p.CameraControlComponent.Get(), level.cameraController);
    EXPECT_EQ(p.PlayerWeaponsComponent.Get(), level.holder);
    EXPECT_EQ(p.weaponObj.Get(), &level.holder->Object());
    EXPECT_TRUE(p.WeaponEffectsComponent);
    ASSERT_TRUE(p.NPCMgrObj);
    EXPECT_EQ(p.NPCMgrObj->Name(), "NPC Manager");
    EXPECT_EQ(p.mainCamTransform.Get(), &level.camera->Object());
    EXPECT_EQ(p.myTransform, &level.playerObject->GetTransform());
    // Asserted, because the lines below dereference both. The two fields must hold different
    // sources, not one source under two names.
    ASSERT_TRUE(p.otherfx && p.hitmarkfx);
    EXPECT_NE(p.otherfx.Get(), p.hitmarkfx.Get());
    EXPECT_EQ(p.otherfx->spatialBlend, 0);
    EXPECT_EQ(p.hitmarkfx->spatialBlend, 0);
    EXPECT_EQ(p.usePressTime, 0);
    // The release time starts before the press time (-8 against 0), so the initial pair does not
    // describe a finished press.
    EXPECT_EQ(p.useReleaseTime, -8);
}

TEST(PlayerSetup, ALevelEnteredWithTimeStoppedRunsAtTimeScaleOne) {
    PlayerLevel level;
    // Set after the fixture is built and before the start, so it is the start that has to bring
    // the scale back from 0 to 1.
    Time::SetScale(0);
    level.Start();
    EXPECT_EQ(Time::Scale(), 1);
}

TEST(PlayerSetup, IgnoresTheLayerPairsOfThePlayerArrowsAndDebris) {
    PlayerLevel level;
    level.Start();
    // Layer 12 is also paired with itself. The loop checks both orders of a pair, since ignoring a
    // collision has to hold whichever layer is named first.
    const std::pair<int, int> pairs[] = {{11, 12}, {12, 12}, {8, 2}, {8, 13},
                                         {8, 12},  {8, 11},  {8, 10}};
    for (auto [a, b] : pairs) {
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(a, b)) << a << "-" << b;
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(b, a)) << b << "-" << a;
    }
    // Counter-checks: layers 8 and 12 still collide with layer 0, and 12 still collides with 13
    // although 8 does not. A set-up that switched off a whole layer would pass the loop above and
    // fail here.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(12, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(12, 13));
}

// A level left in slow motion keeps its shortened physics step until the next level's
// regulator runs; the next level still takes the project's step as its normal one.
TEST(PlayerSetup, TakesTheProjectsPhysicsStepNotTheCurrentOne) {
    PlayerLevel level;
    // 0.02 * 0.35 = 0.007, the step that slow motion leaves behind. Were it recorded as the normal
    // step, the next slow motion would shorten it again, to 0.007 * 0.35 = 0.00245.
    Time::SetPhysicsStep(0.02f * 0.35f);
    level.Start();
    EXPECT_FLOAT_EQ(level.player->initialFixedTime, 0.02f);
    // The recorded value is already right after the start, but the step in force is checked only
    // after a frame, because the regulator that writes it runs there.
    level.Frame();
    EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.02f);
}

TEST(PlayerSetup, FadesTheLevelInFromBlackWithoutLoading) {
    PlayerLevel level;
    level.Start();
    kit::LevelFade* fade = FindFade(*level.engine);
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->fadeIn);
    // The fade names the level that is already active, so the scene name alone could not reveal a
    // reload at the end of the fade.
    EXPECT_EQ(fade->sceneName, "L1");
    EXPECT_EQ(fade->fadeLength, 2);
    EXPECT_EQ(fade->fadeColor, (Color{0, 0, 0, 1}));
    // Runs just past the fade's length of 2. A reload would drop the objects the fixture built, so
    // finding the Player afterwards is what shows that nothing was loaded.
    level.Run(2.2);
    EXPECT_EQ(level.engine->ActiveScene().Name(), "L1");
    EXPECT_NE(level.engine->FindObject("Player"), nullptr);
}

TEST(PlayerSetup, DissolvesTheTemplateRootOnlyWhenAsked) {
    for (bool remove : {true, false}) {
        PlayerLevel level;
        // Has to be set before the start, which is why the loop builds a fresh level for both
        // values.
        level.player->removeTemplateRoot = remove;
        level.Start();
        level.Frame();
        Transform* parent = level.playerObject->GetTransform().Parent();
        // With the flag set the player has no parent and no template object is left; without it
        // both remain. Comparing with `remove` covers the two outcomes in one line.
        EXPECT_EQ(parent == nullptr, remove) << remove;
        EXPECT_EQ(level.engine->FindObject("Player Template", true) == nullptr, remove) << remove;
    }
}

TEST(PlayerSetup, CreatesTheDisplaysAndTheReticle) {
    PlayerLevel level;
    level.Start();
    const game::FPSPlayer& p = *level.player;
    // All three displays are created whatever the flags say; the flags decide which are active.
    // With the defaults only health shows.
    ASSERT_TRUE(p.healthGuiObjInstance && p.hungerGuiObjInstance && p.thirstGuiObjInstance);
    EXPECT_TRUE(p.healthGuiObjInstance->ActiveSelf());
    EXPECT_FALSE(p.hungerGuiObjInstance->ActiveSelf());
    EXPECT_FALSE(p.thirstGuiObjInstance->ActiveSelf());
    EXPECT_TRUE(p.helpGuiObjInstance);
    ASSERT_EQ(p.HealthText2.size(), 2u);
    // The first of the two health texts is the same object that HealthText refers to, not a copy
    // of it.
    EXPECT_EQ(p.HealthText2[0].Get(), p.HealthText.Get());
    EXPECT_TRUE(p.healthGuiText);
    ASSERT_TRUE(p.CrosshairGuiTexture && p.hitmarkerGuiTexture);
    EXPECT_EQ(p.CrosshairGuiObjInstance->GetTransform().Position(), (Vec3{0.5f, 0.5f, 0}));
    EXPECT_FALSE(p.hitmarkerGuiTexture->Enabled());
    EXPECT_EQ(p.pickupReticleColor.a, 0.5f);
    EXPECT_EQ(p.hitmarkerGuiTexture->color.a, 0.2f);
}

TEST(PlayerSetup, OptionalDisplaysFollowTheirFlags) {
    PlayerLevel level;
    level.player->showHelpText = false;
    level.player->showHealth = false;
    level.player->usePlayerHunger = true;
    level.Start();
    const game::FPSPlayer& p = *level.player;
    // The flags work in two ways: without help text no object is created at all, while a hidden
    // health display exists and is only inactive.
    EXPECT_FALSE(p.helpGuiObjInstance);
    ASSERT_TRUE(p.healthGuiObjInstance);
    EXPECT_FALSE(p.healthGuiObjInstance->ActiveSelf());
    EXPECT_TRUE(p.hungerGuiObjInstance->ActiveSelf());
}

// (The hit marker, disabled until a hit, takes alpha 0.2 at every late step.)
TEST(PlayerSetup, WithoutTheCrosshairTheReticleIsTransparent) {
    PlayerLevel level;
    level.player->crosshairEnabled = false;
    level.Start();
    const game::FPSPlayer& p = *level.player;
    EXPECT_EQ(p.reticleColor.a, 0);
    EXPECT_EQ(p.CrosshairGuiTexture->color.a, 0);
    // Several frames, so that the steps which set reticle colours after the start also run; none
    // may give the crosshair its alpha back.
    level.Frame(5);
    EXPECT_EQ(p.CrosshairGuiTexture->color.a, 0);
}

TEST(PlayerSetup, FindsTheZoomManagerBeforeItHidesItself) {
    PlayerLevel level;
    level.Start();
    // Both must hold together after the start: the manager's object is inactive, yet the player
    // already refers to it.
    EXPECT_EQ(level.player->zoomManager.Get(), level.zoomManager);
    EXPECT_FALSE(level.zoomManager->Object().ActiveSelf());
}

TEST(PlayerSetup, WithoutAZoomManagerTheFieldStaysEmpty) {
    PlayerLevel level(LevelOptions{.zoomManager = false});
    // A level without the manager is a valid one: the start must get through and leave the
    // reference empty.
    level.Start();
    EXPECT_FALSE(level.player->zoomManager);
}

TEST(PlayerSetup, AnUntunedLevelRunsAtFullSpeedUntilBulletTimeSettlesItAtTheDefaultSlowMotion) {
    // With neither a zoom manager nor level preferences to supply values, the 0.35 expected below
    // can only be a built-in default.
    PlayerLevel level(LevelOptions{.zoomManager = false, .levelPrefs = false});
    level.Start();
    level.Run(1);
    EXPECT_EQ(Time::Scale(), 1);
    level.Tap(&kit::InputReader::bulletTimePress);
    // Time does not have to drop at once; two seconds leave room for the scale to settle before it
    // is compared.
    level.Run(2);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.35f);
}

TEST(PlayerSetup, TheMainCameraLeadsToThePlayer) {
    PlayerLevel level;
    level.Start();
    // The lookup takes no argument, so it must find its own way to the player; the fixture's
    // pointer tells whether it is the right one.
    EXPECT_EQ(game::FindPlayer(), level.player);
}
