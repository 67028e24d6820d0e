// Every device acts through the rig's buttons: a key, a mouse button, a gamepad button and a
// touch each press the button they are bound to, and none of them does anything while the
// button is off.

#include "tests/kit/controls/RigTestSupport.h"

namespace kittest {
namespace {

// The order must match the `devices` names in the stream operator below, which uses the value as
// an index.
enum class Device { Key, Mouse, Pad, Touch };

// One way to press one button. `device` decides which of the remaining fields counts; the others
// keep their defaults and are ignored.
struct BindingCase {
    std::string button;
    Device device;
    std::string key;
    MouseButton mouse = MouseButton::Left;
    GamepadButton pad = GamepadButton::A;
};

// GoogleTest prints a parameter through this operator, so a failing case is named, for example
// "Zoom by key Z", instead of being dumped as bytes.
std::ostream& operator<<(std::ostream& os, const BindingCase& c) {
    const char* devices[] = {"key", "mouse", "pad", "touch"};
    return os << c.button << " by " << devices[static_cast<int>(c.device)] << " " << c.key;
}

/// What the reader shows in the frame the button goes down.
bool ShowsPress(const kit::InputReader& r, const std::string& button) {
    if (button == "Fire") return r.firePress && r.fireHold;
    if (button == "Zoom") return r.zoomPress && r.zoomHold;
    if (button == "Use") return r.usePress && r.useHold;
    if (button == "Pause") return r.pausePress;
    if (button == "Bullet Time") return r.bulletTimePress;
    // An unknown name never counts as pressed, so a misspelt button fails the press check instead
    // of passing quietly.
    return false;
}

// fireRelease is included on purpose: a button that is off must not give a release edge either.
// Look values are not covered.
bool ShowsAnything(const kit::InputReader& r) {
    return r.pausePress || r.bulletTimePress || r.zoomHold || r.zoomPress || r.useHold ||
           r.usePress || r.fireHold || r.firePress || r.fireRelease;
}

class BindingTest : public RigTest, public ::testing::WithParamInterface<BindingCase> {
protected:
    BindingTest() {
        BuildRig();
        reader = &MakeReader();
        // Settles the mouse capture (it takes effect for the next frame's events).
        Frame();
    }

    // Puts the case's device down or up. The helpers also let a frame pass, so the reader can be
    // checked directly afterwards.
    void Act(bool down) {
        const BindingCase& c = GetParam();
        switch (c.device) {
            case Device::Key:
                Key(c.key, down);
                break;
            case Device::Mouse:
                Mouse(c.mouse, down);
                break;
            case Device::Pad:
                Pad(c.pad, down);
                break;
            case Device::Touch:
                // The finger touches the button's own centre, so each touch case presses the
                // button it names.
                Finger(0, down ? PointerPhase::Down : PointerPhase::Up, CentreOf(c.button));
                break;
        }
    }

