#pragma once
// The connected gamepads and what the game reads from them. The game is played by one person,
// so buttons and axes are read from all pads together: a button is held while any pad holds
// it, and an axis reads the pad that pushes it furthest.

#include <array>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/ButtonSet.h"
#include "platform/engine/input/InputCodes.h"

namespace engine {

class GamepadSet {
public:
    /// Default radial dead zone of the sticks (fraction of full deflection).
    static constexpr float kDefaultDeadZone = 0.2f;
    /// Default trigger pull (0..1) at which a trigger counts as a pressed button.
    static constexpr float kDefaultTriggerPress = 0.5f;
    /// How far below the press threshold a trigger must fall to count as released, so a trigger
    /// resting near the threshold does not chatter.
    static constexpr float kTriggerHysteresis = 0.1f;

    /// Starts a new frame: forgets last frame's button edges.
    void BeginFrame();
    /// Works out this frame's axis values, after the frame's events.
    void EndFrame();

    /// A pad came. Connecting a known pad does nothing.
    void Connect(int pad);
    /// A pad went: its held buttons are released this frame and its axes stop counting.
    void Disconnect(int pad);
    /// A button of `pad` changed (an unknown pad is connected first). Trigger buttons follow
    /// their axes and are not set here.
    void SetButton(int pad, GamepadButton button, bool down);
    /// An axis of `pad` moved: sticks -1..1 (+Y up), triggers 0..1 (clamped).
    void SetAxis(int pad, GamepadAxis axis, float value);
    /// Every pad lets go of everything (buttons up, axes centred); pads stay connected.
    void ReleaseAll();

    /// The buttons of all pads together, by GamepadButton code (consumption goes here too).
    ButtonSet& Buttons() { return buttons_; }
    const ButtonSet& Buttons() const { return buttons_; }
    /// This frame's value, after the dead zone for sticks.
    float Axis(GamepadAxis axis) const { return axes_[static_cast<size_t>(axis)]; }
    /// This frame's stick deflection after the radial dead zone (length at most 1).
    Vec2 Stick(GamepadStick stick) const;
    /// Connected pads' ids in order of connection.
    std::vector<int> Ids() const;

    /// Radial stick dead zone, 0..<1: deflections shorter than it read zero, the rest is
    /// rescaled so the reading still grows smoothly from 0 to 1.
    void SetDeadZone(float deadZone);
    /// Trigger pull (0..1) at which a trigger becomes a pressed button.
    void SetTriggerPress(float threshold);

private:
    static constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
    static constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);

    struct Pad {
        int id;
        std::array<bool, kButtons> held{};
        /// Raw values: sticks -1..1, triggers 0..1.
        std::array<float, kAxes> axes{};
    };

    Pad& FindOrConnect(int pad);
    void ChangeButton(Pad& pad, GamepadButton button, bool down);
    void UpdateTriggerButton(Pad& pad, GamepadAxis axis);
    Vec2 DeadZoned(Vec2 raw) const;
    void TakeStrongerStick(const Pad& pad, GamepadAxis stickX);

    std::vector<Pad> pads_;
    ButtonSet buttons_;
    /// This frame's readings (sticks dead-zoned).
    std::array<float, kAxes> axes_{};
    float deadZone_ = kDefaultDeadZone;
    float triggerPress_ = kDefaultTriggerPress;
};

}  // namespace engine
