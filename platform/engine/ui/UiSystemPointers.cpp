// UiSystem: routing pointers to widgets (see UiSystem.h for the rules).

#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

Widget* UiSystem::HitTest(Vec2 screen) const {
    for (auto it = ordered_.rbegin(); it != ordered_.rend(); ++it) {
        Widget* w = *it;
        // The walk runs from the front backwards, and a widget that takes no pointer is passed
        // over rather than blocking what lies beneath it. Liveness is asked again because handlers
        // may have changed widgets since the last layout.
        if (!w->IsLive() || w->layout_.alpha <= kInvisibleAlpha || !w->TakesPointer()) continue;
        if (w->ContainsScreenPoint(screen)) return w;
    }
    return nullptr;
}

// Null can also mean that the pointer is still down but its widget has gone.
Widget* UiSystem::PressedWidget(int id) const {
    for (const Press& p : presses_) {
        if (p.pointer == id) return p.widget;
    }
    return nullptr;
}

// The result points into presses_, so it must be looked up again after any handler has run.
UiSystem::Press* UiSystem::FindPress(int pointer) {
    for (Press& p : presses_) {
        if (p.pointer == pointer) return &p;
    }
    return nullptr;
}

bool UiSystem::StillThere(const Press& press) const {
    // The order matters: the handle is resolved before the widget is dereferenced, so a destroyed
    // widget is noticed without touching its memory.
    return press.widget && Object::Resolve(press.handle) == press.widget &&
           press.widget->system_ == this;
}

void UiSystem::DropPressesOf(const Widget& widget) {
    for (Press& p : presses_) {
        // No early exit, as several fingers may hold the same widget. Each entry is emptied before
        // its cancel runs, so a nested call does not cancel it twice.
        if (p.widget != &widget) continue;
        // The pointer stays claimed until it goes up, so the rest of the touch does not turn
        // into a look drag when a panel closes under the finger.
        p.widget = nullptr;
        Widget& w = const_cast<Widget&>(widget);
        engine_.Guard(&w, "OnPointerCancel", [&w] { w.OnPointerCancel(); });
    }
}

PointerInfo UiSystem::InfoFor(const Press& press, const Widget& widget, Vec2 screen) const {
    // The current point is converted with the widget's present layout, while pressLocal stays as
    // it was at the press.
    return {press.pointer, screen, widget.ScreenToLocal(screen), press.pressLocal};
}

ScrollView* UiSystem::EnclosingScrollView(const Widget& widget) const {
    // Starts at the parent, so a scroll view never finds itself, and the nearest enclosing one
    // wins.
    for (const Transform* t = widget.GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(LiveWidgetOf(t->Object()))) return view;
    }
    return nullptr;
}

void UiSystem::RoutePointers() {
    const std::vector<PointerEvent>& events = input_.PointerEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        // Copied, and the loop goes by index, so a handler that makes the list grow leaves nothing
        // here pointing into old storage.
        const PointerEvent event = events[i];
        switch (event.phase) {
            case PointerPhase::Down:
                PointerDown(event);
                break;
            case PointerPhase::Move:
                PointerMove(event);
                break;
            case PointerPhase::Up:
                PointerUp(event);
                break;
        }
    }
}

void UiSystem::PointerDown(const PointerEvent& event) {
    // One entry per pointer: a repeated Down while it is held is ignored.
    if (FindPress(event.id)) return;
    const void* owner = input_.PointerOwner(event.id);
    if (owner && owner != this) return;
    Widget* widget = HitTest(event.position);
    // Claimed only after a hit, so a press on empty screen stays free for others, and presses_
    // holds claimed pointers only.
    if (!widget || !input_.ClaimPointer(event.id, this)) return;
    Press press{event.id, widget, widget->Handle(), widget->ScreenToLocal(event.position),
                event.position};
    // Recorded before the handler runs, so a handler that removes its own widget finds the press
    // to drop.
    presses_.push_back(press);
    const PointerInfo info = InfoFor(press, *widget, event.position);
    engine_.Guard(widget, "OnPointerDown", [&] { widget->OnPointerDown(info); });
}

void UiSystem::HandOverToScroll(Press& press, const PointerEvent& event) {
    Widget* widget = press.widget;
    if (!widget->YieldsDragToScroll() || dynamic_cast<ScrollView*>(widget)) return;
    ScrollView* view = EnclosingScrollView(*widget);
    if (!view || !view->TakesPointer()) return;
    const Vec2 start = view->ScreenToLocal(press.pressScreen);
    // Measured in the view's own units and along Y only. On a 1920 × 1080 screen the scale is 1.5,
    // so in an unscaled view 12 units are 18 pixels: a move of 15 pixels (10 units) stays with the
    // widget, one of 18 is handed over.
    if (std::abs(view->ScreenToLocal(event.position).y - start.y) < kScrollDragThreshold) return;
    const int pointer = press.pointer;
    const Vec2 pressScreen = press.pressScreen;
    engine_.Guard(widget, "OnPointerCancel", [widget] { widget->OnPointerCancel(); });
    // The cancel may have changed the presses: find this one again.
    Press* again = FindPress(pointer);
    if (!again || !view->IsLive()) return;
    again->widget = view;
    again->handle = view->Handle();
    // The view is told of a press at the original point, not the current one, so its first drag
    // covers the whole distance moved, threshold included.
    again->pressLocal = start;
    const PointerInfo info{pointer, pressScreen, start, start};
    engine_.Guard(view, "OnPointerDown", [&] { view->OnPointerDown(info); });
}

void UiSystem::PointerMove(const PointerEvent& event) {
    Press* press = FindPress(event.id);
    if (!press || !press->widget) return;
    if (!StillThere(*press)) {
        press->widget = nullptr;
        return;
    }
    HandOverToScroll(*press, event);
    // The hand-over may have emptied this press or given it to the scroll view; in the latter case
    // the same move goes on to the view as its first drag.
    press = FindPress(event.id);
    if (!press || !StillThere(*press)) return;
    Widget* widget = press->widget;
    const PointerInfo info = InfoFor(*press, *widget, event.position);
    engine_.Guard(widget, "OnPointerDrag", [&] { widget->OnPointerDrag(info); });
}

void UiSystem::PointerUp(const PointerEvent& event) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointer == event.id; });
    if (it == presses_.end()) return;
    const Press press = *it;
    // Removed before the handler, so a widget that goes away during its own OnPointerUp gets no
    // cancel on top.
    presses_.erase(it);
    if (!StillThere(press)) return;
    Widget* widget = press.widget;
    // Only the topmost taker counts, so a release where another widget now covers this one is not
    // over it.
    const bool over = HitTest(event.position) == widget;
    const PointerInfo info = InfoFor(press, *widget, event.position);
    engine_.Guard(widget, "OnPointerUp", [&] { widget->OnPointerUp(info, over); });
}

void UiSystem::RouteWheel() {
    const Vec2 wheel = input_.MouseWheel();
    if (wheel.y == 0) return;
    Widget* hit = HitTest(input_.MousePosition());
    if (!hit) return;
    auto* view = dynamic_cast<ScrollView*>(hit);
    // A widget inside a list passes the wheel on to that list, but one that covers a list from
    // outside stops it, since only its own parents are searched.
    if (!view) view = EnclosingScrollView(*hit);
    // Away from the user moves the list towards its top.
    if (view) view->ScrollBy(-wheel.y * kWheelStep);
}

}  // namespace engine
