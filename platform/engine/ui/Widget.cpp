/*
 * Works out a widget's rectangle from its anchors, size, pivot and local position, and tests
 * screen points against where it ended up. RectIn uses only its argument and the widget's own
 * settings; UiSystem::PlaceWidget stores its result in layout_ along with the screen mappings.
 * ScreenRect and ContainsScreenPoint read that stored placement, so a changed field shows in them
 * only after the next layout pass.
 */
#include "platform/engine/ui/Widget.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

void Widget::Reflect(TypeBuilder<Widget>& t) {
    t.Field("alpha", &Widget::alpha)
        .Field("color", &Widget::color)
        .Field("size", &Widget::size)
        .Field("anchor", &Widget::anchor)
        .Field("anchorMin", &Widget::anchorMin)
        .Field("anchorMax", &Widget::anchorMax)
        .Field("pivot", &Widget::pivot)
        .Field("depth", &Widget::depth)
        .Field("blocksPointer", &Widget::blocksPointer)
        .Field("cached", &Widget::cached)
        .Method("SetAlpha", &Widget::SetAlpha);
}

Widget::~Widget() {
    if (system_) system_->Unregister(*this);
}

void Widget::AnchorRange(Vec2& lo, Vec2& hi) const {
    // Columns and rows of the nine points: left/centre/right, bottom/middle/top.
    static constexpr Vec2 kPoints[] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                       {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
    switch (anchor) {
        case Anchor::Stretch:
            lo = {0, 0};
            hi = {1, 1};
            return;
        case Anchor::Custom:
            lo = anchorMin;
            hi = anchorMax;
            return;
        default:
            // The enum value is the index, so the table must keep the order of Anchor's first nine
            // names.
            lo = hi = kPoints[static_cast<int>(anchor)];
            return;
    }
}

Rect Widget::RectIn(const Rect& parent) const {
    Vec2 lo, hi;
    AnchorRange(lo, hi);
    const Vec2 parentMin{parent.x, parent.y};
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 spanMin = parentMin + lo * parentSize;
    const Vec2 span = (hi - lo) * parentSize;
    // A negative size larger than the span gives an empty rectangle, not an inverted one.
    const Vec2 extent = glm::max(span + size, Vec2(0, 0));
    const Vec3& offset = GetTransform().LocalPosition();
    // Stretched across 1280 with size -40 and pivot 0.5, the pivot lands at 640, the extent is
    // 1240 and the origin 20.
    const Vec2 pivotPoint = spanMin + span * pivot + Vec2(offset.x, offset.y);
    const Vec2 origin = pivotPoint - extent * pivot;
    return {origin.x, origin.y, extent.x, extent.y};
}

Rect Widget::ScreenRect() const {
    const Rect& r = layout_.rect;
    const Vec2 corners[] = {
        layout_.toScreen.Apply({r.x, r.y}), layout_.toScreen.Apply({r.Right(), r.y}),
        layout_.toScreen.Apply({r.Right(), r.Top()}), layout_.toScreen.Apply({r.x, r.Top()})};
    Vec2 lo = corners[0], hi = corners[0];
    // Rotation can make any corner the outermost.
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Widget::ContainsScreenPoint(Vec2 screen) const {
    if (!layout_.placed) return false;
    if (const auto& clip = layout_.clip) {
        if (screen.x < clip->x || screen.y < clip->y || screen.x > clip->Right() ||
            screen.y > clip->Top()) {
            return false;
        }
    }
    // Testing in layout coordinates follows a turned widget's true outline, not its wider
    // ScreenRect box.
    const Vec2 p = layout_.fromScreen.Apply(screen);
    const Rect& r = layout_.rect;
    return p.x >= r.x && p.y >= r.y && p.x <= r.Right() && p.y <= r.Top();
}

void Widget::OnActivate() {
    Engine::Current().Service<UiSystem>().Register(*this);
}

void Widget::OnDeactivate() {
    if (system_) system_->Unregister(*this);
    // LayOutAll resets this flag only on registered widgets, so a departing one clears its own.
    layout_.placed = false;
}

}  // namespace engine
