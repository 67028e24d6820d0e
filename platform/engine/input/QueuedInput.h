#pragma once
// Input events waiting for the next frame, in the input system's own units (pixels with the
// origin at the bottom-left, +y up; sticks -1..1 with +y up; triggers 0..1). SDL events and
// injected ones become these, so both are applied by the same code in the same order.

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/InputCodes.h"
#include "platform/engine/input/PointerTracker.h"

namespace engine::queued {

struct Key {
    KeyCode key;
    bool down;
};

struct MouseButtonChange {
    MouseButton button;
    bool down;
    /// Where the mouse was (pixels); none for injected presses, which happen where it is.
    std::optional<Vec2> position;
};

/// The mouse moved: to `position` when known, else by `delta`; at least one is set.
struct MouseMotion {
    std::optional<Vec2> position;
    std::optional<Vec2> delta;
};

struct MouseWheel {
    /// Scroll amount: +x right, +y away from the user.
    Vec2 amount;
};

/// A pointer that already has its id (injected fingers).
struct PointerChange {
    int id;
    PointerPhase phase;
    Vec2 position;
};

/// An SDL finger, given its pointer id when applied.
struct Finger {
    int64_t touchDevice;
    int64_t finger;
    PointerPhase phase;
    Vec2 position;
};

struct PadConnection {
    int pad;
    bool connected;
};

struct PadButton {
    int pad;
    GamepadButton button;
    bool down;
};

struct PadAxis {
    int pad;
    GamepadAxis axis;
    float value;
};

/// Let go of everything (the window lost focus).
struct ReleaseAll {};

using Event = std::variant<Key, MouseButtonChange, MouseMotion, MouseWheel, PointerChange, Finger,
                           PadConnection, PadButton, PadAxis, ReleaseAll>;

}  // namespace engine::queued
