#pragma once
// UiPainter: what a widget draws with. It turns shapes given in the widget's layout
// coordinates into screen-space quads of the draw list, applying the widget's placement,
// its inherited alpha, its clip and the disabled look, and skipping quads that fall wholly
// outside the clip or the screen.

#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Rect.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/IconShape.h"

namespace engine {

class GlyphAtlas;
class TextShaper;
class Widget;
struct WidgetLayout;

/// Counters of the work the UI did, for tests and benchmarks.
struct UiStats {
    /// Label texts laid out (shaped and broken into lines) since the system started.
    long textLayouts = 0;
    /// Label glyph runs placed in the atlas again (after a text change or an atlas reset).
    long glyphPlacements = 0;
    /// Pictures of cached layers made (drawn into their textures) since the system started.
    long layerPictures = 0;
};

/// The text services a label lays itself out with, and the scale it rasterises at.
struct TextContext {
    GlyphAtlas& atlas;
    TextShaper& shaper;
    UiStats& stats;
    float uiScale;  ///< screen pixels per virtual pixel
    /// BCP 47 tag of the interface's language, which decides where lines may break.
    std::string_view language;
};

class UiPainter {
public:
    UiPainter(DrawList& list, const TextContext& text, Vec2 screenSize);

    /// Starts drawing for `widget` (its layout must be placed).
    void Begin(const Widget& widget);

    /// A box (corner `radius`, layout units; clamped to half the smaller side).
    void Box(const Rect& local, float radius, const Color& color);
    /// The largest circle centred in `local`.
    void Circle(const Rect& local, const Color& color);
    /// A ring around `centre` (layout units); an arc of `arcDegrees` < 360 leaves its gap
    /// centred below the centre (turn the widget to move it).
    void Ring(Vec2 centre, float outerRadius, float thickness, float arcDegrees,
              const Color& color);
    /// An icon in the largest square centred in `local`.
    void Icon(const Rect& local, IconShape icon, const Color& color);
    /// A glyph: `local` in layout units, `uvTopLeft` and `uvBottomRight` in the atlas.
    void Glyph(const Rect& local, Vec2 uvTopLeft, Vec2 uvBottomRight, const Color& color);

    const TextContext& Text() const { return text_; }

private:
    /// Adds a quad covering `local` grown by the anti-aliasing margin; `shapeLocal(p)` gives
    /// the shader's local coordinate of layout point p.
    template <typename F>
    void Emit(const Rect& local, float margin, F&& shapeLocal, const Color& color,
              const Vec4& shape, QuadKind kind, int icon = 0);
    Vec4 Tinted(const Color& color) const;
    bool Outside(const Rect& bounds) const;

    DrawList& list_;
    TextContext text_;
    Vec2 screen_;
    const Widget* widget_ = nullptr;
    const WidgetLayout* layout_ = nullptr;
    /// Layout units per screen pixel at the current widget's scale.
    float unitsPerPixel_ = 1;
};

}  // namespace engine
