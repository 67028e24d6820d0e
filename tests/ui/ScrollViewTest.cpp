// Scroll views: the scroll bar and the scroll position, dragging the content, presses that turn
// into scrolls, and clipping of drawing and input.

#include <gtest/gtest.h>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

/// A 400 × 300 view in the middle of a 1280 × 720 screen (x 440..840, y 210..510) over a
/// 400 × 900 list (so it scrolls 600 px) of eight 300 × 80 buttons, one every 100 px from the
/// top, and a vertical scroll bar whose 0 is at the top.
class ScrollViewTest : public UiTest {
protected:
    ScrollViewTest() {
        view.size = {400, 300};
        list.anchor = Anchor::Top;
        list.pivot = {0.5f, 1};
        list.size = {400, 900};
        for (int i = 0; i < 8; ++i) {
            auto& item = MakeAt<Button>("Item" + std::to_string(i), {300, 80}, {0, -100.0f * i},
                                        &list.Object());
            item.anchor = Anchor::Top;
            item.pivot = {0.5f, 1};
            item.AddClickHandler([this, i] { clicked.push_back(i); });
            items.push_back(&item);
        }
        bar.size = {30, 300};
        bar.direction = SliderDirection::Vertical;
        bar.inverted = true;
        bar.GetTransform().SetLocalPosition({250, 0, 0});
        view.scrollBar = Ref<Slider>(&bar);
        SetScreen(1280, 720);
    }

    /// Screen y of the top edge of item `i`.
    float TopOf(int i) {
        ui->UpdateLayout();
        return items[i]->ScreenRect().Top();
    }

    ScrollView& view = Make<ScrollView>("Levels");
    Widget& list = Make<Widget>("List", &view.Object());
    Slider& bar = Make<Slider>("ScrollBar");
    std::vector<Button*> items;
    std::vector<int> clicked;
    const Vec2 emptySpot{460, 300};  // inside the view, beside the buttons
};

TEST_F(ScrollViewTest, TheScrollBarsValueSetsTheScrollPosition) {
    EXPECT_FLOAT_EQ(TopOf(0), 510);
    bar.SetValue(0.5f);
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0.5f);
    EXPECT_FLOAT_EQ(TopOf(0), 810);
    bar.SetValue(1);
    EXPECT_FLOAT_EQ(TopOf(7), 510 - 700 + 600) << "at the end the last item is in view";
}

TEST_F(ScrollViewTest, DraggingTheContentScrollsAndMovesTheScrollBar) {
    std::vector<float> seen;
    bar.AddChangeHandler([&](float v) { seen.push_back(v); });
    Press(emptySpot);
    Drag(emptySpot + Vec2(0, 150));
    Release(emptySpot + Vec2(0, 150));
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0.25f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    EXPECT_EQ(seen, std::vector<float>{0.25f});
    EXPECT_FLOAT_EQ(TopOf(0), 660);

    Press(emptySpot);
    Drag(emptySpot - Vec2(0, 1000));
    Release(emptySpot - Vec2(0, 1000));
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 0) << "clamped at the top";
}

TEST_F(ScrollViewTest, APressOnAButtonThatMovesAlongTheListBecomesAScroll) {
    const Vec2 onFirst{640, 470};
    Press(onFirst);
    Drag(onFirst + Vec2(0, 5));  // within the threshold: still a press
    EXPECT_TRUE(items[0]->IsPressed());
    Drag(onFirst + Vec2(0, 60));
    EXPECT_FALSE(items[0]->IsPressed());
    Release(onFirst + Vec2(0, 60));
    EXPECT_TRUE(clicked.empty());
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 60.0f / 600.0f)
        << "the content followed the pointer from the press";

    Tap(CentreOf(*items[1]));
    EXPECT_EQ(clicked, std::vector<int>{1}) << "a press that stays put is still a click";
}

TEST_F(ScrollViewTest, ButtonsScrolledOutOfTheViewTakeNoInput) {
    // Item 3 spans y 130..210, just below the view: on the screen, but clipped away.
    const Vec2 belowView{640, 170};
    ASSERT_LT(items[3]->ScreenRect().Top(), 210.01f);
    Tap(belowView);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(input->PointerOwner(0), nullptr);

    // Item 2 spans 230..310 inside the view.
    Tap({640, 250});
    EXPECT_EQ(clicked, std::vector<int>{2});

    bar.SetValue(1);
    Tap(CentreOf(*items[7]));
    EXPECT_EQ(clicked, (std::vector<int>{2, 7}));
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
    const DrawList& list = ui->BuildDrawList();
    EXPECT_FALSE(list.QuadsOf(items[0]).empty());
    EXPECT_TRUE(list.QuadsOf(items[5]).empty()) << "wholly outside the view: not drawn at all";
    bool clippedCommand = false;
    for (const DrawCommand& c : list.Commands()) {
        if (!c.clip) continue;
        clippedCommand = true;
        EXPECT_EQ(*c.clip, (Rect{440, 210, 400, 300}));
    }
    EXPECT_TRUE(clippedCommand);
}

TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderTheMouse) {
    input->InjectMouseMotion(emptySpot.x - 640, emptySpot.y - 360);
    input->InjectMouseWheel(0, -2);
    engine->Frame();
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 2 * UiSystem::kWheelStep / 600.0f);
}

TEST_F(UiTest, AViewWhoseContentFitsDoesNotScroll) {
    auto& view = Make<ScrollView>("Short");
    view.size = {400, 300};
    auto& content = MakeAt<Sprite>("Content", {400, 200}, {0, 0}, &view.Object());
    content.anchor = Anchor::Top;
    content.pivot = {0.5f, 1};
    view.SetScrollPosition(1);
    ui->UpdateLayout();
    EXPECT_FLOAT_EQ(view.ScrollRange(), 0);
    EXPECT_FLOAT_EQ(content.ScreenRect().Top(), 510);
}

}  // namespace
}  // namespace uitest
