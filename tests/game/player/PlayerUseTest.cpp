// The use input and its interaction probe.
#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/Pickups.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/MovementController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponHolder.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::PlayerLevel;

namespace {

/// Counts the use messages it receives.
class UseReceiver : public Component {
    ENGINE_COMPONENT(UseReceiver, Component)
public:
    static void Reflect(TypeBuilder<UseReceiver>& t) {
        // Registered under the names that the use messages carry, so that a message sent by name
        // can be matched to its method.
        t.Method("PickUpItem", &UseReceiver::PickUpItem)
            .Method("ActivateObject", &UseReceiver::ActivateObject);
    }
    // Only this message carries an argument. The user is kept so that a test can check that the
    // player's object was passed.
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
        // The camera's pose is read after the level has run. The distance is to the box's centre:
        // its half size is 0.25, so at 1.5 the near face is about 1.25 away when the camera looks
        // straight at it, and at 3.0 about 2.75.
        box->GetTransform().SetPosition(cam.Position() + cam.Forward() * distance);
        box->AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        // Lets the probe meet the box once, so tests may read the reticle's state straight after
        // construction.
        level.Frame();
    }
    /// Holds the use input for `seconds` of game time, then releases it.
    void HoldUse(double seconds) {
        // No frame runs after the input is cleared, so the player has not yet seen the release
        // when this returns. The caller has to run frames for anything to follow from it.
        level.input->useHold = true;
        level.Run(seconds);
        level.input->useHold = false;
    }
};

}  // namespace

TEST(PlayerUse, ATapOnAUsableObjectSendsBothMessagesOnceAfterTheRelease) {
    UseLevel u(1.5f);
    auto& receiver = u.box->AddComponent<UseReceiver>();
    // A hold of 0.2 s is short enough to count as a tap; the long-press test holds for 1.0 s and
    // expects nothing.
    u.HoldUse(0.2);
    // The frame with the button up first records the release; the one after it acts.
    u.level.Frame();
    EXPECT_EQ(receiver.pickups, 0);
    u.level.Frame();
    EXPECT_EQ(receiver.pickups, 1);
    EXPECT_EQ(receiver.activations, 1);
    EXPECT_EQ(receiver.lastUser.Get(), u.level.playerObject);
    // Acting on the tap sets the press time back to -8 and drops the object, so the same tap
    // cannot be acted on again. The 30 further frames below confirm that the count stays at 1.
    EXPECT_EQ(u.level.player->usePressTime, -8);
    EXPECT_FALSE(u.level.player->objToPickup);
    u.level.Frame(30);
    EXPECT_EQ(receiver.pickups, 1);
}

TEST(PlayerUse, ALongPressSendsNothing) {
    UseLevel u(1.5f);
    auto& receiver = u.box->AddComponent<UseReceiver>();
    u.HoldUse(1.0);
    // Ten frames are well beyond the two that a tap needs after its release, so a message that was
    // merely late would still be caught.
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
    // Beyond reach the probe does not even change the reticle, so the object is ignored before the
    // use input matters.
    EXPECT_FALSE(u.level.player->crosshairTextureState);
}

TEST(PlayerUse, TheReticleShowsThePickupWhileAimedAtAndComesBack) {
    UseLevel u(1.5f);
    game::FPSPlayer& p = *u.level.player;
    // Already true without another frame, because the constructor ran one with the box in place.
    EXPECT_TRUE(p.crosshairTextureState);
    EXPECT_EQ(p.CrosshairGuiTexture->texture, p.pickupTex);
    EXPECT_EQ(p.CrosshairGuiTexture->color, p.pickupReticleColor);
    u.level.engine->Destroy(*u.box);
    // After these frames the probe has nothing left to report, and the aiming texture must be back
    // in place of the pickup one.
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
        UseLevel u(1.5f);
        game::FPSPlayer& p = *u.level.player;
        // Three different textures, so that a wrong choice shows up as a wrong handle. They are
        // assigned after the level has started and take effect in the frames run below.
        const TextureHandle pickup = TextureLibrary::Find("Dot");
        const TextureHandle noPickup = TextureLibrary::Find("Checker");
        const TextureHandle own = TextureLibrary::Find("Noise");
        p.pickupReticle = pickup;
        p.noPickupReticle = noPickup;
        if (c.kind == 1 || c.kind == 2) {
            auto& w = u.box->AddComponent<kit::WeaponPickup>();
            // Weapon 0 is one the player already carries. With removeOnUse set the pickup still
            // shows its own reticle; without it the no-pickup reticle takes over.
            w.weaponNumber = 0;
            w.removeOnUse = c.kind == 2;
            w.weaponPickupReticle = own;
        } else if (c.kind == 3) {
            u.box->AddComponent<kit::HealthPickup>().healthPickupReticle = own;
        } else if (c.kind == 4) {
            // The ammo pickup is given no reticle of its own here, so the player's general pickup
            // reticle is expected.
            u.box->AddComponent<kit::AmmoPickup>();
        }
        u.level.Frame(2);
        const std::string e = c.expected;
        // Both "weaponOwn" and "healthOwn" fall through to the last branch, because the same
        // texture was given to whichever pickup the case added.
        const TextureHandle expected = e == "pickup" ? pickup : e == "noPickup" ? noPickup : own;
        EXPECT_EQ(p.pickupTex, expected) << c.name;
    }
}

