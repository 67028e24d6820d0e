#pragma once
// TouchLookArea: the part of the touch-control rig that turns the view. A pointer that goes down
// on the area's widget (the whole screen when its object has no widget) and that neither the UI
// nor a rig button took becomes a look drag: its motion, times `sensitivity`, is this frame's
// look delta. Several pointers can drag at once; a button can be held with another finger
// meanwhile.
//
// Desktop and gamepad look go through the area too, so with the area off nothing turns the view:
// while the mouse is captured its relative motion counts (times `mouseSensitivity`), and the
// right stick turns at `stickSpeed` degrees per second of real time at full deflection.
// `invertY` turns the vertical sense of the mouse and the stick over (and of the drag).
//
// The player's own sensitivity factor (the settings panel stores it under `sensitivityKey`)
// multiplies all three; it is read each time the area comes alive (a level starts). A stored
// factor outside kMinFactor … kMaxFactor, or none, reads as 1.

#include <string>
#include <vector>

#include "kit/controls/RigControl.h"
#include "platform/engine/core/Math.h"

namespace kit {

class RigInput;

class TouchLookArea : public RigControl {
    ENGINE_COMPONENT(TouchLookArea, RigControl)
public:
    static void Reflect(TypeBuilder<TouchLookArea>& t);

    /// Degrees of turn per virtual pixel of drag (1280 × 720 design resolution).
    float sensitivity = 0.15f;
    /// Degrees of turn per pixel of captured mouse motion.
    float mouseSensitivity = 0.12f;
    /// Degrees per second of real time at full stick deflection.
    float stickSpeed = 120;
    /// Moving the mouse or the stick up looks down.
    bool invertY = false;
    /// Stored-settings key of the player's sensitivity factor (float); empty: none.
    std::string sensitivityKey = "settings.lookSensitivity";
    /// The factor in use, read from stored settings when the area comes alive.
    float sensitivityFactor = 1;

    static constexpr float kMinFactor = 0.05f;
    static constexpr float kMaxFactor = 20;

    /// Whether a screen point (pixels) lies on the area.
    bool Contains(Vec2 screen) const;

    /// The look delta it made this frame, degrees (x: turn right, y: look up).
    Vec2 FrameDelta() const { return delta_; }
    /// The pointers dragging on it now.
    const std::vector<int>& DragPointers() const { return pointers_; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class RigInput;
    std::vector<int> pointers_;
    Vec2 delta_{0, 0};
};

}  // namespace kit
