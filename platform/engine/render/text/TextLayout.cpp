#include "platform/engine/render/text/TextLayout.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/engine/render/text/Utf8.h"

namespace engine {
namespace {

// Rounding in summed advances must not push a line that exactly fits over the edge.
constexpr float kWidthSlack = 1e-3f;

/// How good a line break before a character is.
enum class Break : uint8_t { None, Good, Fallback };

// Japanese and Chinese line-breaking rules, in their simplest form.
constexpr std::u32string_view kNoBreakBefore =
    U"、。，．・：；？！ー）」』】〕〉》〗〙〛｝］ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"々〻ゝゞヽヾ"
    U")]}.,;:!?%’”";
constexpr std::u32string_view kNoBreakAfter = U"（「『【〔〈《〖〘〚｛［([{‘“";

bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x200B;
}
bool IsHangingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}
bool IsGlue(char32_t c) {
    return c == 0x00A0 || c == 0x202F || c == 0x2060 || c == 0xFEFF;
}

bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsThai(char32_t c) {
    return c >= 0x0E00 && c <= 0x0E7F;
}
bool IsThaiMark(char32_t c) {
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}
bool IsThaiLeadingVowel(char32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}
bool IsThaiFollower(char32_t c) {
    return c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45 || c == 0x0E2F || c == 0x0E46 ||
           IsThaiMark(c);
}

/// Whether a Thai line may break before character `i` (the one before it is Thai too).
bool ThaiBreakAllowed(const std::u32string& codes, size_t i) {
    if (IsThaiLeadingVowel(codes[i - 1]) || IsThaiFollower(codes[i])) return false;
    // A consonant under the silencing mark ์ (U+0E4C), perhaps after another mark, ends the
    // syllable before it.
    const char32_t next = i + 1 < codes.size() ? codes[i + 1] : 0;
    const char32_t afterNext = i + 2 < codes.size() ? codes[i + 2] : 0;
    return next != 0x0E4C && !(IsThaiMark(next) && afterNext == 0x0E4C);
}

Break BreakBefore(const std::u32string& codes, size_t i) {
    const char32_t previous = codes[i - 1];
    const char32_t current = codes[i];
    if (IsBreakSpace(current) || IsGlue(previous) || IsGlue(current)) return Break::None;
    if (IsBreakSpace(previous)) return Break::Good;
    if (IsIdeographic(previous) || IsIdeographic(current)) {
        const bool forbidden = kNoBreakBefore.find(current) != std::u32string_view::npos ||
                               kNoBreakAfter.find(previous) != std::u32string_view::npos;
        return forbidden ? Break::None : Break::Good;
    }
    if (IsThai(previous) && IsThai(current)) {
        return ThaiBreakAllowed(codes, i) ? Break::Fallback : Break::None;
    }
    return Break::None;
}

/// Break classes and hanging spaces of a paragraph, by byte offset.
struct BreakTable {
    std::vector<Break> before;     ///< at the first byte of each character
    std::vector<uint8_t> hanging;  ///< 1 at the first byte of each hanging space
};

BreakTable MakeBreakTable(std::string_view text) {
    std::u32string codes;
    std::vector<uint32_t> offsets;
    for (size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8(text, at);
        codes.push_back(c.code);
        offsets.push_back(static_cast<uint32_t>(at));
        at += c.size;
    }
    BreakTable table{std::vector<Break>(text.size() + 1, Break::None),
                     std::vector<uint8_t>(text.size() + 1, 0)};
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) table.before[offsets[i]] = BreakBefore(codes, i);
        table.hanging[offsets[i]] = IsHangingSpace(codes[i]) ? 1 : 0;
    }
    return table;
}

/// Glyphs [first, last) of a paragraph that make one line.
struct LineSpan {
    size_t first = 0;
    size_t last = 0;
};

/// Pen positions and cluster starts of a shaped paragraph, for breaking it.
class ParagraphBreaker {
public:
    ParagraphBreaker(const ShapedText& shaped, const BreakTable& table)
        : glyphs_(shaped.glyphs), table_(table), pen_(glyphs_.size() + 1, 0.0f) {
        for (size_t k = 0; k < glyphs_.size(); ++k) pen_[k + 1] = pen_[k] + glyphs_[k].advance;
    }

    bool ClusterStart(size_t k) const {
        return k == 0 || glyphs_[k].cluster != glyphs_[k - 1].cluster;
    }
    bool Hanging(size_t k) const { return table_.hanging[glyphs_[k].cluster] != 0; }
    float Pen(size_t k) const { return pen_[k]; }

