/*
 * Turns a label's text into glyph quads, in stages cached separately. Draw refreshes the localised
 * text, lays it out again if a part of the layout key changed, places the glyphs again after a new
 * layout or a new atlas generation, and then emits the quads. Layout works in screen pixels while
 * the quads are kept in virtual pixels relative to the text block, so moving or recolouring a
 * label reuses both caches.
 */
#include "platform/engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/UiPainter.h"

namespace engine {
namespace {

/// A text smaller than this (em, screen pixels) is not worth shrinking to.
constexpr float kSmallestFitPixels = 6;

// Relies on TextAnchor running row by row from the top left, three to a row: value 5 gives column
// 2, Right.
TextAlign Horizontal(TextAnchor a) {
    static constexpr TextAlign kColumns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    return kColumns[static_cast<int>(a) % 3];
}

/// 0 for the top row, 0.5 for the middle, 1 for the bottom.
float VerticalFraction(TextAnchor a) {
    // The integer division gives the row: 5 / 3 is 1, so 0.5.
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
        .Field("key", &Label::key)
        .Method("SetText", &Label::SetText);
}

void Label::OnActivate() {
    Widget::OnActivate();
    RelabelIfStale();
}

void Label::Relabel() {
    if (key.empty()) return;
    Localisation* localisation = Engine::Current().FindService<Localisation>();
    if (!localisation) return;
    text = localisation->Get(key);
    // Remembered so that RelabelIfStale can skip the lookup until the key or the generation
    // changes.
    appliedKey_ = key;
    appliedGeneration_ = localisation->Generation();
}

void Label::RelabelIfStale() {
    if (key.empty()) return;
    const Localisation* localisation = Engine::Current().FindService<Localisation>();
    if (!localisation) return;
    if (key != appliedKey_ || localisation->Generation() != appliedGeneration_) Relabel();
}

void Label::EnsureLaidOut(const TextContext& context, const Rect& rect) {
    // Sizes are in screen pixels, so a font of 20 at UI scale 2 is keyed as 40 and a new scale
    // brings a new layout. The rectangle's position is left out, as Draw adds it.
    LayoutKey wanted{text,
                     fontSize * context.uiScale,
                     rect.width * context.uiScale,
                     rect.height * context.uiScale,
                     bold,
                     wrap,
                     shrinkToFit,
                     alignment};
    // A finished layout leaves laidPixelSize_ at 0.5 or more, so a zero there forces a layout even
    // if the keys match.
    if (wanted == laidKey_ && laidPixelSize_ > 0) return;
    LayoutOptions options;
    options.pixelSize = std::max(wanted.pixelSize, 0.5f);
    options.style = bold ? FontStyle::Bold : FontStyle::Regular;
    options.maxWidth = std::max(wanted.maxWidth, 0.0f);
    options.align = Horizontal(alignment);
    options.wrap = wrap;
    textLayout_ = LayoutText(context.shaper, text, options);
    ++context.stats.textLayouts;
    if (shrinkToFit) ShrinkToFit(context, options, wanted.maxHeight);
    // This is the size after shrinking, which PlaceGlyphs asks the atlas for. The key keeps the
    // size wanted, so a shrunk label still matches on the next frame.
    laidPixelSize_ = options.pixelSize;
    laidScale_ = context.uiScale;
    laidKey_ = std::move(wanted);
    glyphsPlaced_ = false;
}

void Label::ShrinkToFit(const TextContext& context, LayoutOptions& options, float maxHeight) {
    // Without wrapping the text's size is proportional to the em size, so one step fits it;
    // wrapped text breaks differently when smaller, so it takes a few.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // A maxHeight of zero or less sets no limit.
        float overflow = maxHeight > 0 ? textLayout_.height / maxHeight : 1.0f;
        if (!options.wrap && options.maxWidth > 0) {
            overflow = std::max(overflow, textLayout_.width / options.maxWidth);
        }
        // Returning at the smallest size also keeps the std::max below from enlarging text that
        // started under it.
        if (overflow <= 1.0f || options.pixelSize <= kSmallestFitPixels) return;
        // Unwrapped text 300 wide in a width of 200 overflows by 1.5, so 30 pixels become 20.
        // Wrapped text takes the square root, since smaller glyphs shorten both lines and block:
        // 1.44 gives a factor of about 0.83. The cap of 0.95 keeps a slight overflow from
        // shrinking in tiny steps.
        const float factor =
            options.wrap ? std::min(0.95f, 1.0f / std::sqrt(overflow)) : 1.0f / overflow;
        options.pixelSize = std::max(kSmallestFitPixels, options.pixelSize * factor);
        textLayout_ = LayoutText(context.shaper, text, options);
        ++context.stats.textLayouts;
    }
}

void Label::PlaceGlyphs(const TextContext& context) {
    glyphQuads_.clear();
    // Read before the lookups, so if the generation changes during the loop, Draw sees a mismatch
    // and places the glyphs again.
    glyphGeneration_ = context.atlas.Generation();
    const float toVirtual = 1.0f / laidScale_;
    for (const TextLine& line : textLayout_.lines) {
        for (const ShapedGlyph& g : line.glyphs) {
            const std::optional<AtlasGlyph> placed =
                context.atlas.Find(g.face, g.glyph, laidPixelSize_);
            if (!placed || placed->rect.Empty()) continue;
            const float left = g.x + placed->left;
            // The atlas top counts upwards from the glyph's origin: y -20, top 15 and height 18
            // put the lower edge at -23.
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
    RelabelIfStale();
    const TextContext& context = painter.Text();
    const Rect& rect = Layout().rect;
    EnsureLaidOut(context, rect);
    if (!glyphsPlaced_ || glyphGeneration_ != context.atlas.Generation()) PlaceGlyphs(context);
    const float toVirtual = 1.0f / laidScale_;
    const float blockHeight = textLayout_.height * toVirtual;
    // The anchor shares out the spare height: a block of 40 in a rectangle of 100, anchored in the
    // middle, starts 30 below the top. A block that is too tall makes this negative and spills
    // evenly over both edges.
    const float top = rect.Top() - (rect.height - blockHeight) * VerticalFraction(alignment);
    // The layout aligns lines within the rectangle's width; a zero-width rectangle aligns the
    // block on its anchor point instead.
    float left = rect.x;
    // A block 80 wide with a centred anchor moves 40 to the left.
    if (rect.width <= 0) left -= textLayout_.width * toVirtual * HorizontalFraction(alignment);
    for (const GlyphQuad& q : glyphQuads_) {
        painter.Glyph({left + q.rect.x, top + q.rect.y, q.rect.width, q.rect.height}, q.uvTopLeft,
                      q.uvBottomRight, color);
    }
}

}  // namespace engine
