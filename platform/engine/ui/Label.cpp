/*
 * Draws a text in three cached stages: the wording, the laid-out lines and the atlas quads. Each
 * Draw first refreshes the wording from the localisation table if the key or the table's
 * generation changed, then lays the text out again if an input of the layout differs, then places
 * the glyphs again if the layout or the atlas generation is new. Layout works in screen pixels,
 * while the quads are kept in virtual pixels relative to the text block's top-left, so moving the
 * label needs no new layout.
 */
#include "platform/engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/render/text/TextFit.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/UiPainter.h"

namespace engine {
namespace {

/// The floor of a label that names none: a share of its size that still reads as the same
/// kind of text (a title stays a title).
constexpr float kDefaultFloorShare = 0.6f;

// The anchor's value counts row by row, three to a row: value 5 is column 5 % 3 = 2 (right) in row
// 5 / 3 = 1 (middle).
TextAlign Horizontal(TextAnchor a) {
    static constexpr TextAlign kColumns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    return kColumns[static_cast<int>(a) % 3];
}

/// 0 for the top row, 0.5 for the middle, 1 for the bottom.
float VerticalFraction(TextAnchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) / 3);
}

float HorizontalFraction(TextAnchor a) {
    return 0.5f * static_cast<float>(static_cast<int>(a) % 3);
}

}  // namespace

void Label::Reflect(TypeBuilder<Label>& t) {
    t.Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("alignment", &Label::alignment)
        .Field("wrap", &Label::wrap)
        .Field("bold", &Label::bold)
        .Field("shrinkToFit", &Label::shrinkToFit)
        .Field("minFontSize", &Label::minFontSize)
        .Field("key", &Label::key)
        .Method("SetText", &Label::SetText);
}

void Label::OnActivate() {
    Widget::OnActivate();
    RelabelIfStale();
}

// Without a key or a running localisation service the text stays as it is. Recording the key and
// generation is what stops RelabelIfStale from fetching the text again on each draw.
void Label::Relabel() {
    if (key.empty()) return;
    Localisation* localisation = Engine::Current().FindService<Localisation>();
    if (!localisation) return;
    text = localisation->Get(key);
    appliedKey_ = key;
    appliedGeneration_ = localisation->Generation();
}

void Label::RelabelIfStale() {
    if (key.empty()) return;
    const Localisation* localisation = Engine::Current().FindService<Localisation>();
    if (!localisation) return;
    if (key != appliedKey_ || localisation->Generation() != appliedGeneration_) Relabel();
}

// A label of size 40 with no minimum may shrink to 24. A minimum above the font size is cut to
// that size, so the floor never exceeds the starting size.
float Label::FloorFontSize() const {
    const float floor = minFontSize > 0 ? minFontSize : fontSize * kDefaultFloorShare;
    return std::min(floor, fontSize);
}

