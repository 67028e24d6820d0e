#pragma once
// Fitting a text into a box, the way an interface label must in every language: a French or
// Greek caption is often half as long again as the English one.
//
// In order, each step taken only when the one before cannot fit the text:
//  1. as it is: at the wanted size, on one line (or wrapped, for a text that wraps anyway);
//  2. smaller: one line shrunk to the width and height, down to the floor size;
//  3. on more lines: wrapped, at the largest size from the wanted one down to the floor at
//     which the lines fit the box (a one-line box, or one without a height, skips this);
//  4. cut: at the floor, as many lines as the box holds, the last one ending in "…" (the last
//     resort: text is lost).
// "Fits" means every line within the width, the block within the height, and no word broken
// between its letters: lines break only where the script allows.

#include <string_view>

#include "platform/engine/render/text/TextLayout.h"

namespace engine {

/// What to fit where.
struct FitOptions {
    float pixelSize = 16;    ///< the size the text wants, pixels per em (> 0)
    float minPixelSize = 0;  ///< the floor steps 2 to 4 stop at, pixels (at most pixelSize)
    float maxWidth = 0;      ///< the box's width, pixels; 0: no box, the text stays as it is
    float maxHeight = 0;     ///< the box's height, pixels; 0: no limit
    FontStyle style = FontStyle::Regular;
    TextAlign align = TextAlign::Left;
    bool wrap = false;               ///< the text wraps at the box's width from step 1 on
    std::string_view language = {};  ///< BCP 47 tag, for line breaking
    LineBreaker* breaker = nullptr;  ///< null: SharedLineBreaker()
};

/// The fitted text.
struct FittedText {
    TextLayout layout;
    float pixelSize = 0;   ///< the size it was laid out at, pixels per em
    bool shrunk = false;   ///< smaller than wanted
    bool wrapped = false;  ///< wrapped although the text asked for one line
};

/// Fits `utf8` into the box (see the top of this file). Shapes the text once, whatever number
/// of sizes it tries. Safe from any thread the shaper is.
FittedText FitText(TextShaper& shaper, std::string_view utf8, const FitOptions& options);

/// FitText for a text fitted again and again (a label whose text changes): keeps the buffers
/// of each fit for the next, so a fit like the last one allocates nothing. One thread at a time.
class TextFitter {
public:
    /// Fits `utf8` as FitText does; the result stays until the next Fit.
    const FittedText& Fit(TextShaper& shaper, std::string_view utf8, const FitOptions& options);
    /// The last fit's result.
    const FittedText& Fitted() const { return fitted_; }

private:
    PreparedText prepared_;
    FittedText fitted_;
    // Layouts tried while searching, swapped with the result's so that none is freed.
    TextLayout tried_, best_;
};

}  // namespace engine
