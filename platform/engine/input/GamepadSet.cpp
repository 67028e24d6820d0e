/*
 * Merges all pads into one set of buttons and axes. Each pad keeps its own held flags and raw axis
 * values between frames; button changes reach the shared ButtonSet at once through ChangeButton,
 * while the shared axes are rebuilt from the raw values in EndFrame. A frame therefore runs
 * BeginFrame, the event calls, then EndFrame, and Axis and Stick read what the last EndFrame left.
 */
#include "platform/engine/input/GamepadSet.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

size_t Index(GamepadAxis axis) {
    return static_cast<size_t>(axis);
}
size_t Index(GamepadButton button) {
    return static_cast<size_t>(button);
}

bool IsTrigger(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

// Any axis but LeftTrigger gives the right trigger's button, so check IsTrigger first.
GamepadButton TriggerButton(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger ? GamepadButton::LeftTrigger
                                            : GamepadButton::RightTrigger;
}

}  // namespace

void GamepadSet::BeginFrame() {
    buttons_.BeginFrame();
}

// The reference points into pads_, so it holds only until a pad is added or erased.
GamepadSet::Pad& GamepadSet::FindOrConnect(int pad) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; });
    if (it != pads_.end()) return *it;
    pads_.push_back({pad, {}, {}});
    return pads_.back();
}

void GamepadSet::Connect(int pad) {
    FindOrConnect(pad);
}

void GamepadSet::Disconnect(int pad) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; });
    if (it == pads_.end()) return;
    // Done while the pad is still in pads_, through ChangeButton, so a button that another pad
    // holds stays held.
    for (size_t b = 0; b < kButtons; ++b) ChangeButton(*it, static_cast<GamepadButton>(b), false);
    pads_.erase(it);
}

void GamepadSet::ChangeButton(Pad& pad, GamepadButton button, bool down) {
    bool& held = pad.held[Index(button)];
    if (held == down) return;
    // Written before the scan, which counts this pad too: when pads 0 and 1 hold A and pad 0 lets
    // go, pad 1 keeps anyHeld true and no Release is sent.
    held = down;
    const bool anyHeld = std::any_of(pads_.begin(), pads_.end(),
                                     [button](const Pad& p) { return p.held[Index(button)]; });
    // The shared button changes only when the first pad presses it or the last one lets go.
    if (down) buttons_.Press(static_cast<int>(button));
    if (!down && !anyHeld) buttons_.Release(static_cast<int>(button));
}

void GamepadSet::SetButton(int pad, GamepadButton button, bool down) {
    assert(button != GamepadButton::LeftTrigger && button != GamepadButton::RightTrigger &&
           "trigger buttons follow their axes: set the trigger axis instead");
    assert(button != GamepadButton::Count && "GamepadButton::Count is not a button");
    ChangeButton(FindOrConnect(pad), button, down);
}

void GamepadSet::SetAxis(int pad, GamepadAxis axis, float value) {
    assert(axis != GamepadAxis::Count && "GamepadAxis::Count is not an axis");
    Pad& p = FindOrConnect(pad);
    const float low = IsTrigger(axis) ? 0.0f : -1.0f;
    p.axes[Index(axis)] = std::clamp(value, low, 1.0f);
    if (IsTrigger(axis)) UpdateTriggerButton(p, axis);
}

// With the default threshold of 0.5 the button goes down at a pull of 0.5, stays down at 0.45 and
// goes up below 0.4.
void GamepadSet::UpdateTriggerButton(Pad& pad, GamepadAxis axis) {
    const GamepadButton button = TriggerButton(axis);
    const float pull = pad.axes[Index(axis)];
    const bool held = pad.held[Index(button)];
    if (!held && pull >= triggerPress_) ChangeButton(pad, button, true);
    if (held && pull < triggerPress_ - kTriggerHysteresis) ChangeButton(pad, button, false);
}

void GamepadSet::ReleaseAll() {
    for (Pad& pad : pads_) {
        for (size_t b = 0; b < kButtons; ++b)
            ChangeButton(pad, static_cast<GamepadButton>(b), false);
        pad.axes = {};
    }
}

Vec2 GamepadSet::DeadZoned(Vec2 raw) const {
    const float length = glm::length(raw);
    // Also catches a centred stick when the dead zone is 0, which would otherwise divide by a zero
    // length.
    if (length <= deadZone_) return Vec2(0);
    // With a dead zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5; a corner at (1, 1) is capped
    // at 1.
    const float scaled = std::min(1.0f, (length - deadZone_) / (1.0f - deadZone_));
    return raw * (scaled / length);
}

void GamepadSet::EndFrame() {
    // Rebuilt from the pads' stored values, so a stick held still reads on without new events.
    axes_ = {};
    for (const Pad& pad : pads_) {
        TakeStrongerStick(pad, GamepadAxis::LeftX);
        TakeStrongerStick(pad, GamepadAxis::RightX);
        for (GamepadAxis trigger : {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger}) {
            axes_[Index(trigger)] = std::max(axes_[Index(trigger)], pad.axes[Index(trigger)]);
        }
    }
}

void GamepadSet::TakeStrongerStick(const Pad& pad, GamepadAxis stickX) {
    // Stick Y follows stick X in the axis order; both axes come from the same pad.
    const size_t x = Index(stickX);
    const Vec2 candidate = DeadZoned({pad.axes[x], pad.axes[x + 1]});
    // Lengths are compared after the dead zone; on a tie the pad connected earlier wins.
    if (glm::length(candidate) <= glm::length(Vec2(axes_[x], axes_[x + 1]))) return;
    axes_[x] = candidate.x;
    axes_[x + 1] = candidate.y;
}

Vec2 GamepadSet::Stick(GamepadStick stick) const {
    const size_t x =
        stick == GamepadStick::Left ? Index(GamepadAxis::LeftX) : Index(GamepadAxis::RightX);
    return {axes_[x], axes_[x + 1]};
}

std::vector<int> GamepadSet::Ids() const {
    std::vector<int> ids;
    for (const Pad& pad : pads_) ids.push_back(pad.id);
    return ids;
}

void GamepadSet::SetDeadZone(float deadZone) {
    // Staying below 1 keeps the divisor in DeadZoned above zero.
    assert(deadZone >= 0 && deadZone < 1 && "a stick dead zone is a fraction in [0, 1)");
    deadZone_ = deadZone;
}

void GamepadSet::SetTriggerPress(float threshold) {
    // A threshold at or below the hysteresis would put the release point at 0 or less, and a
    // clamped pull could never fall below it.
    assert(threshold > kTriggerHysteresis && threshold <= 1 &&
           "a trigger press threshold is a pull in (0.1, 1]");
    triggerPress_ = threshold;
}

}  // namespace engine
