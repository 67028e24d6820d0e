/*
 * Turns drags and scroll distances into a position from 0 to 1, and that position into the offset
 * of the children. ScrollRange converts between pixels and position; a linked slider, when
 * present, holds the position in place of `position_`.
 */
#include "platform/engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"

namespace engine {

void ScrollView::Reflect(TypeBuilder<ScrollView>& t) {
    t.Field("content", &ScrollView::content)
        .Field("scrollBar", &ScrollView::scrollBar)
        .Property("scrollPosition", &ScrollView::ScrollPosition, &ScrollView::SetScrollPosition)
        .Method("SetScrollPosition", &ScrollView::SetScrollPosition);
}

Widget* ScrollView::Content() const {
    if (Widget* w = content.Get()) return w;
    for (const Transform* child : GetTransform().Children()) {
        if (auto* w = child->Object().GetComponent<Widget>()) return w;
    }
    return nullptr;
}

float ScrollView::ScrollPosition() const {
    if (const Slider* bar = scrollBar.Get()) return bar->NormalizedValue();
    return position_;
}

void ScrollView::SetScrollPosition(float position) {
    position_ = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
    // The slider may round this value, and ScrollPosition then reports the rounded one.
    if (Slider* bar = scrollBar.Get()) bar->SetNormalizedValue(position_);
}

float ScrollView::ScrollRange() const {
    const Widget* c = Content();
    if (!c || !Layout().placed) return 0;
    const Rect& view = Layout().rect;
    // Content 500 high in a view of 300 gives 200; shorter content gives 0.
    return std::max(0.0f, c->RectIn(view).height - view.height);
}

void ScrollView::ScrollBy(float distance) {
    const float range = ScrollRange();
    if (range <= 0) return;
    SetScrollPosition(ScrollPosition() + distance / range);
}

Vec2 ScrollView::ChildOffset() const {
    return {0, ScrollPosition() * ScrollRange()};
}

void ScrollView::OnPointerDown(const PointerInfo&) {
    // Drags are measured from here, not from the last event, so pulling past an end and back adds
    // no drift.
    dragStartPosition_ = ScrollPosition();
}

void ScrollView::OnPointerDrag(const PointerInfo& pointer) {
    const float range = ScrollRange();
    if (range <= 0) return;
    // The content follows the pointer: moving up shows what lies further down.
    SetScrollPosition(dragStartPosition_ + (pointer.local.y - pointer.pressLocal.y) / range);
}

}  // namespace engine
