/*
 * Turns boxes, circles, rings, icons and glyphs into quads of the draw list. Begin selects the
 * widget whose layout the later calls use; each shape then packs its measurements into a Vec4 for
 * the shader and goes through Emit, which tints, culls, transforms and adds the quad. The packing
 * has to match what the fragment shader reads for the same QuadKind. Shapes come out in call
 * order, so later ones are added after earlier ones.
 */
#include "platform/engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/Widget.h"

namespace engine {
namespace {

/// Screen pixels a shape's quad reaches past its edge, so the edge's anti-aliasing ramp is
/// drawn whole.
constexpr float kEdgeMarginPixels = 1.5f;
constexpr float kPi = 3.14159265358979f;

Rect Grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

Vec2 Centre(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Rectangles that merely touch along an edge do not overlap, so a shape that only touches the clip
// is skipped.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top();
}

Rect CentredSquare(const Rect& r) {
    const float side = std::min(r.width, r.height);
    const Vec2 c = Centre(r);
    return {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
}

}  // namespace

UiPainter::UiPainter(DrawList& list, const TextContext& text, Vec2 screenSize)
    : list_(list), text_(text), screen_(screenSize) {}

// Has to run before the widget's shapes: it keeps pointers to the widget and its layout, which
// must stay in place while shapes are added. At scale 2 a pixel is 0.5 units, so the edge margin
// is 0.75 units; a scale near 0 gives no margin rather than a division by zero.
void UiPainter::Begin(const Widget& widget) {
    widget_ = &widget;
    layout_ = &widget.Layout();
    const float scale = layout_->toScreen.UniformScale();
    unitsPerPixel_ = scale > 1e-6f ? 1.0f / scale : 0.0f;
    list_.SetClip(layout_->clip);
}

Vec4 UiPainter::Tinted(const Color& color) const {
    Vec4 c = color.ToVec4();
    if (layout_->disabledLook) {
        // Greyed and faded, so a locked button reads as unavailable whatever its colours.
        const float grey = 0.9f * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        c = Vec4(glm::mix(Vec3(c), Vec3(grey), 0.7f), c.a * 0.6f);
    }
    c.a = std::clamp(c.a * layout_->alpha, 0.0f, 1.0f);
    return c;
}

bool UiPainter::Outside(const Rect& bounds) const {
    if (layout_->clip && !Overlaps(bounds, *layout_->clip)) return true;
    return !Overlaps(bounds, {0, 0, screen_.x, screen_.y});
}

template <typename F>
void UiPainter::Emit(const Rect& local, float margin, F&& shapeLocal, const Color& color,
                     const Vec4& shape, QuadKind kind, int icon) {
    // Leaving here for an empty shape also keeps shapeLocal from dividing by a zero size.
    if (local.width <= 0 || local.height <= 0) return;
    const Vec4 tint = Tinted(color);
    if (tint.a <= 0) return;
    const Affine2D& m = layout_->toScreen;
    const Vec2 shapeCorners[4] = {{local.x, local.y},
                                  {local.Right(), local.y},
                                  {local.Right(), local.Top()},
                                  {local.x, local.Top()}};
    // The corners of a turned widget do not line up with the screen axes, so the bounds are the
    // smallest upright box around all four. They leave out the margin.
    Vec2 lo = m.Apply(shapeCorners[0]), hi = lo;
    for (const Vec2& p : shapeCorners) {
        lo = glm::min(lo, m.Apply(p));
        hi = glm::max(hi, m.Apply(p));
    }
    const Rect bounds{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    if (Outside(bounds)) return;
    const Rect q = Grown(local, margin);
    const Vec2 quad[4] = {{q.x, q.y}, {q.Right(), q.y}, {q.Right(), q.Top()}, {q.x, q.Top()}};
    Vec2 corners[4], locals[4];
    // Both coordinates come from the same grown corner, so the shader's local coordinate runs on
    // evenly past the shape's edge.
    for (int i = 0; i < 4; ++i) {
        corners[i] = m.Apply(quad[i]);
        locals[i] = shapeLocal(quad[i]);
    }
    const Color finalColor{tint.r, tint.g, tint.b, tint.a};
    list_.AddQuad(corners, locals, tint, shape, {kind, icon, bounds, finalColor, widget_});
}

void UiPainter::Box(const Rect& local, float radius, const Color& color) {
    const Vec2 c = Centre(local);
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(local.width, local.height));
    const Vec4 shape{static_cast<float>(QuadKind::Box), local.width * 0.5f, local.height * 0.5f, r};
    Emit(
        local, kEdgeMarginPixels * unitsPerPixel_, [c](Vec2 p) { return p - c; }, color, shape,
        QuadKind::Box);
}

void UiPainter::Circle(const Rect& local, const Color& color) {
    const Rect square = CentredSquare(local);
    // A radius of half the side rounds the square into a circle, which the draw list therefore
    // records as a Box.
    Box(square, square.width * 0.5f, color);
}

void UiPainter::Ring(Vec2 centre, float outerRadius, float thickness, float arcDegrees,
                     const Color& color) {
    if (outerRadius <= 0 || thickness <= 0) return;
    // The shader measures the arc to either side of its axis, hence the half: 270 degrees become
    // 135, about 2.356 radians.
    const float halfAngle = std::clamp(arcDegrees, 0.0f, 360.0f) * 0.5f * kPi / 180.0f;
    const Rect local{centre.x - outerRadius, centre.y - outerRadius, 2 * outerRadius,
                     2 * outerRadius};
    // A thickness above the outer radius is cut to it, which fills the ring to its centre.
    const Vec4 shape{static_cast<float>(QuadKind::Ring), outerRadius,
                     std::min(thickness, outerRadius), halfAngle};
    Emit(
        local, kEdgeMarginPixels * unitsPerPixel_, [centre](Vec2 p) { return p - centre; }, color,
        shape, QuadKind::Ring);
}

void UiPainter::Icon(const Rect& local, IconShape icon, const Color& color) {
    const Rect square = CentredSquare(local);
    if (square.width <= 0) return;
    const Vec2 c = Centre(square);
    const float half = square.width * 0.5f;
    const Vec4 shape{static_cast<float>(QuadKind::Icon), static_cast<float>(icon), 0, 0};
    // Dividing by half the side gives the icon's -1..1 square whatever its size.
    Emit(
        square, kEdgeMarginPixels * unitsPerPixel_, [c, half](Vec2 p) { return (p - c) / half; },
        color, shape, QuadKind::Icon, static_cast<int>(icon));
}

void UiPainter::Glyph(const Rect& local, Vec2 uvTopLeft, Vec2 uvBottomRight, const Color& color) {
    // The atlas's rasterisation carries its own empty border, so the quad needs no margin.
    const Vec2 uvSpan = uvBottomRight - uvTopLeft;
    // Layout y grows upwards while the atlas coordinate starts at the glyph's top, so the vertical
    // fraction is measured down from local.Top().
    auto toUv = [&](Vec2 p) {
        return Vec2(uvTopLeft.x + (p.x - local.x) / local.width * uvSpan.x,
                    uvTopLeft.y + (local.Top() - p.y) / local.height * uvSpan.y);
    };
    const Vec4 shape{static_cast<float>(QuadKind::Glyph), 0, 0, 0};
    Emit(local, 0.0f, toUv, color, shape, QuadKind::Glyph);
}

}  // namespace engine
