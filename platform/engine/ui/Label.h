#pragma once
// Label: a line or a block of text in the widget's rectangle.
//
// The text is shaped with HarfBuzz through the shared text shaper (so Thai marks stack and
// every language of the interface finds its font), broken into lines where the current
// language's rules allow when `wrap` is set, aligned in the rectangle by `alignment`, and drawn
// from the UI's glyph atlas in the widget's colour. The laid-out text is kept on the label: it
// is laid out again only when the text, the size (the font size or the screen scale), the
// style, the alignment, the language or the rectangle's size change. Turning and scaling the
// widget (a ScaleTween's pop) moves the glyphs without laying the text out again.
//
// With `shrinkToFit` the text fits the rectangle whatever the language (TextFit.h): smaller
// first, down to `minFontSize`; then on more lines, when the rectangle has room for them; and
// as the last resort cut, ending in "…". Without it a text may overflow the rectangle.
//
// With a localisation `key` the label shows that key's text in the current language, and
// takes the new language's text when the language changes. Writing `text` on such a label
// shows until the next language change.

#include <string>
#include <vector>

#include "platform/engine/render/text/TextFit.h"
#include "platform/engine/render/text/TextLayout.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

struct TextContext;

/// Where the text block sits in the label's rectangle.
enum class TextAnchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

class Label : public Widget {
    ENGINE_COMPONENT(Label, Widget)
public:
    static void Reflect(TypeBuilder<Label>& t);

    std::string text;
    /// Em size, virtual pixels.
    float fontSize = 28;
    TextAnchor alignment = TextAnchor::Center;
    /// Break lines wider than the rectangle.
    bool wrap = false;
    /// Bold faces (titles).
    bool bold = false;
    /// Fit the text into the rectangle: smaller, then on more lines, then cut with "…".
    bool shrinkToFit = false;
    /// The smallest em size fitting may shrink to, virtual pixels; 0: 60 % of fontSize.
    float minFontSize = 0;
    /// Localisation key ("panel.paused.title"); empty: the text is the label's own.
    std::string key;

    /// For click lists and messages: sets `text`.
    void SetText(std::string value) { text = std::move(value); }
    /// Takes the key's text in the current language (nothing without a key).
    void Relabel();

    /// The text as last laid out (pixels at PixelSize()); empty before the first draw.
    const TextLayout& LaidOutText() const { return textLayout_; }
    /// Characters of the text that no font could show (0 for every shipped text).
    int MissingGlyphs() const { return textLayout_.missingGlyphs; }
    /// The em size the text was last laid out at, screen pixels.
    float PixelSize() const { return laidPixelSize_; }
    /// The em size fitting shrinks to at most, virtual pixels.
    float FloorFontSize() const;
    /// Whether the last layout had to leave text out (fitting's last resort, "…" shows where).
    bool Ellipsised() const { return textLayout_.ellipsised; }

    void OnActivate() override;
    void Draw(UiPainter& painter) override;

private:
    /// A glyph's quad relative to the text block's top-left corner (virtual pixels, y up).
    struct GlyphQuad {
        Rect rect;
        Vec2 uvTopLeft;
        Vec2 uvBottomRight;
    };
    /// What a layout depends on besides the text and the language (screen pixels).
    struct LayoutKey {
        float pixelSize = 0;
        float floorSize = 0;
        float maxWidth = -1;
        float maxHeight = -1;
        bool bold = false;
        bool wrap = false;
        bool shrinkToFit = false;
        TextAnchor alignment = TextAnchor::Center;
        bool operator==(const LayoutKey&) const = default;
    };

    void EnsureLaidOut(const TextContext& text, const Rect& rect);
    void PlaceGlyphs(const TextContext& text);
    void RelabelIfStale();

    // Kept between layouts with their buffers: a label whose text changes (a counter) lays
    // it out again without allocating.
    TextFitter fitter_;
    PreparedText prepared_;
    TextLayout textLayout_;
    LayoutKey laidKey_;
    std::string laidText_;
    std::string laidLanguage_;
    float laidPixelSize_ = 0;
    float laidScale_ = 1;  ///< screen pixels per virtual pixel at the last layout
    std::vector<GlyphQuad> glyphQuads_;
    bool glyphsPlaced_ = false;
    int glyphGeneration_ = -1;  ///< atlas generation the quads belong to
    std::string appliedKey_;
    uint64_t appliedGeneration_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::TopLeft, "TopLeft"},
                  {engine::TextAnchor::Top, "Top"}, {engine::TextAnchor::TopRight, "TopRight"},
                  {engine::TextAnchor::Left, "Left"}, {engine::TextAnchor::Center, "Center"},
                  {engine::TextAnchor::Right, "Right"},
                  {engine::TextAnchor::BottomLeft, "BottomLeft"},
                  {engine::TextAnchor::Bottom, "Bottom"},
                  {engine::TextAnchor::BottomRight, "BottomRight"});
