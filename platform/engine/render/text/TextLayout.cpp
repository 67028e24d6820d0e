#include "platform/engine/render/text/TextLayout.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/render/text/Utf8.h"

namespace engine {
namespace {

// Rounding in summed advances must not push a line that exactly fits over the edge (pixels).
constexpr float kWidthSlack = 1e-3f;
constexpr std::string_view kEllipsis = "\u2026";

bool IsHangingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

/// Glyphs [first, last) of a paragraph that make one line.
struct LineSpan {
    size_t first = 0;
    size_t last = 0;
};

/// Pen positions and cluster starts of a shaped paragraph, for breaking it (em units).
class ParagraphBreaker {
public:
    ParagraphBreaker(const ShapedText& shaped, const std::vector<uint8_t>& breakable,
                     const std::vector<uint8_t>& hanging)
        : glyphs_(shaped.glyphs),
          breakable_(breakable),
          hanging_(hanging),
          pen_(glyphs_.size() + 1, 0.0f) {
        for (size_t k = 0; k < glyphs_.size(); ++k) pen_[k + 1] = pen_[k] + glyphs_[k].advance;
    }

    bool ClusterStart(size_t k) const {
        return k == 0 || glyphs_[k].cluster != glyphs_[k - 1].cluster;
    }
    bool Hanging(size_t k) const { return hanging_[glyphs_[k].cluster] != 0; }
    float Pen(size_t k) const { return pen_[k]; }

    /// Advance width of glyphs [first, last) without the spaces hanging at the end.
    float Width(LineSpan span) const {
        size_t end = span.last;
        while (end > span.first && Hanging(end - 1)) --end;
        return end > span.first ? pen_[end] - pen_[span.first] : 0.0f;
    }

    /// Greedy wrapping: each line takes as much as fits, breaking at the last opportunity.
    /// `slack` is the rounding allowance in the same units as maxWidth.
    std::vector<LineSpan> Wrap(float maxWidth, float slack, bool breakWords,
                               int& forcedBreaks) const {
        std::vector<LineSpan> spans;
        for (size_t first = 0; first < glyphs_.size();) {
            bool forced = false;
            const size_t last = LineEnd(first, maxWidth + slack, breakWords, forced);
            if (forced) ++forcedBreaks;
            spans.push_back({first, last});
            first = last;
        }
        return spans;
    }

private:
    bool Opportunity(size_t k) const {
        return ClusterStart(k) && breakable_[glyphs_[k].cluster] != 0;
    }

    size_t LineEnd(size_t first, float maxWidth, bool breakWords, bool& forced) const {
        size_t opportunity = 0;
        bool overflowing = false;
        for (size_t k = first; k < glyphs_.size(); ++k) {
            if (k > first && Opportunity(k)) {
                // A word too wide for the line has ended: the next line starts here.
                if (overflowing) return k;
                opportunity = k;
            }
            if (Hanging(k) || pen_[k + 1] - pen_[first] <= maxWidth) continue;
            if (opportunity) return opportunity;
            if (!breakWords) {
                overflowing = true;
                continue;
            }
            // A single cluster wider than the line stays whole and overflows.
            const size_t cut = LastClusterStart(first, k);
            if (cut > first) {
                forced = true;
                return cut;
            }
        }
        return glyphs_.size();
    }

    size_t LastClusterStart(size_t first, size_t k) const {
        for (size_t j = k; j > first; --j) {
            if (ClusterStart(j)) return j;
        }
        return first;
    }

    const std::vector<ShapedGlyph>& glyphs_;
    const std::vector<uint8_t>& breakable_;
    const std::vector<uint8_t>& hanging_;
    std::vector<float> pen_;
};

float AlignedLeft(TextAlign align, float boxWidth, float lineWidth) {
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Center:
            return (boxWidth - lineWidth) * 0.5f;
        case TextAlign::Right:
            return boxWidth - lineWidth;
    }
    return 0;
}

/// Places the lines: baselines one line height apart from the top, x by the alignment.
void PlaceLines(TextLayout& layout, const LayoutOptions& options) {
    for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
    const float boxWidth = options.maxWidth > 0 ? options.maxWidth : layout.width;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        line.x = AlignedLeft(options.align, boxWidth, line.width);
        line.baseline = -(layout.ascent + static_cast<float>(i) * layout.lineHeight);
        for (ShapedGlyph& glyph : line.glyphs) {
            glyph.x += line.x;
            glyph.y += line.baseline;
        }
    }
    const auto count = static_cast<float>(layout.lines.size());
    layout.height = layout.ascent + layout.descent + (count - 1) * layout.lineHeight;
}

ShapedGlyph Scaled(ShapedGlyph glyph, float scale, float shiftEm, uint32_t clusterOffset) {
    glyph.x = (glyph.x - shiftEm) * scale;
    glyph.y *= scale;
    glyph.advance *= scale;
    glyph.cluster += clusterOffset;
    return glyph;
}

}  // namespace

/// A line of one paragraph before it is placed, and whether it ends in an ellipsis.
struct PreparedText::PendingLine {
    size_t paragraph = 0;
    LineSpan span;
    bool cut = false;
};

