#pragma once
// Widget: a rectangle of the user interface, placed by anchors in the virtual resolution.
//
// The UI hierarchy is the transform hierarchy: a widget lays itself out in the rectangle of the
// nearest ancestor widget (the screen for a top-level one). Its anchors pick a point (or, with
// distinct min and max anchors, a span) of that rectangle; the transform's local position
// offsets the widget's pivot from there, in virtual pixels; `size` is the widget's size (added
// to the span when the anchors stretch). The transform's rotation about Z and its scale turn
// and scale the widget and its children about the pivot (a Rotator spins a spinner, a
// ScaleTween pops a label). Objects without a widget in between pass their transform on.
//
// Alpha multiplies down the hierarchy: a panel at alpha 0.5 draws its children at half their
// own alpha. Depth orders siblings: a higher depth draws above and is hit first; a child draws
// above its parent. A widget whose component is disabled hides itself and its children.
//
// One widget per scene object (Label, Sprite, Button, Slider, ProgressBar and ScrollView are
// widgets). Layout values are in virtual pixels of the 1280 × 720 design resolution, y up.

#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Rect.h"
#include "platform/engine/ui/Affine2D.h"

namespace engine {

class UiPainter;
class UiSystem;

/// Where a widget sits in its parent's rectangle. The nine points place it at an edge, a corner
/// or the centre; Stretch spans the whole parent (`size` is then added to the parent's size:
/// [-40, -40] leaves a 20 px margin); Custom uses anchorMin and anchorMax.
enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch,
    Custom,
};

/// A widget's placement from the last layout pass (UiSystem::UpdateLayout).
struct WidgetLayout {
    /// The widget's rectangle in its layout coordinates (virtual pixels, y up).
    Rect rect;
    /// Layout coordinates to screen pixels (bottom-left origin), and back.
    Affine2D toScreen;
    Affine2D fromScreen;
    /// Own alpha times every ancestor widget's alpha, 0..1.
    float alpha = 1;
    /// Screen pixels outside which the widget is neither drawn nor hit (its scroll views'
    /// viewports); none: the whole screen.
    std::optional<Rect> clip;
    /// Drawn with the disabled look (it is, or is inside, a disabled button).
    bool disabledLook = false;
    /// Placed by the last layout pass (false before the first, or while hidden).
    bool placed = false;
};

/// A pointer as a widget sees it.
struct PointerInfo {
    int id = 0;             ///< the input system's pointer id
    Vec2 screen{0, 0};      ///< screen pixels, bottom-left origin
    Vec2 local{0, 0};       ///< the same point in the widget's layout coordinates
    Vec2 pressLocal{0, 0};  ///< where the press began, layout coordinates
};

class Widget : public Component {
    ENGINE_COMPONENT(Widget, Component)
public:
    static void Reflect(TypeBuilder<Widget>& t);
    Widget() = default;
    ~Widget() override;

    /// Opacity 0..1, multiplied by the ancestors' (a tween or a panel manager sets it).
    float alpha = 1;
    /// Tint of what the widget draws (labels: the text colour).
    Color color;
    /// Virtual pixels; with stretching anchors, added to the anchored span.
    Vec2 size{100, 100};
    Anchor anchor = Anchor::Center;
    /// Fractions of the parent rectangle, used when `anchor` is Custom.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of the widget (fractions of its size) that the position places, and that it
    /// turns and scales about.
    Vec2 pivot{0.5f, 0.5f};
    /// Orders siblings: higher draws above and is hit first.
    int depth = 0;
    /// Takes the pointers that land on it even though it does nothing with them, so they never
    /// reach the game behind (a panel's background).
    bool blocksPointer = false;
    /// Drawn with everything under it into a picture the renderer keeps, and made again only
    /// when what they draw changes (a quad, a colour, a place, a glyph, the screen's size): for
    /// large parts that stay still from frame to frame, such as a painted backdrop, which then
    /// cost one textured pass over the pixels they cover. Inside a cached widget the flag of
    /// the ones under it means nothing.
    bool cached = false;

    /// For click lists and messages: sets `alpha`.
    void SetAlpha(float value) { alpha = value; }

    /// The anchor fractions `anchor` stands for.
    void AnchorRange(Vec2& lo, Vec2& hi) const;
    /// The rectangle this widget takes in a parent rectangle (layout coordinates, before the
    /// transform's rotation and scale).
    Rect RectIn(const Rect& parent) const;

    /// The placement from the last layout pass (UiSystem::UpdateLayout runs one at input time
    /// when pointers move or press, and before drawing).
    const WidgetLayout& Layout() const { return layout_; }
    /// The axis-aligned box around the widget on the screen, pixels.
    Rect ScreenRect() const;
    float InheritedAlpha() const { return layout_.alpha; }
    /// Whether a screen point (pixels) lies on the widget and inside its clip.
    bool ContainsScreenPoint(Vec2 screen) const;
    Vec2 ScreenToLocal(Vec2 screen) const { return layout_.fromScreen.Apply(screen); }

    void OnActivate() override;
    void OnDeactivate() override;

    // --- What the UI system asks of a widget (public for it; game code need not call these) ---

    /// Whether the widget takes part in hit-testing now (input rules beyond this: live,
    /// visible, unclipped are checked by the system).
    virtual bool TakesPointer() const { return blocksPointer; }
    /// Appends the widget's quads (called in draw order, only while it is visible).
    virtual void Draw(UiPainter& painter) { (void)painter; }
    /// A pointer went down on the widget, which now holds it until it goes up.
    virtual void OnPointerDown(const PointerInfo& pointer) { (void)pointer; }
    /// The held pointer moved (it may be outside the widget).
    virtual void OnPointerDrag(const PointerInfo& pointer) { (void)pointer; }
    /// The held pointer went up; `over` says whether it was still on this widget.
    virtual void OnPointerUp(const PointerInfo& pointer, bool over) {
        (void)pointer;
        (void)over;
    }
    /// The press ended without a release: the widget went away, or a scroll view took it.
    virtual void OnPointerCancel() {}
    /// Whether a scroll view around the widget may take a press on it over once the pointer
    /// moves far enough to be a scroll (buttons yes, sliders no).
    virtual bool YieldsDragToScroll() const { return true; }
    /// How far the children are moved, layout units (a scroll view scrolls its content). Asked
    /// during layout, after this widget's own placement is set.
    virtual Vec2 ChildOffset() const { return {0, 0}; }
    /// Whether children are drawn and hit only inside this widget's rectangle.
    virtual bool ClipsChildren() const { return false; }
    /// Whether the widget and everything under it draws with the disabled look.
    virtual bool ShowsDisabled() const { return false; }

private:
    friend class UiSystem;
    WidgetLayout layout_;
    UiSystem* system_ = nullptr;  ///< the system it is registered with, while live
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Anchor, {engine::Anchor::TopLeft, "TopLeft"},
                  {engine::Anchor::Top, "Top"}, {engine::Anchor::TopRight, "TopRight"},
                  {engine::Anchor::Left, "Left"}, {engine::Anchor::Center, "Center"},
                  {engine::Anchor::Right, "Right"}, {engine::Anchor::BottomLeft, "BottomLeft"},
                  {engine::Anchor::Bottom, "Bottom"}, {engine::Anchor::BottomRight, "BottomRight"},
                  {engine::Anchor::Stretch, "Stretch"}, {engine::Anchor::Custom, "Custom"});
