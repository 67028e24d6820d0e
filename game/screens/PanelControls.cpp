/*
 * Carries out the steps by which a panel opens, takes its keys and leaves. Open activates the
 * object, stamps the BackKey with the current frame and hands FadeIn the visibility it read
 * beforehand; Pressed and PausePressed later check that stamp before they consume anything. The
 * list helpers test each reference before using it, so empty entries are skipped.
 */
#include "game/screens/PanelControls.h"

#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Widget.h"

namespace game::panels {

using namespace engine;

void SetObjectsActive(const HiddenObjects& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) object->SetActive(active);
    }
}

void SetButtonsEnabled(const RigButtons& buttons, bool enabled) {
    for (const Ref<kit::TouchButton>& button : buttons) {
        if (button) button->isEnabled = enabled;
    }
}

RigButtons CollectRigButtons() {
    RigButtons buttons;
    if (kit::TouchRig* rig = kit::TouchRig::Current()) {
        for (kit::TouchButton* button : rig->Buttons()) buttons.emplace_back(button);
    }
    return buttons;
}

SceneObject* ActiveRigObject() {
    kit::TouchRig* rig = kit::TouchRig::Current();
    return rig ? &rig->Object() : nullptr;
}

std::string ActiveSceneName() {
    return Game().ActiveScene().Name();
}

Widget& PanelWidget(const Component& manager) {
    Widget* widget = manager.GetComponent<Widget>();
    if (!widget) throw MissingReference("Widget");
    return *widget;
}

AlphaTween* PanelTween(const Component& manager) {
    return manager.GetComponent<AlphaTween>();
}

void FadeIn(const Component& manager, bool wasShown) {
    AlphaTween* fade = PanelTween(manager);
    if (!fade) return;
    // A panel that is up stays up: a second result sequence reaching it neither rewinds nor
    // restarts its fade.
    if (wasShown && fade->Direction() > 0 && (fade->IsPlaying() || fade->Factor() >= 1)) return;
    // A panel that was closed without its fade (the arrows-over panel after a gem) fades in
    // from the start again when it reopens.
    if (!fade->IsPlaying() && fade->Factor() >= 1) fade->ResetToBeginning();
    // Reached by a panel that was hidden or is fading out. One caught at factor 0.4 while still
    // playing in reverse was not rewound above, so it turns round from there instead of jumping to
    // the start.
    fade->PlayForward();
}

void Open(Component& manager, BackKey& backKey) {
    // Must be read before SetActive, which would make it true for every opening and leave FadeIn
    // unable to tell a reopened panel from one already up.
    const bool wasShown = manager.Object().ActiveSelf();
    manager.Object().SetActive(true);
    backKey.Opened();
    FadeIn(manager, wasShown);
}

void FadeOut(const Component& manager) {
    if (AlphaTween* fade = PanelTween(manager)) fade->PlayReverse();
}

void StopButtons(const Component& manager) {
    for (Button* button : manager.Object().GetComponentsInChildren<Button>(true))
        button->isEnabled = false;
}

void BackKey::Opened() {
    openedFrame_ = Time::Frame();
    opened_ = true;
}

bool BackKey::Pressed() {
    InputSystem& input = Game().Service<InputSystem>();
    static const KeyCode kEscape = InputSystem::KeyFromName("Escape");
    const bool pressed = input.KeyDown(kEscape) || input.GamepadButtonDown(GamepadButton::B) ||
                         input.GamepadButtonDown(GamepadButton::Back);
    // A press in the opening frame returns here unconsumed, so other readers of the input can
    // still act on it.
    if (!pressed || !Counts()) return false;
    // All three are consumed whichever went down, so Escape and B pressed in the same frame count
    // as one press.
    input.ConsumeKey(kEscape);
    input.ConsumeGamepadButton(GamepadButton::B);
    input.ConsumeGamepadButton(GamepadButton::Back);
    return true;
}

bool BackKey::PausePressed() {
    InputSystem& input = Game().Service<InputSystem>();
    static const KeyCode kP = InputSystem::KeyFromName("P");
    const bool pressed = input.KeyDown(kP) || input.GamepadButtonDown(GamepadButton::Start);
    if (!pressed || !Counts()) return false;
    input.ConsumeKey(kP);
    input.ConsumeGamepadButton(GamepadButton::Start);
    return true;
}

bool BackKey::Counts() const {
    // The opened_ test keeps a panel that has not opened yet from rejecting a press in frame 0,
    // the value openedFrame_ starts with.
    return !opened_ || Time::Frame() != openedFrame_;
}

}  // namespace game::panels