TEST(PlayerUse, HoldingUseOnAFollowerCommandsItOnce) {
    // The box needs no usable tag here: layer 13 and the character component make it a target.
    UseLevel u(1.5f, "Untagged", 13);
    auto& ai = u.box->AddComponent<kit::CharacterAI>();
    u.level.Frame();
    u.level.input->useHold = true;
    // Thirty frames of one hold must count as a single command. If it were repeated in each frame,
    // the follow state would keep flipping and its final value would depend on the number of
    // frames.
    u.level.Frame(30);
    EXPECT_TRUE(ai.followPlayer);
    u.level.input->useHold = false;
    // A frame with the input up ends the first hold; without it the next frame would continue that
    // hold and the second command would not be given.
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
    // Written straight into the walker to make the player sprint. The box stays where it is, so
    // the cleared reticle can only come from the probe resting.
    u.level.walker->canRun = true;
    u.level.walker->inputY = 1;
    u.level.Frame();
    EXPECT_FALSE(p.crosshairTextureState);
    EXPECT_FALSE(p.canBackstab);
}

namespace {

/// The rig's use button, given a look (a disc) as the level's rig has.
struct UseButton {
    kit::TouchButton* button = nullptr;
    Sprite* look = nullptr;
    explicit UseButton(PlayerLevel& level) {
        button = level.rig->FindButton(kit::TouchButton::kUse);
        // The look is added so that the test can watch its alpha.
        look = &button->Object().AddComponent<Sprite>();
        look->shape = SpriteShape::Circle;
    }
    // Visibility is judged by alpha and not by the object's active state, since the button's
    // object stays active while it is hidden.
    bool Shown() const { return look->alpha > 0; }
};

}  // namespace

TEST(PlayerUse, TheUseButtonShowsAndIsOfferedExactlyWhileTheProbeFindsSomethingUsable) {
    // A row differs from a usable one in reach, tag or layer, so a failure points at the condition
    // that was misjudged. The two character rows differ in the layer alone: 13 is found, 0 is not.
    const struct {
        const char* what;
        float distance;
        const char* tag;
        int layer;
        bool follower;
        bool shown;
    } cases[] = {
        {"a usable object in reach", 1.5f, "Usable", 0, false, true},
        {"a usable object beyond reach", 3.0f, "Usable", 0, false, false},
        {"an untagged object in reach", 1.5f, "Untagged", 0, false, false},
        {"a character that follows on use", 1.5f, "Untagged", 13, true, true},
        {"a character on another layer", 1.5f, "Untagged", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseLevel u(c.distance, c.tag, c.layer);
        // Added after the constructor's frame, so the frames below are the first in which the
        // probe can see a character on the box.
        if (c.follower) u.box->AddComponent<kit::CharacterAI>();
        UseButton use(u.level);
        u.level.Frame(2);
        EXPECT_EQ(use.Shown(), c.shown);
        EXPECT_EQ(use.button->offered, c.shown);
        EXPECT_EQ(use.button->Responsive(), c.shown);
        EXPECT_TRUE(use.button->Object().ActiveSelf()) << "hidden by its look, never deactivated";
        EXPECT_TRUE(u.level.fireButton->Responsive()) << "the other controls are untouched";
    }
}

TEST(PlayerUse, TheUseButtonGoesWhenTheObjectDoesAndStaysSwitchedOffWithTheRig) {
    UseLevel u(1.5f);
    UseButton use(u.level);
    // The look was added after the constructor's frame and needs one more to receive its alpha.
    u.level.Frame();
    ASSERT_TRUE(use.Shown());
    ASSERT_TRUE(use.button->Responsive());

    // A panel switches every rig control off: the use button too, though it is still offered;
    // back on, it responds again.
    for (kit::TouchButton* b : u.level.rig->Buttons()) b->isEnabled = false;
    u.level.Frame();
    // Being offered and being enabled are separate conditions. The probe still offers the button,
    // but it responds only if it is also enabled and its object is active.
    EXPECT_TRUE(use.button->offered);
    EXPECT_FALSE(use.button->Responsive());
    for (kit::TouchButton* b : u.level.rig->Buttons()) b->isEnabled = true;
    u.level.Frame();
    EXPECT_TRUE(use.button->Responsive());

    // The rig's object switched off (the level-completed panel, the action camera) takes the
    // use button with it.
    u.level.rig->Object().SetActive(false);
    u.level.Frame();
    EXPECT_FALSE(use.button->Responsive());
    u.level.rig->Object().SetActive(true);
    u.level.Frame();
    EXPECT_TRUE(use.button->Responsive());

    // Nothing usable left: hidden and withdrawn, and switching the rig's controls back on (as a
    // closing panel does) does not bring it back.
    u.level.engine->Destroy(*u.box);
    u.level.Frame(2);
    EXPECT_FALSE(use.Shown());
    EXPECT_FALSE(use.button->Responsive());
    for (kit::TouchButton* b : u.level.rig->Buttons()) b->isEnabled = true;
    u.level.Frame();
    EXPECT_FALSE(use.button->Responsive());
    EXPECT_FALSE(use.Shown());
}
