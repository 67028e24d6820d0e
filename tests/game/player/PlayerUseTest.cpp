// The use input and its interaction probe.
#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/Pickups.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/MovementController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/TextureLibrary.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::PlayerLevel;

namespace {

/// Counts the use messages it receives.
class UseReceiver : public Component {
    ENGINE_COMPONENT(UseReceiver, Component)
public:
    // Registers both handlers by name, so a sender that knows nothing of this test type can still
    // reach them.
    static void Reflect(TypeBuilder<UseReceiver>& t) {
        t.Method("PickUpItem", &UseReceiver::PickUpItem)
            .Method("ActivateObject", &UseReceiver::ActivateObject);
    }
    void PickUpItem(Ref<SceneObject> user) {
        ++pickups;
        lastUser = user;
    }
    void ActivateObject() { ++activations; }
    int pickups = 0;
    int activations = 0;
    Ref<SceneObject> lastUser;
};

/// A started level, past the probe's wait after the start, with a box in front of the camera.
struct UseLevel {
    PlayerLevel level;
    SceneObject* box = nullptr;
    UseLevel(float distance, const char* tag = "Usable", int layer = 0) {
        TypeOf<UseReceiver>();
        level.Start();
        level.Run(0.5);
        Transform& cam = level.camera->GetTransform();
        box = &level.engine->CreateObject("Box");
        box->SetTag(tag);
        box->SetLayer(layer);
        // The distance runs along the view from the camera to the centre of the box. The box is
        // 0.5 wide, so if it faces the camera squarely its near side is 0.25 closer: 1.25 for a
        // distance of 1.5, and 2.75 for 3.0.
        box->GetTransform().SetPosition(cam.Position() + cam.Forward() * distance);
        box->AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        level.Frame();
    }
    /// Holds the use input for `seconds` of game time, then releases it.
    void HoldUse(double seconds) {
        // The input is released only after the last held frame, so no frame has seen the button up
        // when this returns. Each test has to run the frames in which the release is noticed.
        level.input->useHold = true;
        level.Run(seconds);
        level.input->useHold = false;
    }
};

}  // namespace

TEST(PlayerUse, ATapOnAUsableObjectSendsBothMessagesOnceAfterTheRelease) {
    UseLevel u(1.5f);
    auto& receiver = u.box->AddComponent<UseReceiver>();
    u.HoldUse(0.2);
    // The frame with the button up first records the release; the one after it acts.
    u.level.Frame();
    EXPECT_EQ(receiver.pickups, 0);
    u.level.Frame();
    EXPECT_EQ(receiver.pickups, 1);
    EXPECT_EQ(receiver.activations, 1);
    EXPECT_EQ(receiver.lastUser.Get(), u.level.playerObject);
    // Acting on the tap puts the press time back to -8 and drops the target. The 30 extra frames
    // below then show that one tap is not answered twice.
    EXPECT_EQ(u.level.player->usePressTime, -8);
    EXPECT_FALSE(u.level.player->objToPickup);
    u.level.Frame(30);
    EXPECT_EQ(receiver.pickups, 1);
}

TEST(PlayerUse, ALongPressSendsNothing) {
    UseLevel u(1.5f);
    auto& receiver = u.box->AddComponent<UseReceiver>();
    // The target and distance match the tap test, so the hold of 1.0 s instead of 0.2 s is the
    // only thing that can suppress the messages. The ten frames afterwards leave room for a late
    // reaction to the release.
    u.HoldUse(1.0);
    u.level.Frame(10);
    EXPECT_EQ(receiver.pickups, 0);
    EXPECT_EQ(receiver.activations, 0);
}

TEST(PlayerUse, AUsableObjectOutOfReachIsIgnored) {
    UseLevel u(3.0f);
    auto& receiver = u.box->AddComponent<UseReceiver>();
    u.HoldUse(0.2);
    u.level.Frame(5);
    EXPECT_EQ(receiver.pickups, 0);
    EXPECT_FALSE(u.level.player->crosshairTextureState);
}