PreparedText::PreparedText(TextShaper& shaper, std::string_view utf8, FontStyle style,
                           std::string_view language, LineBreaker* breaker)
    : shaper_(shaper), text_(utf8), style_(style) {
    LineBreaker& lines = breaker ? *breaker : SharedLineBreaker();
    std::vector<uint32_t> breaks;
    const std::string_view text = text_;
    for (size_t start = 0;;) {
        const size_t newline = text.find('\n', start);
        size_t stop = newline == std::string_view::npos ? text.size() : newline;
        if (stop > start && text[stop - 1] == '\r') --stop;
        const std::string_view body = text.substr(start, stop - start);
        Paragraph p;
        p.offset = static_cast<uint32_t>(start);
        p.size = static_cast<uint32_t>(body.size());
        p.em = shaper.Shape(body, 1.0f, style);
        p.breakable.assign(body.size() + 1, 0);
        p.hanging.assign(body.size() + 1, 0);
        breaks.clear();
        lines.FindBreaks(body, language, breaks);
        for (uint32_t at : breaks) {
            if (at < body.size()) p.breakable[at] = 1;
        }
        for (size_t at = 0; at < body.size();) {
            const Utf8Char c = DecodeUtf8(body, at);
            if (IsHangingSpace(c.code)) p.hanging[at] = 1;
            at += c.size;
        }
        paragraphs_.push_back(std::move(p));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
}

TextLayout PreparedText::Layout(const LayoutOptions& options) const {
    assert(options.pixelSize > 0 && "text pixel size must be positive (an unset label size?)");
    const float scale = options.pixelSize;
    TextLayout layout;
    std::vector<PendingLine> pending;
    const bool wrapping = options.wrap && options.maxWidth > 0;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        const Paragraph& p = paragraphs_[i];
        layout.ascent = std::max(layout.ascent, p.em.ascent * scale);
        layout.descent = std::max(layout.descent, p.em.descent * scale);
        layout.lineHeight = std::max(layout.lineHeight, p.em.lineHeight * scale);
        layout.missingGlyphs += p.em.missingGlyphs;
        const ParagraphBreaker breaker(p.em, p.breakable, p.hanging);
        std::vector<LineSpan> spans;
        if (wrapping) {
            spans = breaker.Wrap(options.maxWidth / scale, kWidthSlack / scale, options.breakWords,
                                 layout.forcedBreaks);
        }
        if (spans.empty()) spans.push_back({0, p.em.glyphs.size()});
        for (const LineSpan& span : spans) pending.push_back({i, span, false});
    }
    if (options.maxLines > 0 && pending.size() > static_cast<size_t>(options.maxLines)) {
        pending.resize(static_cast<size_t>(options.maxLines));
        layout.ellipsised = true;
        if (options.ellipsis) pending.back().cut = true;
    }
    for (const PendingLine& line : pending) {
        const Paragraph& p = paragraphs_[line.paragraph];
        bool cut = line.cut;
        layout.lines.push_back(
            CutLine(p, line, scale, options.ellipsis ? options.maxWidth : 0, cut));
        if (cut) layout.ellipsised = true;
    }
    PlaceLines(layout, options);
    return layout;
}

/// The glyphs of one line at `scale`. A line marked `cut`, or wider than `maxWidth` (> 0), is
/// cut at the last cluster boundary that leaves room for an ellipsis, and ends in one; `cut`
/// tells whether it was.
TextLine PreparedText::CutLine(const Paragraph& p, const PendingLine& pending, float scale,
                               float maxWidth, bool& cut) const {
    const ParagraphBreaker breaker(p.em, p.breakable, p.hanging);
    const std::vector<ShapedGlyph>& glyphs = p.em.glyphs;
    const auto byteAt = [&](size_t k) { return k < glyphs.size() ? glyphs[k].cluster : p.size; };
    const LineSpan span = pending.span;
    TextLine line;
    // The first line starts at the paragraph's start even when it begins with a character
    // HarfBuzz removed (a zero-width space), so the lines cover the whole text.
    line.begin = p.offset + (span.first == 0 ? 0 : byteAt(span.first));
    line.end = p.offset + byteAt(span.last);
    line.width = breaker.Width(span) * scale;
    if (maxWidth > 0 && line.width > maxWidth + kWidthSlack) cut = true;
    if (!cut) {
        const float start = breaker.Pen(span.first);
        for (size_t k = span.first; k < span.last; ++k) {
            line.glyphs.push_back(Scaled(glyphs[k], scale, start, p.offset));
        }
        return line;
    }
    // The longest head of the line that fits with the ellipsis after it (without a width,
    // the whole line: maxLines cut what follows it).
    const float room = maxWidth > 0 ? maxWidth / scale : 1e30f;
    const float ellipsisWidth = shaper_.Shape(kEllipsis, 1.0f, style_).width;
    size_t end = span.last;
    while (end > span.first) {
        size_t trimmed = end;
        while (trimmed > span.first && breaker.Hanging(trimmed - 1)) --trimmed;
        const bool boundary = end == span.last || breaker.ClusterStart(end);
        if (boundary && breaker.Width({span.first, trimmed}) + ellipsisWidth <= room) {
            end = trimmed;
            break;
        }
        --end;
    }
    const uint32_t headBegin = span.first == 0 ? 0 : byteAt(span.first);
    const uint32_t headEnd = end > span.first ? byteAt(end) : headBegin;
    const std::string head =
        std::string(std::string_view(text_).substr(p.offset + headBegin, headEnd - headBegin)) +
        std::string(kEllipsis);
    // Shaped alone: the head's last cluster may join differently with "…" than with the text
    // it stood before.
    const ShapedText shaped = shaper_.Shape(head, scale, style_);
    for (ShapedGlyph glyph : shaped.glyphs) {
        glyph.cluster = std::min(glyph.cluster, headEnd - headBegin) + p.offset + headBegin;
        line.glyphs.push_back(glyph);
    }
    line.end = p.offset + headEnd;
    line.width = shaped.width;
    return line;
}

TextLayout LayoutText(TextShaper& shaper, std::string_view utf8, const LayoutOptions& options) {
    return PreparedText(shaper, utf8, options.style, options.language, options.breaker)
        .Layout(options);
}

}  // namespace engine
