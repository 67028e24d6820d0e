// A label whose text changes every few frames (the HUD's counts) is laid out again each time.
// Once its buffers have grown to the text's size, relaying it out takes nothing from the heap.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bench/CountingAllocator.h"
#include "platform/engine/render/text/FontLibrary.h"
#include "platform/engine/render/text/TextFit.h"
#include "platform/engine/render/text/TextShaper.h"

namespace engine {
namespace {

struct CounterCase {
    const char* name;
    bool shrinkToFit;
    float width;  // of the label's box, pixels
};

class CounterRelayoutTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterRelayoutTest, ANewNumberAllocatesNothing) {
    // As the interface's shaper: numbers passing once each are not kept.
    TextShaper shaper(FontLibrary::Shared(), TextShaper::kDefaultCacheCapacity, true);
    TextFitter fitter;
    PreparedText prepared;
    TextLayout layout;
    // Two digits fill the label's buffers; the first numbers are the warm-up.
    std::string text;
    const auto relayout = [&](int number) {
        text = std::to_string(number);
        if (GetParam().shrinkToFit) {
            FitOptions options;
            options.pixelSize = 28;
            options.minPixelSize = 16;
            options.maxWidth = GetParam().width;
            options.maxHeight = 40;
            options.align = TextAlign::Center;
            options.language = "en";
            return fitter.Fit(shaper, text, options).layout.width;
        }
        LayoutOptions options;
        options.pixelSize = 28;
        options.maxWidth = GetParam().width;
        options.align = TextAlign::Right;
        prepared.Prepare(shaper, text, FontStyle::Regular, {});
        prepared.Layout(options, layout);
        return layout.width;
    };
    for (int n = 99; n > 90; --n) relayout(n);
    const uint64_t before = bench::Allocations();
    float widths = 0;
    for (int n = 90; n > 10; --n) widths += relayout(n);
    EXPECT_EQ(bench::Allocations() - before, 0u);
    EXPECT_GT(widths, 0) << "the numbers were laid out";
}

INSTANTIATE_TEST_SUITE_P(Labels, CounterRelayoutTest,
                         ::testing::Values(CounterCase{"Fitted", true, 80},
                                           CounterCase{"FittedAndShrunk", true, 20},
                                           CounterCase{"Plain", false, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
