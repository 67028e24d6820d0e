#pragma once
// Laying shaped text out in lines: hard breaks at '\n', optional wrapping at a width, left,
// centred or right alignment, and an ellipsis where text has to be left out.
//
// Lines break where the platform's LineBreaker allows (each script's rules: after spaces,
// between Thai words, between Japanese phrases, never before closing punctuation...). A word
// alone wider than the line breaks between two of its clusters when `breakWords` is set (and
// counts as a forced break), and otherwise overflows the line. Breaks fall inside a shaped
// paragraph, so a line keeps the shaping of the whole paragraph (only a kerning pair across the
// break is lost). Layout is left to right. Spaces at the end of a line hang: they do not count in
// its width.
//
// With `ellipsis`, a line cut short ends in "…": the last line kept by `maxLines` when text
// follows it, and a line wider than maxWidth (a word that could not break), cut at a cluster
// boundary so that it fits with its ellipsis.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/text/LineBreaker.h"
#include "platform/engine/render/text/TextShaper.h"

namespace engine {

/// Where each line sits between the left edge and maxWidth (or the widest line).
enum class TextAlign { Left, Center, Right };

/// How to lay a text out.
struct LayoutOptions {
    float pixelSize = 16;  ///< em size, pixels (> 0)
    FontStyle style = FontStyle::Regular;
    float maxWidth = 0;  ///< line width to wrap and align in, pixels; 0: none
    TextAlign align = TextAlign::Left;
    bool wrap = false;  ///< break lines wider than maxWidth (needs maxWidth > 0)
    /// BCP 47 tag of the text's language ("th", "ja"), for line breaking; empty: none.
    std::string_view language = {};
    /// A word alone wider than the line breaks between two clusters; false: it overflows.
    bool breakWords = true;
    /// Keep at most this many lines (0: every line).
    int maxLines = 0;
    /// End a line cut short (by maxLines, or overflowing maxWidth) with "…".
    bool ellipsis = false;
    /// Where lines may break; null: SharedLineBreaker().
    LineBreaker* breaker = nullptr;
};

/// One laid-out line.
struct TextLine {
    /// Glyphs with x, y relative to the layout's top-left corner (y up, so baselines are
    /// negative); clusters are byte offsets in the whole text.
    std::vector<ShapedGlyph> glyphs;
    uint32_t begin = 0;  ///< byte offset of the line's first character in the text
    uint32_t end = 0;    ///< byte offset just past its last character (a line break excluded)
    float x = 0;         ///< left edge after alignment, pixels right of the layout's left
    float baseline = 0;  ///< y of the baseline, pixels (negative: below the top)
    float width = 0;     ///< advance width without hanging spaces, pixels
};

/// A laid-out text.
struct TextLayout {
    std::vector<TextLine> lines;  ///< at least one (an empty text has one empty line)
    float width = 0;              ///< widest line, pixels
    float height = 0;             ///< top of the first line to the bottom of the last, pixels
    float ascent = 0;             ///< of every line, pixels (the largest over the text's faces)
    float descent = 0;            ///< of every line, positive, pixels
    float lineHeight = 0;         ///< baseline-to-baseline distance, pixels
    int missingGlyphs = 0;        ///< summed over the lines (see ShapedText)
    int forcedBreaks = 0;         ///< lines that begin inside a word (see breakWords)
    bool ellipsised = false;      ///< text was left out, and "…" shows where
};

/// A text shaped and its line break opportunities found once, to lay out at many sizes and
/// widths (fitting a label into its box tries a few). Holds a copy of the text; uses the
/// shaper again only for an ellipsis. Safe from any thread the shaper is, one thread at a time
/// per PreparedText. Preparing another text and laying out into a kept TextLayout reuse the
/// buffers of the last time, so a label relaid out with a text of the same shape allocates
/// nothing.
class PreparedText {
public:
    /// Nothing prepared yet: Prepare before Layout.
    PreparedText() = default;
    PreparedText(TextShaper& shaper, std::string_view utf8, FontStyle style,
                 std::string_view language, LineBreaker* breaker = nullptr);

    /// Shapes `utf8` and finds its breaks, in place of the text prepared before.
    void Prepare(TextShaper& shaper, std::string_view utf8, FontStyle style,
                 std::string_view language, LineBreaker* breaker = nullptr);

    /// Lays the text out; the options' style, language and breaker are the prepared ones.
    TextLayout Layout(const LayoutOptions& options) const;
    /// The same into `out`, reusing its lines' buffers.
    void Layout(const LayoutOptions& options, TextLayout& out) const;

private:
    struct Paragraph {
        uint32_t offset = 0;  ///< of its first byte in the text
        uint32_t size = 0;    ///< bytes
        ShapedText em;        ///< shaped at 1 pixel per em
        /// By byte offset in the paragraph: 1 where a line may begin, 1 at hanging spaces.
        std::vector<uint8_t> breakable, hanging;
        /// Pen position before each glyph, and after the last, em.
        std::vector<float> pen;
    };
    /// Glyphs [first, last) of a paragraph that make one line.
    struct LineSpan {
        size_t first = 0;
        size_t last = 0;
    };
    /// A line of one paragraph before it is placed, and whether it ends in an ellipsis.
    struct PendingLine {
        size_t paragraph = 0;
        LineSpan span;
        bool cut = false;
    };

    void CutLine(const Paragraph& p, const PendingLine& line, float scale, float maxWidth,
                 bool& cut, TextLine& out) const;

    TextShaper* shaper_ = nullptr;
    std::string text_;
    FontStyle style_ = FontStyle::Regular;
    /// The first paragraphCount_ are the text's; those after keep their buffers for later.
    std::vector<Paragraph> paragraphs_;
    size_t paragraphCount_ = 0;
    std::vector<uint32_t> breaks_;
    // Kept between layouts: what one layout works in.
    mutable std::vector<PendingLine> pending_;
    mutable std::vector<LineSpan> spans_;
    mutable std::string head_;
    mutable ShapedText headShaped_;
};

/// Lays `utf8` out with `shaper`. Lines align within maxWidth when it is set, otherwise within
/// the widest line. Shaping goes through the shaper's cache, so laying out a label again
/// costs only the line breaking. Safe from any thread the shaper is.
TextLayout LayoutText(TextShaper& shaper, std::string_view utf8, const LayoutOptions& options);

}  // namespace engine
