#pragma once
// TouchButton: an on-screen button of the touch-control rig, known by its object's name
// ("Fire", "Zoom", "Use", "Pause", "Bullet Time"). The input reader reads the rig's buttons by
// these names each frame.
//
// A button is held while any of its sources holds it:
//  - a pointer (finger, or the mouse while it is not captured) that went down on the widget of
//    the button's object (a Sprite or any widget; without one the button has no screen area),
//    until that pointer goes up, wherever it has moved to;
//  - a key, mouse button or gamepad button bound to it: the standard bindings of its name when
//    `defaultBindings` is set (Fire: left mouse, Space, right trigger; Zoom: right mouse, Z, left
//    trigger; Use: E, A; Pause: P, Escape, Start; Bullet Time: T, Y), plus the key names in
//    `keys`.
// Every device acts through the button, so a button that is off (RigControl) is off for all of
// them. The state is fixed at the input stage of the frame by RigInput (after the UI has taken
// the pointers it hits), and reads the same for the whole frame.

#include <string>
#include <string_view>
#include <vector>

#include "kit/controls/RigControl.h"
#include "platform/engine/input/InputCodes.h"

namespace engine {
class InputSystem;
class Widget;
}  // namespace engine

namespace kit {

class RigInput;

class TouchButton : public RigControl {
    ENGINE_COMPONENT(TouchButton, RigControl)
public:
    static void Reflect(TypeBuilder<TouchButton>& t);

    /// The rig's button names.
    static constexpr std::string_view kFire = "Fire";
    static constexpr std::string_view kZoom = "Zoom";
    static constexpr std::string_view kUse = "Use";
    static constexpr std::string_view kPause = "Pause";
    static constexpr std::string_view kBulletTime = "Bullet Time";

    /// Answer the standard desktop and gamepad bindings of the button's name.
    bool defaultBindings = true;
    /// More keys that hold the button, by name ("Space", "F", "Left Shift").
    std::vector<std::string> keys;
    /// The button's faces: objects whose widgets are its screen areas (authored; may be empty).
    /// A face that is hidden (its object inactive) takes no pointer, so one button can have a
    /// large face and a small one shown at other times. Without faces, the widget on the
    /// button's own object is its screen area.
    std::vector<Ref<SceneObject>> faces;

    /// Held now (this frame).
    bool IsHeld() const { return held_; }
    /// Went down this frame.
    bool WentDown() const { return down_; }
    /// Went up this frame (also in the frame of a press that ended within it).
    bool WentUp() const { return up_; }

    /// The pointers holding the button now.
    const std::vector<int>& HeldPointers() const { return pointers_; }

    /// The widget of the button's screen area under `position` (screen pixels), if any: one of
    /// its shown faces, or its own widget when it has no faces. Null when none is placed there.
    const Widget* AreaAt(Vec2 position) const;
    /// The first of the button's screen areas that is shown and placed (a face, or its own
    /// widget when it has no faces); null when none is.
    const Widget* ShownArea() const;

    void OnCreate() override;
    void OnDeactivate() override;

private:
    friend class RigInput;

    struct Bindings {
        std::vector<KeyCode> keys;
        std::vector<MouseButton> mouse;
        std::vector<GamepadButton> pads;
    };
    /// The standard bindings of a button name (none for other names).
    static Bindings DefaultBindingsFor(std::string_view name);
    /// The bindings in effect now (the name's defaults and `keys`).
    /// The default bindings (unless turned off) plus `keys`; worked out again only when the
    /// object's name, `defaultBindings` or `keys` change.
    const Bindings& CurrentBindings() const;

    /// Fixes this frame's state from the pointers routed to it and the bindings (RigInput).
    void FixFrame(InputSystem& input, bool pointerWentDown);
    /// Drops everything held: the button went off.
    void Silence();
    /// The first shown screen area for which `pick(widget)` holds.
    template <typename Pick>
    const Widget* FirstArea(Pick pick) const;

    std::vector<int> pointers_;
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    /// Bound controls held since the button went off are ignored until they are let go.
    bool bindingsSuppressed_ = false;
    mutable Bindings bindings_;
    mutable std::string bindingsName_;
    mutable std::vector<std::string> bindingsKeys_;
    mutable bool bindingsDefaults_ = false;
    mutable bool bindingsMade_ = false;
};

}  // namespace kit
