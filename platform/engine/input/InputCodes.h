#pragma once
// The names the input system gives keys, mouse buttons and gamepad controls.

#include <cstdint>

namespace engine {

/// A keyboard key by its SDL keycode (what the key types in the current layout: SDLK_ESCAPE,
/// SDLK_SPACE, 'e'). Get one from a name with InputSystem::KeyFromName.
using KeyCode = int32_t;
/// The keycode of no key (what an unknown key name gives).
inline constexpr KeyCode kNoKey = 0;

/// Mouse buttons, numbered as SDL numbers them.
enum class MouseButton { Left = 1, Middle = 2, Right = 3, Back = 4, Forward = 5 };

/// Gamepad buttons in SDL's game-controller layout (A is the bottom face button). The two
/// triggers also act as buttons: they are down while the trigger is pulled past the press
/// threshold (InputSystem::SetTriggerThreshold).
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

/// Gamepad axes. Stick axes read -1..1 with +X right and +Y up; triggers read 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadStick { Left, Right };

/// The pad that injected gamepad events use unless they name another (never a real pad's id:
/// real pads are numbered from 0 by SDL's joystick instance ids).
inline constexpr int kInjectedPad = -1;

}  // namespace engine