    kit::InputReader* reader = nullptr;
};

TEST_P(BindingTest, PressesItsButton) {
    Act(true);
    EXPECT_TRUE(ShowsPress(*reader, GetParam().button));
    Act(false);
    EXPECT_FALSE(ShowsPress(*reader, GetParam().button));
}

TEST_P(BindingTest, DoesNothingWhileTheButtonIsNotEnabled) {
    // Switched off before the press, so no earlier hold is involved. `at` throws for a name the
    // rig does not have, where [] would add an empty entry.
    buttons.at(GetParam().button)->isEnabled = false;
    Act(true);
    EXPECT_FALSE(ShowsAnything(*reader));
    Act(false);
    EXPECT_FALSE(ShowsAnything(*reader));
}

TEST_P(BindingTest, DoesNothingWhileTheButtonComponentIsDisabled) {
    // The second way to turn a button off: the component's own enabled state instead of the
    // isEnabled flag. Both must silence it for every device.
    buttons.at(GetParam().button)->SetEnabled(false);
    Act(true);
    EXPECT_FALSE(ShowsAnything(*reader));
    Act(false);
    EXPECT_FALSE(ShowsAnything(*reader));
}

INSTANTIATE_TEST_SUITE_P(
    Rig, BindingTest,
    ::testing::Values(BindingCase{"Fire", Device::Key, "Space"},
                      BindingCase{"Fire", Device::Mouse, "", MouseButton::Left},
                      BindingCase{"Fire", Device::Pad, "", {}, GamepadButton::RightTrigger},
                      BindingCase{"Fire", Device::Touch, ""}, BindingCase{"Zoom", Device::Key, "Z"},
                      BindingCase{"Zoom", Device::Mouse, "", MouseButton::Right},
                      BindingCase{"Zoom", Device::Pad, "", {}, GamepadButton::LeftTrigger},
                      BindingCase{"Zoom", Device::Touch, ""}, BindingCase{"Use", Device::Key, "E"},
                      BindingCase{"Use", Device::Pad, "", {}, GamepadButton::A},
                      BindingCase{"Use", Device::Touch, ""}, BindingCase{"Pause", Device::Key, "P"},
                      BindingCase{"Pause", Device::Key, "Escape"},
                      BindingCase{"Pause", Device::Pad, "", {}, GamepadButton::Start},
                      BindingCase{"Pause", Device::Touch, ""},
                      BindingCase{"Bullet Time", Device::Key, "T"},
                      BindingCase{"Bullet Time", Device::Pad, "", {}, GamepadButton::Y},
                      BindingCase{"Bullet Time", Device::Touch, ""}));

class RigButtonTest : public RigTest {
protected:
    RigButtonTest() {
        BuildRig();
        reader = &MakeReader();
        Frame();
    }
    kit::InputReader* reader = nullptr;
};

// Press and release are edges that last one frame, while hold stays true from the one to the other
// and is already false in the release frame.
TEST_F(RigButtonTest, HoldAndReleaseEdgesOfFire) {
    Key("Space", true);
    EXPECT_TRUE(reader->firePress);
    EXPECT_TRUE(reader->fireHold);
    EXPECT_FALSE(reader->fireRelease);
    Frame();
    EXPECT_FALSE(reader->firePress);
    EXPECT_TRUE(reader->fireHold);
    Key("Space", false);
    EXPECT_FALSE(reader->fireHold);
    EXPECT_TRUE(reader->fireRelease);
    Frame();
    EXPECT_FALSE(reader->fireRelease);
}

TEST_F(RigButtonTest, PressAndReleaseWithinOneFrameReadAsBothEdges) {
    // Both events are injected before a single frame, which the Key helper could not do. A tap
    // shorter than a frame must not be lost: it gives both edges, and no hold because the key is
    // up again.
    input->InjectKey(InputSystem::KeyFromName("Space"), true);
    input->InjectKey(InputSystem::KeyFromName("Space"), false);
    Frame();
    EXPECT_TRUE(reader->firePress);
    EXPECT_TRUE(reader->fireRelease);
    EXPECT_FALSE(reader->fireHold);
}

TEST_F(RigButtonTest, TwoDevicesOnOneButtonMakeOnePress) {
    Key("Space", true);
    Finger(0, PointerPhase::Down, CentreOf("Fire"));
    // The key's press edge ended with the frame in which the finger came down, and the finger adds
    // no second one since the button is already held. The release likewise waits for the last
    // device to let go.
    EXPECT_FALSE(reader->firePress);
    EXPECT_TRUE(reader->fireHold);
    Key("Space", false);
    EXPECT_TRUE(reader->fireHold) << "the finger still holds it";
    EXPECT_FALSE(reader->fireRelease);
    Finger(0, PointerPhase::Up, CentreOf("Fire"));
    EXPECT_TRUE(reader->fireRelease);
}

TEST_F(RigButtonTest, AButtonTurnedOffWhileHeldDropsThePressWithoutARelease) {
    Finger(0, PointerPhase::Down, CentreOf("Fire"));
    Key("Space", true);
    ASSERT_TRUE(reader->fireHold);
    // Turning the button off is not the player letting go, so the hold ends without a release edge
    // that could, say, loose a shot.
    buttons["Fire"]->isEnabled = false;
    Frame();
    EXPECT_FALSE(reader->fireHold);
    EXPECT_FALSE(reader->fireRelease);
    // Back on while both are still held: neither counts until pressed anew.
    buttons["Fire"]->isEnabled = true;
    Frame();
    EXPECT_FALSE(reader->fireHold);
    EXPECT_FALSE(reader->firePress);
    // The finger stays down throughout. Its old, dropped press must not hide the key's new one, or
    // firePress would stay false here.
    Key("Space", false);
    Key("Space", true);
    EXPECT_TRUE(reader->firePress);
}

// What a finger does is settled where it lands. If it were decided anew on each move, sliding off
// the dead button would start turning the view.
TEST_F(RigButtonTest, AFingerOnAnOffButtonDoesNotTurnTheView) {
    buttons["Fire"]->isEnabled = false;
    // The finger lands on the switched-off button and slides over the look area.
    Finger(0, PointerPhase::Down, CentreOf("Fire"));
    Finger(0, PointerPhase::Move, LookPoint());
    Finger(0, PointerPhase::Move, LookPoint() + Vec2(50, 0));
    EXPECT_FALSE(reader->fireHold);
    EXPECT_EQ(reader->lookX, 0);
}

TEST_F(RigButtonTest, ExtraKeysFromTheButtonsList) {
    // The listed keys add to the standard bindings; they replace them only once defaultBindings is
    // false, as the second half shows.
    buttons["Use"]->keys = {"F"};
    Key("F", true);
    EXPECT_TRUE(reader->usePress);
    Key("F", false);
    buttons["Use"]->defaultBindings = false;
    Key("E", true);
    EXPECT_FALSE(reader->usePress) << "the standard binding is off";
    Key("F", true);
    EXPECT_TRUE(reader->usePress);
}

TEST_F(RigButtonTest, TheUiTakesAPointerBeforeTheRig) {
    // A panel's button over the fire button gets the touch.
    SceneObject& panel = engine->CreateObject("Panel");
    Button& cover = panel.AddComponent<Button>();
    // Stretching with no extra size makes the cover fill the whole area, and the depth puts it
    // above the rig's controls.
    cover.anchor = Anchor::Stretch;
    cover.size = {0, 0};
    cover.depth = 10;
    Finger(0, PointerPhase::Down, CentreOf("Fire"));
    EXPECT_FALSE(reader->fireHold);
}

TEST_F(RigButtonTest, NoActiveRigReadsAllClear) {
    Key("Space", true);
    ASSERT_TRUE(reader->fireHold);
    // Fire is held when the rig goes away. The reader must drop that hold, and since ShowsAnything
    // also looks at fireRelease, must do so without a release.
    rigObject->SetActive(false);
    Frame();
    EXPECT_EQ(kit::TouchRig::Current(), nullptr);
    EXPECT_FALSE(ShowsAnything(*reader));
}

TEST_F(RigButtonTest, TheLatestLiveRigIsTheActiveOne) {
    SceneObject& second = engine->CreateObject("Second Rig");
    kit::TouchRig& other = second.AddComponent<kit::TouchRig>();
    EXPECT_EQ(kit::TouchRig::Current(), &other);
    // Hiding the newer rig hands control back to the older one, and showing it again takes control
    // once more, so the choice follows what is active now.
    second.SetActive(false);
    EXPECT_EQ(kit::TouchRig::Current(), rig);
    second.SetActive(true);
    EXPECT_EQ(kit::TouchRig::Current(), &other);
    // Only the active rig's buttons answer: the second rig has no "Fire".
    Key("Space", true);
    EXPECT_FALSE(reader->fireHold);
}

TEST_F(RigButtonTest, ButtonsListsTheActiveDescendants) {
    // The five are Fire, Zoom, Use, Pause and Bullet Time. A deactivated button leaves both the
    // list and the search by name.
    EXPECT_EQ(rig->Buttons().size(), 5u);
    buttons["Fire"]->Object().SetActive(false);
    EXPECT_EQ(rig->Buttons().size(), 4u);
    EXPECT_EQ(rig->FindButton("Fire"), nullptr);
    EXPECT_EQ(rig->FindButton("Zoom"), buttons["Zoom"]);
}

TEST_F(RigButtonTest, AReaderDrivenByCodeKeepsItsValues) {
    // With reading from the rig turned off, the reader leaves its fields alone. Otherwise this
    // frame would clear pausePress, as no button is down.
    reader->readFromRig = false;
    reader->pausePress = true;
    Frame();
    EXPECT_TRUE(reader->pausePress);
}

TEST_F(RigTest, TheRigFadesOutWhileNoButtonRespondsAndBackWhenOneDoes) {
    BuildRig();
    auto& root = *rigObject->GetComponent<Widget>();
    Frame();
    EXPECT_FLOAT_EQ(root.alpha, 1);

    // A panel switches every button off: the controls fade out over the rig's fade time.
    for (auto& [name, button] : buttons) button->isEnabled = false;
    // The fade time in frames at 60 a second, rounded to the nearest. A fade of 0.25 s gives 15;
    // after 7 of them alpha is about 0.53, well inside the wide limits below.
    const int fadeFrames = static_cast<int>(rig->fadeTime * 60 + 0.5f);
    for (int i = 0; i < fadeFrames / 2; ++i) Frame();
    EXPECT_GT(root.alpha, 0.2f);
    EXPECT_LT(root.alpha, 0.8f);
    // Together with the first half this runs past the end of the fade, so alpha must stop at 0 and
    // not go below it.
    for (int i = 0; i < fadeFrames; ++i) Frame();
    EXPECT_FLOAT_EQ(root.alpha, 0);

    // One button back is enough: the rig shows again.
    buttons["Pause"]->isEnabled = true;
    // One frame more than the fade, to make up for the rounding; alpha must then stop at exactly
    // 1.
    for (int i = 0; i < fadeFrames + 1; ++i) Frame();
    EXPECT_FLOAT_EQ(root.alpha, 1);
}

}  // namespace
}  // namespace kittest