TEST(PlayerUse, TheReticleShowsThePickupWhileAimedAtAndComesBack) {
    UseLevel u(1.5f);
    game::FPSPlayer& p = *u.level.player;
    // This holds without another frame because the UseLevel constructor ends with one, in which
    // the probe has already found the box.
    EXPECT_TRUE(p.crosshairTextureState);
    EXPECT_EQ(p.CrosshairGuiTexture->texture, p.pickupTex);
    EXPECT_EQ(p.CrosshairGuiTexture->color, p.pickupReticleColor);
    u.level.engine->Destroy(*u.box);
    u.level.Frame(2);
    EXPECT_FALSE(p.crosshairTextureState);
    EXPECT_FALSE(p.canBackstab);
    EXPECT_EQ(p.CrosshairGuiTexture->texture, p.aimingReticle);
}

TEST(PlayerUse, PickupReticleTable) {
    struct Case {
        const char* name;
        int kind;  ///< 0 none, 1 weapon carried, 2 weapon carried removeOnUse, 3 health, 4 ammo
        const char* expected;
    };
    for (const Case& c : {Case{"none", 0, "pickup"}, Case{"carried", 1, "noPickup"},
                          Case{"carriedRemoved", 2, "weaponOwn"}, Case{"health", 3, "healthOwn"},
                          Case{"ammo", 4, "pickup"}}) {
        // Each case gets a fresh level, so a pickup component or reticle from one row cannot
        // affect the next.
        UseLevel u(1.5f);
        game::FPSPlayer& p = *u.level.player;
        const TextureHandle pickup = TextureLibrary::Find("Dot");
        const TextureHandle noPickup = TextureLibrary::Find("Checker");
        const TextureHandle own = TextureLibrary::Find("Noise");
        p.pickupReticle = pickup;
        p.noPickupReticle = noPickup;
        if (c.kind == 1 || c.kind == 2) {
            auto& w = u.box->AddComponent<kit::WeaponPickup>();
            w.weaponNumber = 0;
            // Rows 1 and 2 differ only in this flag. A carried weapon that stays in place shows
            // the noPickup reticle, while one that is removed on use shows its own.
            w.removeOnUse = c.kind == 2;
            w.weaponPickupReticle = own;
        } else if (c.kind == 3) {
            u.box->AddComponent<kit::HealthPickup>().healthPickupReticle = own;
        } else if (c.kind == 4) {
            u.box->AddComponent<kit::AmmoPickup>();
        }
        // The constructor's frame probed the box before the reticles and the pickup were set, so
        // pickupTex has to be worked out again before it is checked.
        u.level.Frame(2);
        const std::string e = c.expected;
        // Any expected name other than "pickup" and "noPickup" falls through to the pickup's own
        // texture, so "weaponOwn" and "healthOwn" both mean Noise.
        const TextureHandle expected = e == "pickup" ? pickup : e == "noPickup" ? noPickup : own;
        EXPECT_EQ(p.pickupTex, expected) << c.name;
    }
}

TEST(PlayerUse, HoldingUseOnAFollowerCommandsItOnce) {
    // The box has no Usable tag here, so the reaction has to come from the character on layer 13
    // and not from the tap path.
    UseLevel u(1.5f, "Untagged", 13);
    auto& ai = u.box->AddComponent<kit::CharacterAI>();
    u.level.Frame();
    u.level.input->useHold = true;
    // The frame count is even on purpose to the check: a command repeated on every held frame
    // would toggle 30 times and end where it began, and followPlayer would not be true.
    u.level.Frame(30);
    EXPECT_TRUE(ai.followPlayer);
    u.level.input->useHold = false;
    // One frame with the input up arms the command again. Without it the next press would be part
    // of the same hold and followPlayer would stay true.
    u.level.Frame();
    u.level.input->useHold = true;
    u.level.Frame();
    EXPECT_FALSE(ai.followPlayer);
    EXPECT_EQ(u.level.player->AIComponent.Get(), &ai);
}

TEST(PlayerUse, TheProbeRestsWhileSprinting) {
    UseLevel u(1.5f);
    game::FPSPlayer& p = *u.level.player;
    ASSERT_TRUE(p.crosshairTextureState);
    // Being allowed to run and moving forward makes the walker sprint. The box is still there, so
    // the cleared reticle state comes from the sprint and not from a lost target.
    u.level.walker->canRun = true;
    u.level.walker->inputY = 1;
    u.level.Frame();
    EXPECT_FALSE(p.crosshairTextureState);
    EXPECT_FALSE(p.canBackstab);
}
