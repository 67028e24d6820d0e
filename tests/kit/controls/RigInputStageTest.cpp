// The rig's input stage: several pointers at once, the back key going to a panel first, the
// reader's values fixed before any per-frame step, and the mouse captured only while playing.

#include <limits>
#include <vector>

#include "kit/controls/CameraMover.h"
#include "tests/kit/controls/RigTestSupport.h"

namespace kittest {
namespace {

/// Records the reader's fire press and look as seen from its own steps.
class ReaderProbe : public Component {
    ENGINE_COMPONENT(ReaderProbe, Component)
public:
    static void Reflect(TypeBuilder<ReaderProbe>&) {}
    Ref<kit::InputReader> reader;
    std::vector<bool> framePresses;
    std::vector<bool> physicsPresses;
    void OnFrame() override { framePresses.push_back(reader->firePress); }
    void OnPhysicsStep() override { physicsPresses.push_back(reader->firePress); }
};

class EarlyProbe : public ReaderProbe {
    ENGINE_COMPONENT(EarlyProbe, ReaderProbe)
public:
    static void Reflect(TypeBuilder<EarlyProbe>& t) { t.ExecutionOrder(-1000); }
};

class LateProbe : public ReaderProbe {
    ENGINE_COMPONENT(LateProbe, ReaderProbe)
public:
    static void Reflect(TypeBuilder<LateProbe>& t) { t.ExecutionOrder(1000); }
};

/// A panel that claims the back key while it is up and closes on it.
class BackPanel : public Component {
    ENGINE_COMPONENT(BackPanel, Component)
public:
    static void Reflect(TypeBuilder<BackPanel>&) {}
    int closes = 0;
    int token = 0;
    kit::TouchButton* pause = nullptr;
    void Open() {
        if (pause) pause->isEnabled = false;
        token = kit::RigInput::Get().PushBackHandler(*this, [this] { Close(); });
    }
    void Close() {
        ++closes;
        kit::RigInput::Get().RemoveBackHandler(token);
        // The controls come back in the same frame the key closed the panel.
        if (pause) pause->isEnabled = true;
    }
};

class InputStageTest : public RigTest {
protected:
    InputStageTest() {
        BuildRig();
        reader = &MakeReader();
        Frame();
    }
    kit::InputReader* reader = nullptr;
};

TEST_F(InputStageTest, ALookDragAndAButtonHeldAtOnce) {
    Finger(0, PointerPhase::Down, LookPoint());
    Finger(1, PointerPhase::Down, CentreOf("Fire"));
    EXPECT_TRUE(reader->firePress);
    // Both fingers move in one frame: only the look finger turns the view.
    input->InjectPointer(0, PointerPhase::Move, LookPoint().x + 40, LookPoint().y + 20);
    input->InjectPointer(1, PointerPhase::Move, CentreOf("Fire").x + 30, CentreOf("Fire").y);
    Frame();
    EXPECT_TRUE(reader->fireHold);
    EXPECT_FLOAT_EQ(reader->lookX, 40 * look->sensitivity);
    EXPECT_FLOAT_EQ(reader->lookY, 20 * look->sensitivity);
    // Lifting the fire finger releases Fire; the look finger keeps dragging.
    input->InjectPointer(1, PointerPhase::Up, CentreOf("Fire").x + 30, CentreOf("Fire").y);
    input->InjectPointer(0, PointerPhase::Move, LookPoint().x + 30, LookPoint().y + 20);
    Frame();
    EXPECT_TRUE(reader->fireRelease);
    EXPECT_FLOAT_EQ(reader->lookX, -10 * look->sensitivity);
    Frame();
    EXPECT_EQ(reader->lookX, 0) << "no motion, no turn";
}

TEST_F(InputStageTest, DragSensitivityIsInVirtualPixels) {
    // A screen twice the design size: the same virtual drag is twice the pixels.
    input->SetScreenSize(2560, 1440);
    ui->UpdateLayout();
    Frame();
    Finger(0, PointerPhase::Down, {400, 400});
    Finger(0, PointerPhase::Move, {480, 400});
    EXPECT_FLOAT_EQ(reader->lookX, 40 * look->sensitivity);
}

TEST_F(InputStageTest, InvertYTurnsTheVerticalSenseOver) {
    look->invertY = true;
    Finger(0, PointerPhase::Down, LookPoint());
    Finger(0, PointerPhase::Move, LookPoint() + Vec2(0, 10));
    EXPECT_FLOAT_EQ(reader->lookY, -10 * look->sensitivity);
}

struct FactorCase {
    float stored;
    float factor;
};

class SensitivityFactorTest : public RigTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(SensitivityFactorTest, TheStoredFactorScalesTheLook) {
    engine->Settings().SetFloat("settings.lookSensitivity", GetParam().stored);
    BuildRig();
    kit::InputReader& reader = MakeReader();
    Frame();
    EXPECT_FLOAT_EQ(look->sensitivityFactor, GetParam().factor);
    Finger(0, PointerPhase::Down, LookPoint());
    Finger(0, PointerPhase::Move, LookPoint() + Vec2(10, 0));
    EXPECT_FLOAT_EQ(reader.lookX, 10 * look->sensitivity * GetParam().factor);
    input->InjectMouseMotion(10, 0);
    Frame();
    EXPECT_FLOAT_EQ(reader.lookX, 10 * look->mouseSensitivity * GetParam().factor);
}

// Out-of-range and broken values read as 1.
INSTANTIATE_TEST_SUITE_P(Rig, SensitivityFactorTest,
                         ::testing::Values(FactorCase{2, 2}, FactorCase{0.25f, 0.25f},
                                           FactorCase{-1, 1}, FactorCase{0, 1}, FactorCase{1000, 1},
                                           FactorCase{std::numeric_limits<float>::quiet_NaN(), 1}));

TEST_F(InputStageTest, TheLookAreaOffTurnsNothing) {
    look->SetEnabled(false);
    Finger(0, PointerPhase::Down, LookPoint());
    Finger(0, PointerPhase::Move, LookPoint() + Vec2(50, 0));
    input->InjectMouseMotion(30, 0);
    input->InjectGamepadAxis(GamepadAxis::RightX, 1);
    Frame();
    EXPECT_EQ(reader->lookX, 0);
}

TEST_F(InputStageTest, CapturedMouseAndRightStickLook) {
    ASSERT_TRUE(input->WantsCapturedMouse());
    input->InjectMouseMotion(10, -5);
    Frame();
    EXPECT_FLOAT_EQ(reader->lookX, 10 * look->mouseSensitivity);
    EXPECT_FLOAT_EQ(reader->lookY, -5 * look->mouseSensitivity);
    input->InjectGamepadAxis(GamepadAxis::RightX, 1);
    Frame();
    EXPECT_NEAR(reader->lookX, look->stickSpeed / 60.0f, 1e-4f);
}

TEST_F(InputStageTest, EdgesAreFixedBeforeAnyStepWhateverTheExecutionOrder) {
    // Probes on either side of the player's default order, and physics steps in the frame.
    SceneObject& o = engine->CreateObject("Probes");
    EarlyProbe& early = o.AddComponent<EarlyProbe>();
    LateProbe& late = o.AddComponent<LateProbe>();
    early.reader = *reader;
    late.reader = *reader;
    Frame();
    input->InjectKey(InputSystem::KeyFromName("Space"), true);
    // Long enough for a physics step in the frame.
    Frame();
    Frame();
    ASSERT_GE(early.framePresses.size(), 3u);
    EXPECT_EQ(early.framePresses, late.framePresses);
    const size_t press = early.framePresses.size() - 2;
    EXPECT_TRUE(early.framePresses[press]);
    EXPECT_TRUE(late.framePresses[press]);
    EXPECT_FALSE(early.framePresses.back());
    EXPECT_FALSE(late.framePresses.back());
    EXPECT_EQ(early.physicsPresses, late.physicsPresses);
}

TEST_F(InputStageTest, EscapeGoesToTheClaimedBackHandlerFirst) {
    BackPanel& panel = engine->CreateObject("Pause Panel").AddComponent<BackPanel>();
    panel.pause = buttons["Pause"];
    panel.Open();
    Key("Escape", true);
    EXPECT_EQ(panel.closes, 1);
    EXPECT_FALSE(reader->pausePress) << "the press that closed the panel never reaches Pause";
    Key("Escape", false);
    // The panel is gone: the next press pauses.
    Key("Escape", true);
    EXPECT_EQ(panel.closes, 1);
    EXPECT_TRUE(reader->pausePress);
}

TEST_F(InputStageTest, TheNewestLiveHandlerWinsAndGamepadBIsBack) {
    BackPanel& lower = engine->CreateObject("Lower").AddComponent<BackPanel>();
    BackPanel& upper = engine->CreateObject("Upper").AddComponent<BackPanel>();
    lower.Open();
    upper.Open();
    Pad(GamepadButton::B, true);
    EXPECT_EQ(upper.closes, 1);
    EXPECT_EQ(lower.closes, 0);
    Pad(GamepadButton::B, false);
    // A handler whose panel is hidden is passed over.
    lower.Open();
    lower.Object().SetActive(false);
    Key("Escape", true);
    EXPECT_EQ(lower.closes, 0);
    EXPECT_TRUE(reader->pausePress);
    Key("Escape", false);
    // A destroyed panel's handler is dropped.
    engine->Destroy(lower.Object());
    Frame();
    EXPECT_FALSE(rigInput->BackClaimed());
}

TEST_F(InputStageTest, BWithNoHandlerDoesNothing) {
    Pad(GamepadButton::B, true);
    EXPECT_FALSE(reader->pausePress);
}

TEST_F(InputStageTest, TheMouseIsCapturedOnlyWhilePlaying) {
    EXPECT_TRUE(input->WantsCapturedMouse());
    // Paused: time stands still.
    engine->Clock().scale = 0;
    Frame();
    EXPECT_FALSE(input->WantsCapturedMouse());
    engine->Clock().scale = 1;
    Frame();
    EXPECT_TRUE(input->WantsCapturedMouse());
    // A panel claims the back key.
    BackPanel& panel = engine->CreateObject("Panel").AddComponent<BackPanel>();
    panel.Open();
    Frame();
    EXPECT_FALSE(input->WantsCapturedMouse());
    panel.Close();
    Frame();
    EXPECT_TRUE(input->WantsCapturedMouse());
    // A panel turned every rig button off (arrows over).
    for (auto& [name, button] : buttons) button->isEnabled = false;
    Frame();
    EXPECT_FALSE(input->WantsCapturedMouse());
    // ...but the camera switch turns them off only for the shot: the mouse stays captured.
    kit::CameraMover& mover = engine->CreateObject("Mover").AddComponent<kit::CameraMover>();
    mover.actionCamActive = true;
    Frame();
    EXPECT_TRUE(input->WantsCapturedMouse());
    mover.actionCamActive = false;
    // No rig at all (the menu).
    for (auto& [name, button] : buttons) button->isEnabled = true;
    rigObject->SetActive(false);
    Frame();
    EXPECT_FALSE(input->WantsCapturedMouse());
    // Capture forbidden.
    rigObject->SetActive(true);
    rigInput->SetCaptureAllowed(false);
    Frame();
    EXPECT_FALSE(input->WantsCapturedMouse());
}

TEST_F(InputStageTest, AnUncapturedMouseClicksTheOnScreenButtons) {
    rigInput->SetCaptureAllowed(false);
    Frame();
    const Vec2 fire = CentreOf("Fire");
    input->InjectPointer(kMousePointer, PointerPhase::Down, fire.x, fire.y);
    Frame();
    EXPECT_TRUE(reader->firePress);
    input->InjectPointer(kMousePointer, PointerPhase::Up, fire.x, fire.y);
    Frame();
    EXPECT_TRUE(reader->fireRelease);
    // A click on the look area is a drag, not a shot.
    input->InjectPointer(kMousePointer, PointerPhase::Down, LookPoint().x, LookPoint().y);
    Frame();
    EXPECT_FALSE(reader->fireHold);
}

}  // namespace
}  // namespace kittest
