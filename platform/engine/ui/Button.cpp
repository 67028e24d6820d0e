/*
 * Follows a press through the pointer callbacks and turns a release over the button into a click.
 * Two flags carry the state: whether a press began here and whether the pointer is still on the
 * button. Draw darkens the box only while both hold, and release, cancel and deactivation clear
 * both. Click does its own enabled and live check, so it holds for pointer clicks and for calls
 * from code.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/UiPainter.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("isEnabled", &Button::isEnabled)
        .Field("onClick", &Button::onClick)
        .Field("radius", &Button::radius)
        .Field("clickSound", &Button::clickSound)
        .Method("Click", &Button::Click);
}

void Button::AddClickHandler(std::function<void()> handler) {
    handlers_.push_back(std::move(handler));
}

void Button::Click() {
    if (!isEnabled || !IsLive()) return;
    Engine& engine = Engine::Current();
    if (UiSystem* ui = engine.FindService<UiSystem>()) ui->PlaySound(clickSound);
    InvokeAll(onClick, *this, "onClick");
    // Each called from a copy, and only those present now: a handler may clear the list or
    // add handlers for the next click.
    const size_t count = handlers_.size();
    // With three handlers, if the first clears the list, i = 1 fails against size 0 and the loop
    // ends.
    for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
        std::function<void()> handler = handlers_[i];
        engine.Guard(this, "click handler", [&] { handler(); });
    }
}

void Button::Draw(UiPainter& painter) {
    if (color.a <= 0) return;
    Color c = color;
    if (IsPressed()) {
        c.r *= 0.75f;
        c.g *= 0.75f;
        c.b *= 0.75f;
    }
    painter.Box(Layout().rect, radius, c);
}

void Button::OnPointerDown(const PointerInfo&) {
    pressed_ = true;
    over_ = true;
}

void Button::OnPointerDrag(const PointerInfo& pointer) {
    const Rect& r = Layout().rect;
    over_ = pointer.local.x >= r.x && pointer.local.x <= r.Right() && pointer.local.y >= r.y &&
            pointer.local.y <= r.Top();
}

void Button::OnPointerUp(const PointerInfo&, bool over) {
    const bool wasPressed = pressed_;
    // Cleared before Click, so a handler that asks IsPressed gets false.
    pressed_ = over_ = false;
    if (wasPressed && over) Click();
}

void Button::OnPointerCancel() {
    pressed_ = over_ = false;
}

void Button::OnDeactivate() {
    Widget::OnDeactivate();
    pressed_ = over_ = false;
}

}  // namespace engine
