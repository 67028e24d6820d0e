#include "platform/engine/render/text/TextFit.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Rounding in summed advances must not make a text that exactly fits fail (pixels).
constexpr float kFitSlack = 1e-2f;
// The wrapped search stops once the largest fitting size is known this closely (pixels).
constexpr float kSizeResolution = 0.25f;
constexpr int kMaxSearchSteps = 8;
// A shrunk line is laid out a hair smaller than the exact ratio, so rounding never tips it over.
constexpr float kShrinkMargin = 0.999f;

}  // namespace

FittedText FitText(TextShaper& shaper, std::string_view utf8, const FitOptions& options) {
    TextFitter fitter;
    return fitter.Fit(shaper, utf8, options);
}

const FittedText& TextFitter::Fit(TextShaper& shaper, std::string_view utf8,
                                  const FitOptions& options) {
    prepared_.Prepare(shaper, utf8, options.style, options.language, options.breaker);
    const PreparedText& prepared = prepared_;
    const float wanted = options.pixelSize;
    const float floor = std::clamp(options.minPixelSize, std::min(0.5f, wanted), wanted);
    const auto layoutAt = [&](float size, bool wrap, TextLayout& into, int maxLines = 0) {
        LayoutOptions o;
        o.pixelSize = size;
        o.style = options.style;
        o.maxWidth = options.maxWidth;
        o.align = options.align;
        o.wrap = wrap;
        o.language = options.language;
        o.breakWords = false;
        o.maxLines = maxLines;
        o.ellipsis = maxLines > 0 || options.maxWidth > 0;
        prepared.Layout(o, into);
    };
    const auto fits = [&](const TextLayout& l) {
        return !l.ellipsised && l.forcedBreaks == 0 && l.width <= options.maxWidth + kFitSlack &&
               (options.maxHeight <= 0 || l.height <= options.maxHeight + kFitSlack);
    };

    FittedText& out = fitted_;
    out.pixelSize = wanted;
    out.shrunk = false;
    out.wrapped = false;
    if (options.maxWidth <= 0) {
        LayoutOptions o;
        o.pixelSize = wanted;
        o.style = options.style;
        o.align = options.align;
        o.language = options.language;
        prepared.Layout(o, out.layout);
        return out;
    }
    // 1. As it is; an overlong line is measured whole, not cut, so that step 2 knows its width.
    LayoutOptions whole;
    whole.pixelSize = wanted;
    whole.style = options.style;
    whole.maxWidth = options.maxWidth;
    whole.align = options.align;
    whole.wrap = options.wrap;
    whole.language = options.language;
    whole.breakWords = false;
    prepared.Layout(whole, out.layout);
    if (fits(out.layout)) return out;
    out.shrunk = true;
    // Line metrics scale with the size: from the first layout, per pixel of em.
    const float blockPerPixel = (out.layout.ascent + out.layout.descent) / wanted;
    const float linePerPixel = out.layout.lineHeight / wanted;

    // 2. One line, smaller: its size scales with the em size, so one ratio fits it.
    if (!options.wrap && out.layout.width > 0) {
        float ratio = options.maxWidth / out.layout.width;
        if (options.maxHeight > 0) ratio = std::min(ratio, options.maxHeight / out.layout.height);
        const float size = wanted * std::min(ratio, 1.0f) * kShrinkMargin;
        if (size >= floor) {
            layoutAt(size, false, tried_);
            if (fits(tried_)) {
                std::swap(out.layout, tried_);
                out.pixelSize = size;
                return out;
            }
        }
    }

    // 3. On more lines, at the largest size whose lines fit.
    const bool roomForLines =
        options.wrap ||
        (options.maxHeight > 0 && (blockPerPixel + linePerPixel) * floor <= options.maxHeight);
    if (roomForLines) {
        TextLayout& low = best_;
        layoutAt(floor, true, low);
        if (fits(low)) {
            float lo = floor, hi = wanted;
            if (!options.wrap) {
                layoutAt(wanted, true, tried_);
                if (fits(tried_)) {
                    lo = hi = wanted;
                    std::swap(low, tried_);
                }
            }
            for (int step = 0; step < kMaxSearchSteps && hi - lo > kSizeResolution; ++step) {
                const float mid = 0.5f * (lo + hi);
                layoutAt(mid, true, tried_);
                if (fits(tried_)) {
                    lo = mid;
                    std::swap(low, tried_);
                } else {
                    hi = mid;
                }
            }
            out.shrunk = lo < wanted;
            out.wrapped = !options.wrap && low.lines.size() > 1;
            std::swap(out.layout, low);
            out.pixelSize = lo;
            return out;
        }
    }

    // 4. Cut: at the floor, the lines the box holds, with an ellipsis.
    int lines = options.wrap ? 0 : 1;
    if (options.maxHeight > 0) {
        const float extra = (options.maxHeight - blockPerPixel * floor) / (linePerPixel * floor);
        lines = 1 + std::max(0, static_cast<int>(extra + 1e-4f));
        if (!roomForLines) lines = 1;
    }
    layoutAt(floor, lines != 1, out.layout, lines);
    out.pixelSize = floor;
    out.wrapped = !options.wrap && out.layout.lines.size() > 1;
    return out;
}

}  // namespace engine
