// Gamepads: trigger thresholds, stick dead zone, several pads, SDL axes, hot-plug.
#include <cmath>
#include <string>
#include <vector>

#include "tests/input/InputTestSupport.h"

using namespace inputtest;

namespace {

std::string TriggerReads(InputSystem& in) {
    const GamepadButton t = GamepadButton::RightTrigger;
    return std::string{in.GamepadButtonDown(t) ? 'D' : '.', in.GamepadButtonHeld(t) ? 'H' : '.',
                       in.GamepadButtonUp(t) ? 'U' : '.'};
}

SDL_Event SdlAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

}  // namespace

TEST_F(InputTest, WithNoGamepadEverythingReadsIdle) {
    engine.Frame();
    EXPECT_TRUE(input.Gamepads().empty());
    EXPECT_FALSE(input.GamepadButtonHeld(GamepadButton::A));
    EXPECT_EQ(input.GamepadStickValue(GamepadStick::Right), Vec2(0, 0));
    EXPECT_EQ(input.GamepadAxisValue(GamepadAxis::RightTrigger), 0.0f);
}

TEST_F(InputTest, TriggerIsAButtonPastItsThresholdAndLetsGoALittleBelowIt) {
    // Trigger pulls per frame (several in a frame arrive in order) and what the button reads.
    struct Step {
        std::vector<float> pulls;
        const char* reads;
    };
    const Step steps[] = {
        {{0.3f}, "..."},        // not far enough
        {{0.5f}, "DH."},        // at the threshold
        {{0.45f}, ".H."},       // a little back: still held, no chatter
        {{0.39f}, "..U"},       // below threshold - 0.1
        {{0.45f}, "..."},       // rising again, not yet at the threshold
        {{0.9f, 0.0f}, "D.U"},  // a full pull and let go within one frame is not lost
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (float pull : steps[i].pulls) input.InjectGamepadAxis(GamepadAxis::RightTrigger, pull);
        engine.Frame();
        EXPECT_EQ(TriggerReads(input), steps[i].reads) << "step " << i;
    }
    EXPECT_EQ(input.GamepadAxisValue(GamepadAxis::RightTrigger), 0.0f);
}

TEST_F(InputTest, TriggerThresholdCanBeMoved) {
    input.SetTriggerThreshold(0.8f);
    input.InjectGamepadAxis(GamepadAxis::RightTrigger, 0.7f);
    engine.Frame();
    EXPECT_FALSE(input.GamepadButtonHeld(GamepadButton::RightTrigger));
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(GamepadAxis::RightTrigger), 0.7f);
    input.InjectGamepadAxis(GamepadAxis::RightTrigger, 0.8f);
    engine.Frame();
    EXPECT_TRUE(input.GamepadButtonDown(GamepadButton::RightTrigger));
}

TEST_F(InputTest, SticksHaveARadialDeadZoneAndStillReachFullDeflection) {
    // Default dead zone 0.2: the reading's length grows from 0 at the dead zone's edge to 1 at
    // full deflection, (|raw| - 0.2) / 0.8, and keeps the stick's own direction.
    struct Case {
        Vec2 raw;
        float length;
    };
    const Case cases[] = {
        {{0.1f, 0.1f}, 0},
        {{0.15f, 0.15f}, 0.0151650f},  // each axis inside the dead zone, the stick outside it
        {{0.6f, 0}, 0.5f},
        {{0, -1}, 1},
        {{0.6f, 0.8f}, 1},
        {{1, 1}, 1},  // a square gate's corner: clamped to length 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raw " << c.raw.x << "," << c.raw.y);
        input.InjectGamepadAxis(GamepadAxis::LeftX, c.raw.x);
        input.InjectGamepadAxis(GamepadAxis::LeftY, c.raw.y);
        engine.Frame();
        const Vec2 stick = input.GamepadStickValue(GamepadStick::Left);
        EXPECT_NEAR(glm::length(stick), c.length, 1e-5f);
        if (c.length > 0) ExpectNear(glm::normalize(stick), glm::normalize(c.raw));
        EXPECT_EQ(input.GamepadAxisValue(GamepadAxis::LeftX), stick.x);
    }
}