void Label::EnsureLaidOut(const TextContext& context, const Rect& rect) {
    // Font size 20 at a UI scale of 2 is keyed as 40 pixels. Colour is not part of the key, since
    // it is applied only when the quads are drawn.
    const LayoutKey wanted{fontSize * context.uiScale,
                           FloorFontSize() * context.uiScale,
                           rect.width * context.uiScale,
                           rect.height * context.uiScale,
                           bold,
                           wrap,
                           shrinkToFit,
                           alignment};
    // Only where lines may break does the language change the layout.
    const std::string_view language = wrap || shrinkToFit ? context.language : std::string_view();
    if (laidPixelSize_ > 0 && wanted == laidKey_ && laidText_ == text &&
        laidLanguage_ == language) {
        return;
    }
    // Keeps the size positive when the font size is zero or negative.
    const float pixelSize = std::max(wanted.pixelSize, 0.5f);
    const FontStyle style = bold ? FontStyle::Bold : FontStyle::Regular;
    if (shrinkToFit) {
        FitOptions options;
        options.pixelSize = pixelSize;
        options.minPixelSize = wanted.floorSize;
        options.maxWidth = std::max(wanted.maxWidth, 0.0f);
        options.maxHeight = std::max(wanted.maxHeight, 0.0f);
        options.style = style;
        options.align = Horizontal(alignment);
        options.wrap = wrap;
        options.language = language;
        const FittedText& fitted = fitter_.Fit(context.shaper, text, options);
        // Assigned, not moved: the label's lines keep their buffers for the next layout.
        textLayout_ = fitted.layout;
        // The fitter may have chosen a smaller size than asked; PlaceGlyphs must look the glyphs
        // up at the size they were laid out in.
        laidPixelSize_ = fitted.pixelSize;
    } else {
        // The rectangle's height is not passed on here, so text that does not shrink may run past
        // it.
        LayoutOptions options;
        options.pixelSize = pixelSize;
        options.style = style;
        options.maxWidth = std::max(wanted.maxWidth, 0.0f);
        options.align = Horizontal(alignment);
        options.wrap = wrap;
        options.language = language;
        prepared_.Prepare(context.shaper, text, style, language);
        prepared_.Layout(options, textLayout_);
        laidPixelSize_ = pixelSize;
    }
    ++context.stats.textLayouts;
    laidScale_ = context.uiScale;
    laidKey_ = wanted;
    laidText_ = text;
    laidLanguage_ = language;
    // The placed quads belong to the previous lines, so Draw has to place them again.
    glyphsPlaced_ = false;
}

void Label::PlaceGlyphs(const TextContext& context) {
    glyphQuads_.clear();
    // Taken before the lookups: should one of them move the atlas to a new generation, the next
    // Draw sees the difference and places the glyphs again.
    glyphGeneration_ = context.atlas.Generation();
    const float toVirtual = 1.0f / laidScale_;
    for (const TextLine& line : textLayout_.lines) {
        for (const ShapedGlyph& g : line.glyphs) {
            const std::optional<AtlasGlyph> placed =
                context.atlas.Find(g.face, g.glyph, laidPixelSize_);
            // A glyph with no picture, such as a space, needs no quad.
            if (!placed || placed->rect.Empty()) continue;
            const float left = g.x + placed->left;
            // With y up, `top` is the height of the picture's upper edge above the glyph's origin:
            // origin -20, top 15 and height 18 put the bottom at -23.
            const float bottom = g.y + placed->top - placed->height;
            glyphQuads_.push_back({{left * toVirtual, bottom * toVirtual, placed->width * toVirtual,
                                    placed->height * toVirtual},
                                   {placed->u0, placed->v0},
                                   {placed->u1, placed->v1}});
        }
    }
    ++context.stats.glyphPlacements;
    glyphsPlaced_ = true;
}

void Label::Draw(UiPainter& painter) {
    // Must come before the layout, which reads the text this may replace.
    RelabelIfStale();
    const TextContext& context = painter.Text();
    const Rect& rect = Layout().rect;
    EnsureLaidOut(context, rect);
    if (!glyphsPlaced_ || glyphGeneration_ != context.atlas.Generation()) PlaceGlyphs(context);
    const float toVirtual = 1.0f / laidScale_;
    const float blockHeight = textLayout_.height * toVirtual;
    // In a rectangle 100 high, a block of 40 anchored to the middle starts 30 below the top. A
    // block of 140 starts 20 above it, so it overflows evenly at both ends.
    const float top = rect.Top() - (rect.height - blockHeight) * VerticalFraction(alignment);
    // The layout aligns lines within the rectangle's width; a zero-width rectangle aligns the
    // block on its anchor point instead.
    float left = rect.x;
    // A centred block 80 wide moves 40 to the left of the anchor point, a right-aligned one the
    // full 80.
    if (rect.width <= 0) left -= textLayout_.width * toVirtual * HorizontalFraction(alignment);
    for (const GlyphQuad& q : glyphQuads_) {
        painter.Glyph({left + q.rect.x, top + q.rect.y, q.rect.width, q.rect.height}, q.uvTopLeft,
                      q.uvBottomRight, color);
    }
}

}  // namespace engine
