#pragma once
// Laying shaped text out in lines: hard breaks at '\n', optional wrapping at a width, and
// left, centred or right alignment.
//
// Where a line may break (a simple rule, not a dictionary):
// - after a space (U+0020, the ideographic space U+3000, a zero-width space U+200B), for
//   spaced scripts (Latin, Greek, Cyrillic, Korean) and wherever a text has spaces;
// - before and after Chinese and Japanese characters (Han, kana, CJK punctuation, full-width
//   forms), except before closing punctuation and small kana and after opening brackets;
// - between two Thai characters, but only when the line has no space to break at, and never
//   after a leading vowel (เ แ โ ใ ไ), before a following vowel (ะ า ำ ๅ), before ฯ or ๆ, or
//   before a consonant silenced by ์; marks stay with their base (HarfBuzz's clusters);
// - when a word alone is wider than the line, between any two clusters.
// Breaks fall inside a shaped paragraph, so a line keeps the shaping of the whole paragraph
// (only a kerning pair across the break is lost). Layout is left to right.
// Spaces at the end of a line hang: they do not count in its width.

#include <cstdint>
#include <string_view>
#include <vector>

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
};

/// Lays `utf8` out with `shaper`. Lines align within maxWidth when it is set, otherwise within
/// the widest line. Shaping goes through the shaper's cache, so laying out a label again
/// costs only the line breaking. Safe from any thread the shaper is.
TextLayout LayoutText(TextShaper& shaper, std::string_view utf8, const LayoutOptions& options);

}  // namespace engine
