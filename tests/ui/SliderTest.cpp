// Sliders and progress bars: the order of change and drag-finished calls, clamping, whole
// numbers, directions.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/ui/ProgressBar.h"
#include "platform/engine/ui/Slider.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

/// A 400 × 40 slider centred on a 1280 × 720 screen, from x = 440 (value min) to x = 840, whose
/// handlers write what they see into `events`.
class SliderTest : public UiTest {
protected:
    // With the default range of 0 to 1, a horizontal position gives the value (x - 440) / 400. The
    // {:g} format drops trailing zeros, so a full slider is recorded as "change 1".
    SliderTest() {
        slider.size = {400, 40};
        slider.AddChangeHandler(
            [this](float v) { events.push_back(fmt::format("change {:g}", v)); });
        slider.AddDragFinishedHandler([this] { events.push_back("finished"); });
    }
    Slider& slider = Make<Slider>("Volume");
    std::vector<std::string> events;
};

TEST_F(SliderTest, ADragReportsEveryChangeThenFinishesOnce) {
    // The press itself already moves the value: (540 - 440) / 400 = 0.25. The drag to x = 640
    // gives 0.5, and x = 2000 would give 3.9, which is cut to 1. The release is at that same
    // place, so it adds only "finished".
    Press({540, 360});
    Drag({640, 380});
    Drag({640, 340});   // across the slider only: no change
    Drag({2000, 360});  // past the end: clamped to the maximum
    Release({2000, 360});
    EXPECT_EQ(events,
              (std::vector<std::string>{"change 0.25", "change 0.5", "change 1", "finished"}));
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    EXPECT_FALSE(slider.IsDragging());
}

TEST_F(SliderTest, AReleaseAwayFromTheLastPositionChangesBeforeItFinishes) {
    Press({540, 360});
    // The release carries a new position, (740 - 440) / 400 = 0.75, with no drag before it. That
    // value is reported first, so a drag-finished handler can already read the final one.
    Release({740, 360});
    EXPECT_EQ(events, (std::vector<std::string>{"change 0.25", "change 0.75", "finished"}));
}

TEST_F(SliderTest, ValuesSetByCodeReportChangesButNoDrag) {
    slider.SetValue(0.3f);
    // Setting the value it already has reports nothing. The -4 that follows is clamped first, so
    // handlers see 0 and not the number passed in.
    slider.SetValue(0.3f);
    slider.SetValue(-4);
    EXPECT_EQ(events, (std::vector<std::string>{"change 0.3", "change 0"}));
}

TEST_F(SliderTest, ASliderThatGoesAwayMidDragStillFinishesTheDrag) {
    Press({540, 360});
    // Switching the object off ends the drag there and then, so listeners are not left waiting for
    // an end. The later release finds no drag, and the event count stays at 2.
    slider.Object().SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"change 0.25", "finished"}));
    Release({540, 360});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SliderTest, AnInactiveSliderCannotBeDraggedButStillTakesCode) {
    // This flag shuts out the pointer only; SetValue below still changes the value and calls the
    // handlers.
    slider.interactable = false;
    Press({540, 360});
    Release({540, 360});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(input->PointerOwner(0), nullptr);
    slider.SetValue(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"change 0.5"});
}

TEST_F(SliderTest, VerticalAndInvertedSlidersReadTheirOwnAxis) {
    slider.size = {40, 400};  // y from 160 (bottom) to 560
    slider.direction = SliderDirection::Vertical;
    // Screen y grows upwards, so the value is (260 - 160) / 400 = 0.25. Inverted, the same point
    // gives 1 - 0.25 = 0.75.
    Press({640, 260});
    Release({640, 260});
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    slider.inverted = true;
    Press({640, 260});
    Release({640, 260});
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f) << "inverted: the minimum is at the top";
}

struct ClampCase {
    // Also used as the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    float set;
    float expected;
};

class SliderClampTest : public UiTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClampTest, TheValueStaysInTheRange) {
    const ClampCase& c = GetParam();
    auto& slider = Make<Slider>("Zoom");
    // The range and the rounding are set before the value, because each setter may move the value
    // to fit. The final SetValue is then judged by the complete set of rules.
    slider.SetMaxValue(c.maxValue);
    slider.SetMinValue(c.minValue);
    slider.SetWholeNumbers(c.wholeNumbers);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.expected);
}

// In ReversedRange the minimum is 60 and the maximum 40, and 75 still ends at 60, the larger end.
// The NaN case needs care because comparisons with NaN are false: a plain std::clamp would hand it
// back unchanged, while the slider must fall back to its minimum of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderClampTest,
    ::testing::Values(ClampCase{"Inside", 40, 60, false, 52.5f, 52.5f},
                      ClampCase{"BelowMinimum", 40, 60, false, 10, 40},
                      ClampCase{"AboveMaximum", 40, 60, false, 75, 60},
                      ClampCase{"ReversedRange", 60, 40, false, 75, 60},
                      ClampCase{"WholeRoundsToNearest", 0, 10, true, 3.6f, 4},
                      ClampCase{"WholeStaysInsideAFractionalRange", 0.5f, 3.5f, true, 3.4f, 3},
                      ClampCase{"NotANumberTakesTheMinimum", 2, 5, false, NAN, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, RaisingTheMinimumPullsTheValueUpAndReportsIt) {
    slider.SetValue(0.2f);
    events.clear();
    // Raising the maximum first leaves 0.2 inside 0..60, so nothing is reported. Raising the
    // minimum to 40 then moves the value, which gives the single event.
    slider.SetMaxValue(60);
    slider.SetMinValue(40);
    EXPECT_FLOAT_EQ(slider.Value(), 40);
    EXPECT_EQ(events, std::vector<std::string>{"change 40"});
}

TEST_F(UiTest, AuthoredRangeAndValueLoadInAnyOrder) {
    // "value" stands before the range in the JSON. Clamped against the default range as it was
    // read, 45 would shrink to 1, so the limits must apply only once all fields are loaded. The
    // progress bar's 1.7 is cut to 1.
    engine->StartSceneFromJson(Json::parse(R"({"objects": [{"name": "Zoom", "components": [
        {"type": "Slider", "value": 45, "wholeNumbers": true, "minValue": 20, "maxValue": 60}]},
        {"name": "Load", "components": [{"type": "ProgressBar", "value": 1.7}]}]})"));
    auto* zoom = engine->FindObject("Zoom")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(zoom->MinValue(), 20);
    EXPECT_FLOAT_EQ(zoom->MaxValue(), 60);
    EXPECT_FLOAT_EQ(zoom->Value(), 45);
    EXPECT_FLOAT_EQ(engine->FindObject("Load")->GetComponent<ProgressBar>()->Value(), 1);
}

TEST_F(UiTest, AProgressBarFillsInProportionToItsValue) {
    auto& bar = Make<ProgressBar>("Progress");
    bar.size = {400, 20};
    bar.SetValue(0.25f);
    const auto quads = ui->BuildDrawList().QuadsOf(&bar);
    // The first quad is the full-width track and the second the filled part: 400 × 0.25 = 100
    // wide, starting at the same left edge. At 0 the second quad is left out altogether rather
    // than drawn with no width.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].bounds.width, 400);
    EXPECT_FLOAT_EQ(quads[1].bounds.width, 100);
    EXPECT_FLOAT_EQ(quads[1].bounds.x, quads[0].bounds.x);
    bar.SetValue(-1);
    EXPECT_EQ(ui->BuildDrawList().QuadsOf(&bar).size(), 1u) << "nothing filled at 0";
}

}  // namespace
}  // namespace uitest