    /// Advance width of glyphs [first, last) without the spaces hanging at the end.
    float Width(LineSpan span) const {
        size_t end = span.last;
        while (end > span.first && Hanging(end - 1)) --end;
        return end > span.first ? pen_[end] - pen_[span.first] : 0.0f;
    }

    /// Greedy wrapping: each line takes as much as fits, breaking at the best opportunity.
    std::vector<LineSpan> Wrap(float maxWidth) const {
        std::vector<LineSpan> spans;
        for (size_t first = 0; first < glyphs_.size();) {
            const size_t last = LineEnd(first, maxWidth);
            spans.push_back({first, last});
            first = last;
        }
        return spans;
    }

private:
    size_t LineEnd(size_t first, float maxWidth) const {
        size_t good = 0, fallback = 0;
        for (size_t k = first; k < glyphs_.size(); ++k) {
            if (k > first && ClusterStart(k)) {
                const Break kind = table_.before[glyphs_[k].cluster];
                if (kind == Break::Good) good = k;
                if (kind == Break::Fallback) fallback = k;
            }
            if (Hanging(k) || pen_[k + 1] - pen_[first] <= maxWidth + kWidthSlack) continue;
            const size_t cut = good ? good : fallback ? fallback : LastClusterStart(first, k);
            // A single cluster wider than the line stays whole and overflows.
            if (cut > first) return cut;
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
    const BreakTable& table_;
    std::vector<float> pen_;
};

void TakeMetrics(TextLayout& layout, const ShapedText& shaped) {
    layout.ascent = std::max(layout.ascent, shaped.ascent);
    layout.descent = std::max(layout.descent, shaped.descent);
    layout.lineHeight = std::max(layout.lineHeight, shaped.lineHeight);
    layout.missingGlyphs += shaped.missingGlyphs;
}

/// Appends the lines of one paragraph (a text without '\n'), glyphs still on a baseline at 0.
void LayParagraph(TextShaper& shaper, std::string_view text, uint32_t offset, float wrapWidth,
                  const LayoutOptions& options, TextLayout& layout) {
    const ShapedText shaped = shaper.Shape(text, options.pixelSize, options.style);
    TakeMetrics(layout, shaped);
    const BreakTable table = MakeBreakTable(text);
    const ParagraphBreaker breaker(shaped, table);
    std::vector<LineSpan> spans;
    if (wrapWidth > 0) spans = breaker.Wrap(wrapWidth);
    if (spans.empty()) spans.push_back({0, shaped.glyphs.size()});
    const auto byteAt = [&](size_t k) {
        return k < shaped.glyphs.size() ? shaped.glyphs[k].cluster
                                        : static_cast<uint32_t>(text.size());
    };
    for (size_t i = 0; i < spans.size(); ++i) {
        TextLine line;
        // The first line starts at the paragraph's start even when it begins with a character
        // HarfBuzz removed (a zero-width space), so the lines cover the whole text.
        line.begin = offset + (i == 0 ? 0 : byteAt(spans[i].first));
        line.end = offset + byteAt(spans[i].last);
        line.width = breaker.Width(spans[i]);
        const float start = breaker.Pen(spans[i].first);
        for (size_t k = spans[i].first; k < spans[i].last; ++k) {
            ShapedGlyph glyph = shaped.glyphs[k];
            glyph.x -= start;
            glyph.cluster += offset;
            line.glyphs.push_back(glyph);
        }
        layout.lines.push_back(std::move(line));
    }
}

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

}  // namespace

TextLayout LayoutText(TextShaper& shaper, std::string_view utf8, const LayoutOptions& options) {
    assert(options.pixelSize > 0 && "text pixel size must be positive (an unset label size?)");
    TextLayout layout;
    const float wrapWidth = options.wrap && options.maxWidth > 0 ? options.maxWidth : 0;
    for (size_t start = 0;;) {
        const size_t newline = utf8.find('\n', start);
        size_t stop = newline == std::string_view::npos ? utf8.size() : newline;
        if (stop > start && utf8[stop - 1] == '\r') --stop;
        LayParagraph(shaper, utf8.substr(start, stop - start), static_cast<uint32_t>(start),
                     wrapWidth, options, layout);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    PlaceLines(layout, options);
    return layout;
}

}  // namespace engine
