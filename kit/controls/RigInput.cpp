/*
 * Carries pointer, mouse, gamepad and key input through the rig once per input stage. `holds_`
 * outlives the frame and ties each claimed pointer to the button or look area it went down on,
 * while `scratchDown_` lasts one pass and takes new presses from RoutePointers to FixButtons. Look
 * movement gathers in each area's `delta_`: zeroed first, then fed by drags, then by mouse and
 * stick, before the readers take it. Rig objects are kept as Refs between frames, since they can
 * disappear in the meantime.
 */
#include "kit/controls/RigInput.h"

#include <algorithm>

#include "kit/controls/CameraMover.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchLookArea.h"
#include "kit/controls/TouchRig.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/Widget.h"

namespace kit {

RigInput::RigInput(Engine& engine) : engine_(engine), input_(engine.Service<InputSystem>()) {}

RigInput::~RigInput() = default;

RigInput& RigInput::Get() {
    return Engine::Current().Service<RigInput>();
}

// ResetLook has to come before RoutePointers, which already adds drags to the deltas, and the
// readers come after both buttons and look are fixed. The capture decision is last, so it sees a
// panel that the back key has just closed.
void RigInput::OnInput() {
    TouchRig* rig = TouchRig::Current();
    DispatchBack();
    ResetLook();
    scratchDown_.clear();
    RoutePointers(rig, scratchDown_);
    FixButtons(rig, scratchDown_);
    FixLook(rig);
    FixReaders(rig);
    UpdateCapture();
}

// ---------------------------------------------------------------------------------------------
// Back key

int RigInput::PushBackHandler(Component& owner, std::function<void()> action) {
    const int token = nextToken_++;
    // Appending keeps the list in order of age, which DispatchBack relies on when it walks from
    // the end.
    backHandlers_.push_back({token, Ref<Component>(owner), std::move(action)});
    return token;
}

void RigInput::RemoveBackHandler(int token) {
    backHandlers_.erase(std::remove_if(backHandlers_.begin(), backHandlers_.end(),
                                       [token](const BackHandler& h) { return h.token == token; }),
                        backHandlers_.end());
}

// Registration alone is not enough: a panel that is switched off but still has its handler does
// not claim the key.
bool RigInput::BackClaimed() const {
    return std::any_of(backHandlers_.begin(), backHandlers_.end(), [](const BackHandler& h) {
        Component* owner = h.owner.Get();
        return owner && owner->IsLive();
    });
}

void RigInput::DispatchBack() {
    // Handlers whose owner is gone never act again.
    backHandlers_.erase(std::remove_if(backHandlers_.begin(), backHandlers_.end(),
                                       [](const BackHandler& h) { return !h.owner; }),
                        backHandlers_.end());
    // Looked up once: the name lookup compares against every key name.
    static const KeyCode escape = InputSystem::KeyFromName("Escape");
    const bool escapeDown = input_.KeyDown(escape);
    const bool padBack =
        input_.GamepadButtonDown(GamepadButton::B) || input_.GamepadButtonDown(GamepadButton::Back);
    // Nothing has been consumed at this point, and nothing is if the loop finds no live owner, so
    // the press stays available to the bindings.
    if (!escapeDown && !padBack) return;
    for (auto it = backHandlers_.rbegin(); it != backHandlers_.rend(); ++it) {
        Component* owner = it->owner.Get();
        if (!owner || !owner->IsLive()) continue;
        // Taken before the action runs: a panel that closes here turns the rig's buttons back
        // on, and the "Pause" binding must not see this press.
        if (escapeDown) input_.ConsumeKey(escape);
        // Both pad buttons are consumed even if only one went down, as either counts as back.
        if (padBack) {
            input_.ConsumeGamepadButton(GamepadButton::B);
            input_.ConsumeGamepadButton(GamepadButton::Back);
        }
        // A copy, because the action may remove its own handler or push another, which would
        // destroy or move the stored function while it runs. For the same reason the loop returns
        // without touching the iterator again.
        std::function<void()> action = it->action;
        engine_.Guard(owner, "back handler", [&] { action(); });
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Pointers

TouchButton* RigInput::ButtonAt(TouchRig& rig, Vec2 position) const {
    const UiSystem* ui = engine_.FindService<UiSystem>();
    TouchButton* best = nullptr;
    // Below every real rank, so the first button hit is accepted even at rank 0.
    long bestRank = -1;
    rig.CollectButtons(scratchButtons_);
    for (TouchButton* button : scratchButtons_) {
        if (!button->Responsive()) continue;
        const Widget* widget = button->AreaAt(position);
        if (!widget) continue;
        // The button drawn on top wins where buttons overlap.
        long rank = 0;
        if (ui) {
            const auto& order = ui->DrawOrder();
            // The rank is the widget's place in the draw order, where later means on top. A widget
            // not in the list ranks after all that are.
            rank = std::find(order.begin(), order.end(), widget) - order.begin();
        }
        // On equal ranks the button collected later wins; without a UI service every rank is 0, so
        // this alone decides.
        if (rank >= bestRank) {
            best = button;
            bestRank = rank;
        }
    }
    return best;
}

TouchLookArea* RigInput::AreaAt(TouchRig& rig, Vec2 position) const {
    // Overlapping look areas are not ranked by drawing: the first responsive one in the rig's list
    // takes the pointer.
    for (TouchLookArea* area : rig.LookAreas()) {
        if (area->Responsive() && area->Contains(position)) return area;
    }
    return nullptr;
}

// Buttons are tried before look areas, so a button lying over an area gets the press. If the claim
// is refused, no hold is made and the button does not count as pressed.
void RigInput::PointerDown(TouchRig* rig, int pointer, Vec2 position,
                           std::vector<TouchButton*>& wentDown) {
    if (!rig) return;
    // The UI took it (a panel, a slider): not the rig's.
    const void* owner = input_.PointerOwner(pointer);
    if (owner && owner != this) return;
    if (TouchButton* button = ButtonAt(*rig, position)) {
        if (!input_.ClaimPointer(pointer, this)) return;
        holds_.push_back({pointer, Ref<TouchButton>(button), {}});
        // Recorded apart from the hold, so a tap that goes down and up within one frame still
        // reaches the button after its hold is erased.
        wentDown.push_back(button);
        return;
    }
    if (TouchLookArea* area = AreaAt(*rig, position)) {
        if (!input_.ClaimPointer(pointer, this)) return;
        holds_.push_back({pointer, {}, Ref<TouchLookArea>(area)});
    }
}

void RigInput::RoutePointers(TouchRig* rig, std::vector<TouchButton*>& wentDown) {
    const UiSystem* ui = engine_.FindService<UiSystem>();
    // Drags are divided by the UI scale, so a 20 pixel move at scale 2 counts as 10. A missing UI
    // or a scale of 0 falls back to 1.
    const float scale = ui && ui->Scale() > 0 ? ui->Scale() : 1.0f;
    const std::vector<PointerEvent>& events = input_.PointerEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerEvent event = events[i];
        auto hold = std::find_if(holds_.begin(), holds_.end(),
                                 [&](const Hold& h) { return h.pointer == event.id; });
        switch (event.phase) {
            case PointerPhase::Down:
                // A second Down for a pointer that is already held is ignored, so a pointer has at
                // most one hold.
                if (hold == holds_.end()) PointerDown(rig, event.id, event.position, wentDown);
                break;
            case PointerPhase::Move:
                if (hold != holds_.end()) {
                    TouchLookArea* area = hold->area.Get();
                    if (area && area->Responsive()) {
                        const Vec2 d =
                            event.delta / scale * (area->sensitivity * area->sensitivityFactor);
                        // Added up, because several moves can arrive in one frame and several
                        // pointers can drag the same area.
                        area->delta_ += Vec2(d.x, area->invertY ? -d.y : d.y);
                    }
                }
                break;
            case PointerPhase::Up:
                if (hold != holds_.end()) holds_.erase(hold);
                break;
        }
    }
    // Pointers the input system no longer knows (released everything, focus lost) end too.
    holds_.erase(
        std::remove_if(holds_.begin(), holds_.end(),
                       [&](const Hold& h) { return input_.FindPointer(h.pointer) == nullptr; }),
        holds_.end());
}

// ---------------------------------------------------------------------------------------------
// Buttons, look, readers

void RigInput::FixButtons(TouchRig* rig, const std::vector<TouchButton*>& wentDown) {
    // The same scratch list that ButtonAt fills, so it is collected afresh here.
    std::vector<TouchButton*>& buttons = scratchButtons_;
    if (rig) {
        rig->CollectButtons(buttons);
    } else {
        buttons.clear();
    }
    // A button that went off drops its pointers for good; they stay the rig's (claimed) so the
    // rest of the touch does not turn into a look drag.
    for (Hold& h : holds_) {
        // Only the reference is dropped; the hold stays until the pointer goes up. A button that
        // comes back meanwhile does not regain the finger still resting on it.
        if (h.button && !h.button->Responsive()) h.button.Reset();
        if (h.area && !h.area->Responsive()) h.area.Reset();
    }
    // Buttons that left the active rig since the last frame go quiet.
    for (const Ref<TouchButton>& old : fixedButtons_) {
        TouchButton* b = old.Get();
        if (b && std::find(buttons.begin(), buttons.end(), b) == buttons.end()) {
            b->Silence();
            b->bindingsSuppressed_ = true;
        }
    }
    fixedButtons_.clear();
    for (TouchButton* b : buttons) {
        // The pointer lists are rebuilt from `holds_` each frame, so ended pointers vanish and
        // several fingers on one button are all listed.
        b->pointers_.clear();
        fixedButtons_.emplace_back(b);
    }
    for (const Hold& h : holds_) {
        if (TouchButton* b = h.button.Get()) b->pointers_.push_back(h.pointer);
    }
    for (TouchButton* b : buttons) {
        const bool pointerDown = std::find(wentDown.begin(), wentDown.end(), b) != wentDown.end();
        // Runs in a loop of its own, once every button's pointer list is complete.
        b->FixFrame(input_, pointerDown);
    }
}

void RigInput::FixLook(TouchRig* rig) {
    if (!rig) return;
    // The mouse and the stick turn the view through the first responsive look area.
    for (TouchLookArea* area : rig->LookAreas()) {
        if (!area->Responsive()) continue;
        Vec2 d{0, 0};
        // Mouse movement counts only while capture is on, as decided in an earlier pass, because
        // UpdateCapture runs after this.
        if (input_.WantsCapturedMouse()) d += input_.MouseDelta() * area->mouseSensitivity;
        // The stick gives a rate, so it is multiplied by the real frame time: full deflection at a
        // speed of 100 over 0.02 s adds 2. The mouse delta is already a distance and is not.
        d += input_.GamepadStickValue(GamepadStick::Right) *
             (area->stickSpeed * engine_.Clock().realDelta);
        d *= area->sensitivityFactor;
        // Inversion is applied to this contribution alone, since drags already in `delta_` were
        // inverted when they were added.
        area->delta_ += Vec2(d.x, area->invertY ? -d.y : d.y);
        // Stops after one area, so the same mouse or stick movement is not applied twice.
        break;
    }
}

// Works in two passes: areas remembered from the last frame are zeroed even if their rig is no
// longer the active one, then the current rig's areas are zeroed and remembered in turn.
void RigInput::ResetLook() {
    for (const Ref<TouchLookArea>& old : fixedAreas_) {
        if (TouchLookArea* a = old.Get()) a->delta_ = {0, 0};
    }
    fixedAreas_.clear();
    if (TouchRig* rig = TouchRig::Current()) {
        for (TouchLookArea* a : rig->LookAreas()) {
            a->delta_ = {0, 0};
            fixedAreas_.emplace_back(a);
        }
    }
}

void RigInput::FixReaders(TouchRig* rig) {
    readers_.ForEach([rig](InputReader& reader) {
        // Readers are called with a null `rig` too when none is active, so they are still updated
        // in that frame.
        if (reader.readFromRig && reader.IsLive()) reader.ReadFrom(rig);
    });
}

// ---------------------------------------------------------------------------------------------
// Mouse capture

bool RigInput::CursorWanted() const {
    if (!captureAllowed_ || engine_.Clock().scale <= 0 || BackClaimed()) return false;
    TouchRig* rig = TouchRig::Current();
    if (!rig) return false;
    if (rig->AnyButtonResponsive()) return true;
    bool cinema = false;
    // Reached only when no button responds; one live mover with its action camera on is enough to
    // keep the capture.
    for (CameraMover* mover : movers_.Items()) {
        if (mover && mover->IsLive() && mover->actionCamActive) cinema = true;
    }
    return cinema;
}

void RigInput::UpdateCapture() {
    const bool wanted = CursorWanted();
    // The input system is told only when the answer changes, not at every frame.
    if (wanted != input_.WantsCapturedMouse()) input_.SetCapturedMouse(wanted);
}

}  // namespace kit
