#include "kit/controls/TouchButton.h"

#include "kit/controls/RigInput.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Widget.h"

namespace kit {

void TouchButton::Reflect(TypeBuilder<TouchButton>& t) {
    t.Field("defaultBindings", &TouchButton::defaultBindings)
        .Field("keys", &TouchButton::keys)
        .Field("faces", &TouchButton::faces);
}

// Names must match exactly, case included; any other name gets empty bindings.
TouchButton::Bindings TouchButton::DefaultBindingsFor(std::string_view name) {
    Bindings b;
    auto key = [&b](const char* keyName) { b.keys.push_back(InputSystem::KeyFromName(keyName)); };
    if (name == kFire) {
        key("Space");
        b.mouse.push_back(MouseButton::Left);
        b.pads.push_back(GamepadButton::RightTrigger);
    } else if (name == kZoom) {
        key("Z");
        b.mouse.push_back(MouseButton::Right);
        b.pads.push_back(GamepadButton::LeftTrigger);
    } else if (name == kUse) {
        key("E");
        b.pads.push_back(GamepadButton::A);
    } else if (name == kPause) {
        key("P");
        key("Escape");
        b.pads.push_back(GamepadButton::Start);
    } else if (name == kBulletTime) {
        key("T");
        b.pads.push_back(GamepadButton::Y);
    }
    return b;
}

const TouchButton::Bindings& TouchButton::CurrentBindings() const {
    const std::string& name = Object().Name();
    // The name and both public fields can change at any time without notice, so they are compared
    // with the copies kept from the last build.
    if (bindingsMade_ && bindingsName_ == name && bindingsDefaults_ == defaultBindings &&
        bindingsKeys_ == keys)
        return bindings_;
    Bindings b = defaultBindings ? DefaultBindingsFor(name) : Bindings{};
    for (const std::string& keyName : keys) {
        const KeyCode code = InputSystem::KeyFromName(keyName);
        if (code != kNoKey) b.keys.push_back(code);
    }
    bindings_ = std::move(b);
    bindingsName_ = name;
    bindingsKeys_ = keys;
    bindingsDefaults_ = defaultBindings;
    bindingsMade_ = true;
    return bindings_;
}

namespace {

bool Shown(const Widget* widget) {
    return widget && widget->IsLive() && widget->Layout().placed;
}

}  // namespace

template <typename Pick>
const Widget* TouchButton::FirstArea(Pick pick) const {
    if (faces.empty()) {
        const Widget* own = GetComponent<Widget>();
        return Shown(own) && pick(*own) ? own : nullptr;
    }
    for (const Ref<SceneObject>& face : faces) {
        const SceneObject* object = face.Get();
        const Widget* widget = object ? object->GetComponent<Widget>() : nullptr;
        if (Shown(widget) && pick(*widget)) return widget;
    }
    return nullptr;
}

const Widget* TouchButton::AreaAt(Vec2 position) const {
    return FirstArea([position](const Widget& w) { return w.ContainsScreenPoint(position); });
}

const Widget* TouchButton::ShownArea() const {
    return FirstArea([](const Widget&) { return true; });
}

void TouchButton::OnCreate() {
    // Makes sure the service exists, since it is what calls FixFrame.
    RigInput::Get();
}

void TouchButton::OnDeactivate() {
    Silence();
    bindingsSuppressed_ = true;
}

void TouchButton::Silence() {
    pointers_.clear();
    held_ = down_ = up_ = false;
}

void TouchButton::FixFrame(InputSystem& input, bool pointerWentDown) {
    if (!Responsive()) {
        Silence();
        bindingsSuppressed_ = true;
        return;
    }
    bool bindingHeld = false;
    bool bindingDown = false;
    const Bindings& b = CurrentBindings();
    for (KeyCode k : b.keys) {
        bindingHeld = bindingHeld || input.KeyHeld(k);
        bindingDown = bindingDown || input.KeyDown(k);
    }
    for (MouseButton m : b.mouse) {
        bindingHeld = bindingHeld || input.MouseButtonHeld(m);
        bindingDown = bindingDown || input.MouseButtonDown(m);
    }
    for (GamepadButton g : b.pads) {
        bindingHeld = bindingHeld || input.GamepadButtonHeld(g);
        bindingDown = bindingDown || input.GamepadButtonDown(g);
    }
    if (bindingsSuppressed_) {
        // A control still held from before the button went off is not a press; a new press
        // (or everything let go) ends the suppression.
        if (bindingDown || !bindingHeld) {
            // Example: Space stays down while the button is off. Back on, it is held without a
            // down edge and is masked; once it is let go the suppression ends, and the next press
            // counts. Pointers are not masked.
            bindingsSuppressed_ = false;
        } else {
            bindingHeld = false;
        }
    }
    const bool wasHeld = held_;
    const bool heldNow = !pointers_.empty() || bindingHeld;
    const bool anyDown = pointerWentDown || bindingDown;
    // Only the first source makes a down edge: pressing Space while a finger already holds the
    // button adds none. A tap within one frame leaves `heldNow` false but `anyDown` true, so it
    // still counts.
    down_ = !wasHeld && (heldNow || anyDown);
    // A press that began and ended within this frame reads as both edges.
    up_ = (wasHeld && !heldNow) || (down_ && !heldNow);
    held_ = heldNow;
}

}  // namespace kit
