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

/// Pen positions and cluster starts of a shaped paragraph, for breaking it (em units). `Span`
/// is glyphs [first, last) of the paragraph that make one line.
template <typename Span>
class ParagraphBreaker {
public:
    ParagraphBreaker(const ShapedText& shaped, const std::vector<uint8_t>& breakable,
                     const std::vector<uint8_t>& hanging, const std::vector<float>& pen)
        : glyphs_(shaped.glyphs), breakable_(breakable), hanging_(hanging), pen_(pen) {}

    bool ClusterStart(size_t k) const {
        return k == 0 || glyphs_[k].cluster != glyphs_[k - 1].cluster;
    }
    bool Hanging(size_t k) const { return hanging_[glyphs_[k].cluster] != 0; }
    float Pen(size_t k) const { return pen_[k]; }

    /// Advance width of glyphs [first, last) without the spaces hanging at the end.
    float Width(Span span) const {
        size_t end = span.last;
        while (end > span.first && Hanging(end - 1)) --end;
        return end > span.first ? pen_[end] - pen_[span.first] : 0.0f;
    }

    /// Greedy wrapping: each line takes as much as fits, breaking at the last opportunity.
    /// `slack` is the rounding allowance in the same units as maxWidth.
    void Wrap(float maxWidth, float slack, bool breakWords, int& forcedBreaks,
              std::vector<Span>& spans) const {
        for (size_t first = 0; first < glyphs_.size();) {
            bool forced = false;
            const size_t last = LineEnd(first, maxWidth + slack, breakWords, forced);
            if (forced) ++forcedBreaks;
            spans.push_back({first, last});
            first = last;
        }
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
    const std::vector<float>& pen_;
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

PreparedText::PreparedText(TextShaper& shaper, std::string_view utf8, FontStyle style,
                           std::string_view language, LineBreaker* breaker) {
    Prepare(shaper, utf8, style, language, breaker);
}

void PreparedText::Prepare(TextShaper& shaper, std::string_view utf8, FontStyle style,
                           std::string_view language, LineBreaker* breaker) {
    shaper_ = &shaper;
    text_.assign(utf8);
    style_ = style;
    paragraphCount_ = 0;
    LineBreaker& lines = breaker ? *breaker : SharedLineBreaker();
    const std::string_view text = text_;
    for (size_t start = 0;;) {
        const size_t newline = text.find('\n', start);
        size_t stop = newline == std::string_view::npos ? text.size() : newline;
        if (stop > start && text[stop - 1] == '\r') --stop;
        const std::string_view body = text.substr(start, stop - start);
        if (paragraphCount_ == paragraphs_.size()) paragraphs_.emplace_back();
        Paragraph& p = paragraphs_[paragraphCount_++];
        p.offset = static_cast<uint32_t>(start);
        p.size = static_cast<uint32_t>(body.size());
        shaper.Shape(body, 1.0f, style, p.em);
        p.breakable.assign(body.size() + 1, 0);
        p.hanging.assign(body.size() + 1, 0);
        breaks_.clear();
        lines.FindBreaks(body, language, breaks_);
        for (uint32_t at : breaks_) {
            if (at < body.size()) p.breakable[at] = 1;
        }
        for (size_t at = 0; at < body.size();) {
            const Utf8Char c = DecodeUtf8(body, at);
            if (IsHangingSpace(c.code)) p.hanging[at] = 1;
            at += c.size;
        }
        p.pen.assign(p.em.glyphs.size() + 1, 0.0f);
        for (size_t k = 0; k < p.em.glyphs.size(); ++k) {
            p.pen[k + 1] = p.pen[k] + p.em.glyphs[k].advance;
        }
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
}

TextLayout PreparedText::Layout(const LayoutOptions& options) const {
    TextLayout layout;
    Layout(options, layout);
    return layout;
}

void PreparedText::Layout(const LayoutOptions& options, TextLayout& layout) const {
    assert(options.pixelSize > 0 && "text pixel size must be positive (an unset label size?)");
    assert(shaper_ && "a text must be prepared before it is laid out");
    const float scale = options.pixelSize;
    layout.width = layout.height = layout.ascent = layout.descent = layout.lineHeight = 0;
    layout.missingGlyphs = layout.forcedBreaks = 0;
    layout.ellipsised = false;
    std::vector<PendingLine>& pending = pending_;
    pending.clear();
    const bool wrapping = options.wrap && options.maxWidth > 0;
    for (size_t i = 0; i < paragraphCount_; ++i) {
        const Paragraph& p = paragraphs_[i];
        layout.ascent = std::max(layout.ascent, p.em.ascent * scale);
        layout.descent = std::max(layout.descent, p.em.descent * scale);
        layout.lineHeight = std::max(layout.lineHeight, p.em.lineHeight * scale);
        layout.missingGlyphs += p.em.missingGlyphs;
        const ParagraphBreaker<LineSpan> breaker(p.em, p.breakable, p.hanging, p.pen);
        spans_.clear();
        if (wrapping) {
            breaker.Wrap(options.maxWidth / scale, kWidthSlack / scale, options.breakWords,
                         layout.forcedBreaks, spans_);
        }
        if (spans_.empty()) spans_.push_back({0, p.em.glyphs.size()});
        for (const LineSpan& span : spans_) pending.push_back({i, span, false});
    }
    if (options.maxLines > 0 && pending.size() > static_cast<size_t>(options.maxLines)) {
        pending.resize(static_cast<size_t>(options.maxLines));
        layout.ellipsised = true;
        if (options.ellipsis) pending.back().cut = true;
    }
    layout.lines.resize(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingLine& line = pending[i];
        const Paragraph& p = paragraphs_[line.paragraph];
        bool cut = line.cut;
        CutLine(p, line, scale, options.ellipsis ? options.maxWidth : 0, cut, layout.lines[i]);
        if (cut) layout.ellipsised = true;
    }
    PlaceLines(layout, options);
}

/// The glyphs of one line at `scale`. A line marked `cut`, or wider than `maxWidth` (> 0), is
/// cut at the last cluster boundary that leaves room for an ellipsis, and ends in one; `cut`
/// tells whether it was.
void PreparedText::CutLine(const Paragraph& p, const PendingLine& pending, float scale,
                           float maxWidth, bool& cut, TextLine& line) const {
    const ParagraphBreaker<LineSpan> breaker(p.em, p.breakable, p.hanging, p.pen);
    const std::vector<ShapedGlyph>& glyphs = p.em.glyphs;
    const auto byteAt = [&](size_t k) { return k < glyphs.size() ? glyphs[k].cluster : p.size; };
    const LineSpan span = pending.span;
    line.glyphs.clear();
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
        return;
    }
    // The longest head of the line that fits with the ellipsis after it (without a width,
    // the whole line: maxLines cut what follows it).
    const float room = maxWidth > 0 ? maxWidth / scale : 1e30f;
    shaper_->Shape(kEllipsis, 1.0f, style_, headShaped_);
    const float ellipsisWidth = headShaped_.width;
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
    head_.assign(std::string_view(text_).substr(p.offset + headBegin, headEnd - headBegin));
    head_.append(kEllipsis);
    // Shaped alone: the head's last cluster may join differently with "…" than with the text
    // it stood before.
    shaper_->Shape(head_, scale, style_, headShaped_);
    const ShapedText& shaped = headShaped_;
    for (ShapedGlyph glyph : shaped.glyphs) {
        glyph.cluster = std::min(glyph.cluster, headEnd - headBegin) + p.offset + headBegin;
        line.glyphs.push_back(glyph);
    }
    line.end = p.offset + headEnd;
    line.width = shaped.width;
}

TextLayout LayoutText(TextShaper& shaper, std::string_view utf8, const LayoutOptions& options) {
    return PreparedText(shaper, utf8, options.style, options.language, options.breaker)
        .Layout(options);
}

}  // namespace engine