TEST_F(InputTest, SdlAxesAreTurnedSoUpIsPositive) {
    input.HandleSdlEvent(SdlAxis(3, SDL_CONTROLLER_AXIS_RIGHTY, -32768));  // SDL: full up
    input.HandleSdlEvent(SdlAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    input.HandleSdlEvent(SdlAxis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    engine.Frame();
    ExpectNear(input.GamepadStickValue(GamepadStick::Right), {0.7071068f, 0.7071068f});
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(GamepadAxis::LeftTrigger), 1.0f);
    EXPECT_TRUE(input.GamepadButtonDown(GamepadButton::LeftTrigger));
}

TEST_F(InputTest, SeveralPadsReadAsOne) {
    input.InjectGamepadButton(GamepadButton::A, true, 0);
    input.InjectGamepadButton(GamepadButton::A, true, 1);
    input.InjectGamepadAxis(GamepadAxis::RightX, 0.6f, 0);
    input.InjectGamepadAxis(GamepadAxis::RightX, -1.0f, 1);
    engine.Frame();
    EXPECT_EQ(input.Gamepads(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(input.GamepadButtonDown(GamepadButton::A));
    // The stick reads the pad that pushes it furthest.
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(GamepadAxis::RightX), -1.0f);
    // One pad letting go leaves the button held by the other.
    input.InjectGamepadButton(GamepadButton::A, false, 0);
    engine.Frame();
    EXPECT_TRUE(input.GamepadButtonHeld(GamepadButton::A));
    EXPECT_FALSE(input.GamepadButtonUp(GamepadButton::A));
}

TEST_F(InputTest, PullingOutAPadReleasesWhatItHeld) {
    input.InjectGamepadConnected(true, 4);
    engine.Frame();
    EXPECT_EQ(input.Gamepads(), (std::vector<int>{4}));
    input.InjectGamepadAxis(GamepadAxis::RightTrigger, 1, 4);
    input.InjectGamepadAxis(GamepadAxis::RightX, 1, 4);
    engine.Frame();
    ASSERT_TRUE(input.GamepadButtonHeld(GamepadButton::RightTrigger));
    input.InjectGamepadConnected(false, 4);
    engine.Frame();
    EXPECT_TRUE(input.Gamepads().empty());
    // A held Fire must not stay held when its pad goes.
    EXPECT_TRUE(input.GamepadButtonUp(GamepadButton::RightTrigger));
    EXPECT_EQ(input.GamepadStickValue(GamepadStick::Right), Vec2(0, 0));
}

// --- A virtual SDL controller, plugged in and out ---

namespace {

/// Hands every pending SDL event to the input system, as the window's loop does.
void PumpSdl(InputSystem& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.HandleSdlEvent(e);
}

}  // namespace

TEST_F(InputTest, AVirtualSdlControllerIsHotPluggedAndReadLikeAnyPad) {
    if (!input.StartGamepads()) GTEST_SKIP() << "SDL's game-controller subsystem is unavailable";
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "SDL cannot attach a virtual controller: " << SDL_GetError();
    PumpSdl(input);
    engine.Frame();
    ASSERT_EQ(input.Gamepads().size(), 1u);

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(input.Gamepads()[0]);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    SDL_PumpEvents();
    PumpSdl(input);
    engine.Frame();
    EXPECT_TRUE(input.GamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(input.GamepadButtonDown(GamepadButton::RightTrigger));
    EXPECT_FLOAT_EQ(input.GamepadStickValue(GamepadStick::Left).y, -1.0f);

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    PumpSdl(input);
    engine.Frame();
    EXPECT_TRUE(input.Gamepads().empty());
    EXPECT_TRUE(input.GamepadButtonUp(GamepadButton::A));
    EXPECT_TRUE(input.GamepadButtonUp(GamepadButton::RightTrigger));
}
