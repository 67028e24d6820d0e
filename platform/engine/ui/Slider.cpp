/*
 * Keeps a number within two bounds and lets the pointer set it along a track. Every change of the
 * value or its limits goes through Change, which constrains it and notifies listeners only if it
 * differs. A press starts a drag, moves update the value, and release or cancel ends it through
 * FinishDrag, so its handlers run once per drag. TrackPoint maps a fraction to a place on the
 * track for drawing and for ScreenPointFor; ValueFromPointer does the reverse.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/UiPainter.h"

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    // Loading sets fields in name order: maxValue and minValue come before value, and
    // wholeNumbers rounds the value it finds.
    t.Property("value", &Slider::Value, &Slider::SetValue)
        .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("inverted", &Slider::inverted)
        .Field("interactable", &Slider::interactable)
        .Field("showThumb", &Slider::showThumb)
        .Field("fillColor", &Slider::fillColor)
        .Field("thumbColor", &Slider::thumbColor)
        .Field("onChange", &Slider::onChange)
        .Field("onDragFinished", &Slider::onDragFinished)
        .Method("SetValue", &Slider::SetValue);
}

Slider::Slider() {
    color = {0.12f, 0.13f, 0.17f, 0.85f};
    size = {300, 40};
}

float Slider::Constrained(float value) const {
    // The minimum may be above the maximum, but clamp needs its bounds in order.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    // Rounding can step outside the range, hence the second clamp: with bounds 0 and 2.6, a value
    // of 2.6 rounds to 3 and is brought back to 2.
    if (whole_) value = std::clamp(std::round(value), std::ceil(lo), std::floor(hi));
    return value;
}

void Slider::SetValue(float value) {
    Change(value);
}

void Slider::SetMinValue(float value) {
    min_ = value;
    // The value is fitted to the new bound and listeners hear of it if it moves. Widening the
    // range later does not bring the old value back.
    Change(value_);
}

void Slider::SetMaxValue(float value) {
    max_ = value;
    Change(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Change(value_);
}

float Slider::NormalizedValue() const {
    const float range = max_ - min_;
    // Also works with reversed bounds: from 10 to 0, the value 7 gives -3 / -10 = 0.3. Equal
    // bounds would divide by zero, so they give 0.
    return range == 0 ? 0.0f : std::clamp((value_ - min_) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    Change(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::AddChangeHandler(std::function<void(float)> handler) {
    changeHandlers_.push_back(std::move(handler));
}

void Slider::AddDragFinishedHandler(std::function<void()> handler) {
    finishedHandlers_.push_back(std::move(handler));
}

void Slider::Change(float value) {
    const float next = Constrained(value);
    // Stops a handler that sets the same value again from notifying without end.
    if (next == value_) return;
    value_ = next;
    NotifyChange();
}

void Slider::NotifyChange() {
    // Scene loading sets values before anything listens (possibly on a loading thread):
    // nothing to call, so nothing touches the engine.
    if (onChange.empty() && changeHandlers_.empty()) return;
    const engine::Value argument = value_;
    InvokeAll(onChange, *this, "onChange", &argument);
    Engine& engine = Engine::Current();
    // Read after the onChange calls, so a value changed by one of them is what the handlers get.
    // Each handler in this loop then receives the same number, even if an earlier one changes the
    // slider.
    const float v = value_;
    const size_t count = changeHandlers_.size();
    // Handlers added during the loop wait for the next change.
    for (size_t i = 0; i < count && i < changeHandlers_.size(); ++i) {
        // Called through a copy, because a handler that adds another may make the vector
        // reallocate and destroy the stored function while it runs.
        std::function<void(float)> handler = changeHandlers_[i];
        engine.Guard(this, "change handler", [&] { handler(v); });
    }
}

void Slider::FinishDrag() {
    // Clears the flag before any handler runs, so a nested or second call returns at once.
    if (!std::exchange(dragging_, false)) return;
    InvokeAll(onDragFinished, *this, "onDragFinished");
    Engine& engine = Engine::Current();
    const size_t count = finishedHandlers_.size();
    for (size_t i = 0; i < count && i < finishedHandlers_.size(); ++i) {
        std::function<void()> handler = finishedHandlers_[i];
        engine.Guard(this, "drag-finished handler", [&] { handler(); });
    }
}

void Slider::ValueFromPointer(Vec2 local) {
    const Rect& r = Layout().rect;
    const bool horizontal = direction == SliderDirection::Horizontal;
    const float length = horizontal ? r.width : r.height;
    // A track without length has no fraction to compute; the value stays as it is.
    if (length <= 0) return;
    // On a track 300 wide, a pointer 75 from its left edge gives 0.25, or 0.75 when inverted. A
    // pointer beyond the ends gives a fraction outside 0..1, which SetNormalizedValue clamps.
    float t = horizontal ? (local.x - r.x) / length : (local.y - r.y) / length;
    if (inverted) t = 1 - t;
    SetNormalizedValue(t);
}

Vec2 Slider::ScreenPointFor(float value) const {
    const float range = max_ - min_;
    const float fraction = range == 0 ? 0.0f : std::clamp((value - min_) / range, 0.0f, 1.0f);
    const Rect& r = Layout().rect;
    const float along = TrackPoint(fraction);
    const Vec2 local = direction == SliderDirection::Horizontal ? Vec2(along, r.y + r.height * 0.5f)
                                                                : Vec2(r.x + r.width * 0.5f, along);
    // The point was computed in the widget's own space, so the layout's transform is applied last.
    return Layout().toScreen.Apply(local);
}

float Slider::TrackPoint(float fraction) const {
    const Rect& r = Layout().rect;
    const float t = inverted ? 1 - fraction : fraction;
    return direction == SliderDirection::Horizontal ? r.x + t * r.width : r.y + t * r.height;
}

void Slider::OnPointerDown(const PointerInfo& pointer) {
    // Checked only at the press: a drag already under way goes on if `interactable` is turned off.
    if (!interactable) return;
    dragging_ = true;
    ValueFromPointer(pointer.local);
}

void Slider::OnPointerDrag(const PointerInfo& pointer) {
    if (dragging_) ValueFromPointer(pointer.local);
}

void Slider::OnPointerUp(const PointerInfo& pointer, bool) {
    if (!dragging_) return;
    // The final value is set first, so the drag-finished handlers see it.
    ValueFromPointer(pointer.local);
    FinishDrag();
}

void Slider::OnPointerCancel() {
    // Keeps the value of the last move; the drag is not undone.
    FinishDrag();
}

void Slider::Draw(UiPainter& painter) {
    const Rect& r = Layout().rect;
    const bool horizontal = direction == SliderDirection::Horizontal;
    const float cross = horizontal ? r.height : r.width;
    const float bar = std::max(2.0f, cross * 0.35f);
    const float start = TrackPoint(0), at = TrackPoint(NormalizedValue());
    // When inverted, the fill starts at the far end: at 0.25 of a 300-wide track it runs from 225
    // to 300, so the two ends need sorting.
    const float lo = std::min(start, at), hi = std::max(start, at);
    if (horizontal) {
        const float y = r.y + (r.height - bar) * 0.5f;
        painter.Box({r.x, y, r.width, bar}, bar * 0.5f, color);
        painter.Box({lo, y, hi - lo, bar}, bar * 0.5f, fillColor);
    } else {
        const float x = r.x + (r.width - bar) * 0.5f;
        painter.Box({x, r.y, bar, r.height}, bar * 0.5f, color);
        painter.Box({x, lo, bar, hi - lo}, bar * 0.5f, fillColor);
    }
    if (!showThumb) return;
    const float d = cross * 0.9f;
    const Vec2 centre =
        horizontal ? Vec2(at, r.y + r.height * 0.5f) : Vec2(r.x + r.width * 0.5f, at);
    painter.Circle({centre.x - d * 0.5f, centre.y - d * 0.5f, d, d}, thumbColor);
}

}  // namespace engine
