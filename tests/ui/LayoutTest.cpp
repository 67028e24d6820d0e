// Layout: the virtual resolution on three screen shapes, anchors, alpha inheritance, depth
// order, hidden subtrees, turned and scaled widgets.

#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

// Rectangles are in screen pixels with x, y at the lower-left corner and y pointing up. The
// tolerance takes up float rounding from scales such as 0.8, and `what` names the failing widget,
// since a failure is reported at these lines and not at the caller's.
void ExpectRect(const Rect& actual, float x, float y, float w, float h, const std::string& what) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(actual.x, x, kTolerance) << what;
    EXPECT_NEAR(actual.y, y, kTolerance) << what;
    EXPECT_NEAR(actual.width, w, kTolerance) << what;
    EXPECT_NEAR(actual.height, h, kTolerance) << what;
}

// A widget flush with an edge counts as inside; the slack matches ExpectRect's tolerance, so
// rounding alone cannot push it out.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.Right() <= outer.Right() + 0.01f && inner.Top() <= outer.Top() + 0.01f;
}

// ---------------------------------------------------------------------------------------------
// Three screen shapes

struct ScreenCase {
    // Used as the test name's suffix, where GoogleTest accepts only letters, digits and
    // underscores, hence "19_5by9" and no colon or point.
    const char* name;
    int width, height;
    float scale;  // screen pixels per virtual pixel: the smaller of width/1280 and height/720
};

// Joins the UI fixture with a screen parameter, so the same layout is checked once for each
// ScreenCase.
class AnchoringTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AnchoringTest, EdgesAndCornersFollowTheScreenAndTheDesignAreaStaysOnIt) {
    const ScreenCase& c = GetParam();
    const auto W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    const float s = c.scale;

    auto& background = Make<Sprite>("Background");
    background.anchor = Anchor::Stretch;
    background.size = {0, 0};
    // For a stretched widget the size is added to the parent's size, so 0 fills it and -40 leaves
    // a margin of 20 on each side.
    auto& framed = Make<Sprite>("Framed");
    framed.anchor = Anchor::Stretch;
    framed.size = {-40, -40};
    // The pivot is the point of the widget that is placed at the anchor plus the offset. Here the
    // button's top-right corner sits 20 in from the screen's, so its left edge is at W - (20 +
    // 120) * s and its bottom at H - (20 + 60) * s. On the phone that is 2340 - 210 = 2130 and
    // 1080 - 120 = 960.
    auto& pause = MakeAt<Button>("Pause", {120, 60}, {-20, -20});
    pause.anchor = Anchor::TopRight;
    pause.pivot = {1, 1};
    auto& gem = MakeAt<Button>("Gem", {100, 100}, {10, 10});
    gem.anchor = Anchor::BottomLeft;
    gem.pivot = {0, 0};
    // Hung by the middle of its top edge 30 below the screen's top, so its bottom lies 30 + 80 =
    // 110 virtual pixels down.
    auto& title = MakeAt<Sprite>("Title", {400, 80}, {0, -30});
    title.anchor = Anchor::Top;
    title.pivot = {0.5f, 1};
    // Anchor and pivot keep their defaults, which centre it. At 1200 by 600 it is smaller than the
    // 1280 by 720 design area and so must fit on all three screens.
    auto& panel = MakeAt<Sprite>("Panel", {1200, 600});
    // Parented to the panel, so its anchor refers to the panel's corner and not the screen's: 10 +
    // 50 = 60 virtual pixels in from the right and from the top.
    auto& close = MakeAt<Button>("Close", {50, 50}, {-10, -10}, &panel.Object());
    close.anchor = Anchor::TopRight;
    close.pivot = {1, 1};

    // The screen size is set after the widgets are made, so their rectangles must come from the
    // new size and not from the one they were created under.
    SetScreen(c.width, c.height);
    EXPECT_FLOAT_EQ(ui->Scale(), s);
    const Rect screen{0, 0, W, H};
    ExpectRect(background.ScreenRect(), 0, 0, W, H, "stretched over the screen");
    ExpectRect(framed.ScreenRect(), 20 * s, 20 * s, W - 40 * s, H - 40 * s,
               "stretched with a margin");
    ExpectRect(pause.ScreenRect(), W - 140 * s, H - 80 * s, 120 * s, 60 * s, "top-right corner");
    ExpectRect(gem.ScreenRect(), 10 * s, 10 * s, 100 * s, 100 * s, "bottom-left corner");
    ExpectRect(title.ScreenRect(), W / 2 - 200 * s, H - 110 * s, 400 * s, 80 * s, "top edge");
    ExpectRect(panel.ScreenRect(), W / 2 - 600 * s, H / 2 - 300 * s, 1200 * s, 600 * s, "centre");
    const Rect p = panel.ScreenRect();
    ExpectRect(close.ScreenRect(), p.Right() - 60 * s, p.Top() - 60 * s, 50 * s, 50 * s,
               "in the panel's corner");
    for (const Widget* w : std::vector<const Widget*>{&pause, &gem, &title, &panel, &close}) {
        EXPECT_TRUE(Inside(w->ScreenRect(), screen)) << w->Object().Name() << " leaves the screen";
    }
}

// The scales follow from the smaller ratio: the phone has 2340/1280 = 1.83 and 1080/720 = 1.5, so
// 1.5; the tablet has 1024/1280 = 0.8 and 768/720 = 1.07, so 0.8, limited by its width and not its
// height.
INSTANTIATE_TEST_SUITE_P(Screens, AnchoringTest,
                         ::testing::Values(ScreenCase{"Phone19_5by9", 2340, 1080, 1.5f},
                                           ScreenCase{"Tablet4by3", 1024, 768, 0.8f},
                                           ScreenCase{"Desktop16by9", 1920, 1080, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, TheVirtualScreenIsAtLeastTheDesignResolution) {
    SetScreen(2340, 1080);
    EXPECT_FLOAT_EQ(ui->VirtualSize().x, 1560);
    EXPECT_FLOAT_EQ(ui->VirtualSize().y, 720);
    SetScreen(1024, 768);
    EXPECT_FLOAT_EQ(ui->VirtualSize().x, 1280);
    EXPECT_FLOAT_EQ(ui->VirtualSize().y, 960);
}

TEST_F(UiTest, CustomAnchorsSpanAFractionOfTheParent) {
    auto& bar = Make<Sprite>("Bar");
    bar.anchor = Anchor::Custom;
    // The anchors span 0.25 to 0.75 of 1280, from 320 to 960, and a width of 0 adds nothing to
    // those 640 pixels. Vertically both anchors are 0, so the height is the size's 40 alone.
    bar.anchorMin = {0.25f, 0};
    bar.anchorMax = {0.75f, 0};
    bar.pivot = {0.5f, 0};
    bar.size = {0, 40};
    SetScreen(1280, 720);
    ExpectRect(bar.ScreenRect(), 320, 0, 640, 40, "middle half of the bottom edge");
}

// ---------------------------------------------------------------------------------------------
// Alpha

TEST_F(UiTest, AlphaMultipliesDownTheHierarchyThroughObjectsWithoutWidgets) {
    auto& panel = MakeAt<Sprite>("Panel", {400, 400});
    panel.alpha = 0.5f;
    // This object carries no widget, yet the panel's alpha has to pass through it to the icon.
    SceneObject& group = engine->CreateObject("Group", &panel.Object().GetTransform());
    auto& icon = MakeAt<Sprite>("Icon", {50, 50}, {0, 0}, &group);
    icon.alpha = 0.5f;
    icon.color = {1, 0, 0, 0.8f};

    // Inherited alpha is read after the list is built, once the hierarchy has been worked out. The
    // icon gets 0.5 * 0.5 = 0.25, and its quad multiplies in the colour's own alpha: 0.25 * 0.8 =
    // 0.2.
    const DrawList& list = ui->BuildDrawList();
    EXPECT_FLOAT_EQ(panel.InheritedAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(icon.InheritedAlpha(), 0.25f);
    const auto quads = list.QuadsOf(&icon);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.2f);

    panel.alpha = 0;
    ui->BuildDrawList();
    EXPECT_TRUE(ui->CurrentDrawList().QuadsOf(&icon).empty())
        << "a transparent panel draws nothing under it";
    EXPECT_TRUE(ui->CurrentDrawList().Quads().empty());
}

// ---------------------------------------------------------------------------------------------
// Order and visibility

TEST_F(UiTest, DepthOrdersSiblingsAndChildrenDrawAboveTheirParent) {
    auto& panel = MakeAt<Sprite>("Panel", {400, 400});
    auto& front = MakeAt<Sprite>("Front", {50, 50}, {0, 0}, &panel.Object());
    auto& back = MakeAt<Sprite>("Back", {50, 50}, {0, 0}, &panel.Object());
    // The child made first gets the higher depth, so creation order alone would give the wrong
    // result.
    front.depth = 2;
    back.depth = 1;
    auto& popup = MakeAt<Sprite>("Popup", {100, 100});
    popup.depth = 10;
    auto& under = MakeAt<Sprite>("Under", {100, 100});
    under.depth = -1;

    ui->UpdateLayout();
    // The panel's children follow directly after it, sorted by depth among themselves, before the
    // next root is drawn. Under goes below the panel because -1 is less than the panel's default
    // depth.
    const std::vector<Widget*> expected{&under, &panel, &back, &front, &popup};
    EXPECT_EQ(ui->DrawOrder(), expected);
}

// Roots of equal depth draw in scene order; moves that reorder them while the set of roots and
// their depths stay the same must reorder the drawing too (each after a layout in the old order).
TEST_F(UiTest, RootsFollowTheSceneOrderWhenItChangesUnderThem) {
    // The holders have no widgets, so A and B are both roots for drawing although their objects
    // have parents.
    SceneObject& holderA = engine->CreateObject("HolderA");
    SceneObject& holderB = engine->CreateObject("HolderB");
    auto& a = MakeAt<Sprite>("A", {100, 100}, {0, 0}, &holderA);
    auto& b = MakeAt<Sprite>("B", {100, 100}, {0, 0}, &holderB);
    ui->UpdateLayout();
    ASSERT_EQ(ui->DrawOrder(), (std::vector<Widget*>{&a, &b}));

    // HolderA becomes HolderB's second child: A now comes after B.
    holderA.GetTransform().SetParent(&holderB.GetTransform());
    // The scene now reads HolderB, B, HolderA, A. Neither the roots nor their depths have changed,
    // so an order kept from the last layout would be stale.
    ui->UpdateLayout();
    EXPECT_EQ(ui->DrawOrder(), (std::vector<Widget*>{&b, &a})) << "after a re-parent";

    // The persistent scene comes first: a standalone root moved there draws before B and A.
    auto& c = MakeAt<Sprite>("C", {100, 100});
    ui->UpdateLayout();
    ASSERT_EQ(ui->DrawOrder(), (std::vector<Widget*>{&b, &a, &c}));
    c.Object().DontDestroyOnLoad();
    ui->UpdateLayout();
    EXPECT_EQ(ui->DrawOrder(), (std::vector<Widget*>{&c, &b, &a}))
        << "after a move to the persistent scene";
}

TEST_F(UiTest, InactiveObjectsAndDisabledWidgetsHideTheirWholeSubtree) {
    auto& panel = MakeAt<Sprite>("Panel", {400, 400});
    auto& child = MakeAt<Sprite>("Child", {50, 50}, {0, 0}, &panel.Object());

    // The child itself stays enabled, so its missing place in the layout can only come from its
    // parent.
    panel.SetEnabled(false);
    ui->UpdateLayout();
    EXPECT_TRUE(ui->DrawOrder().empty());
    EXPECT_FALSE(child.Layout().placed);

    // The widget is enabled again before its object is switched off, so each way of hiding the
    // subtree is tested on its own.
    panel.SetEnabled(true);
    panel.Object().SetActive(false);
    ui->UpdateLayout();
    EXPECT_TRUE(ui->DrawOrder().empty());

    panel.Object().SetActive(true);
    ui->UpdateLayout();
    EXPECT_EQ(ui->DrawOrder().size(), 2u);
    EXPECT_TRUE(child.Layout().placed);
}

TEST_F(UiTest, TransformScaleAndTurnActAboutThePivotAndCarryTheChildren) {
    // At the design resolution the scale is 1, so virtual and screen pixels agree and the panel's
    // centre is at 640, 360.
    SetScreen(1280, 720);
    auto& panel = MakeAt<Sprite>("Panel", {200, 100});
    auto& corner = MakeAt<Sprite>("Corner", {20, 20}, {0, 0}, &panel.Object());
    corner.anchor = Anchor::TopRight;
    corner.pivot = {1, 1};

    panel.GetTransform().SetLocalScale({2, 2, 1});
    ui->UpdateLayout();
    // Doubling gives 400 by 200 about 640, 360, so the lower-left corner is at 640 - 200 = 440 and
    // 360 - 100 = 260. The child's 20 becomes 40, measured back from the panel's top-right corner
    // at 840, 460.
    ExpectRect(panel.ScreenRect(), 440, 260, 400, 200, "doubled about its centre");
    ExpectRect(corner.ScreenRect(), 800, 420, 40, 40, "the child scales with it");

    // The scale is put back first so that the turn is measured alone.
    panel.GetTransform().SetLocalScale({1, 1, 1});
    panel.GetTransform().SetLocalEuler({0, 0, 90});
    ui->UpdateLayout();
    // The rectangle is the upright box around the turned widget, so width and height swap. The
    // panel's top-right corner, at 100, 50 from the centre, turns to -50, 100, which is 590, 460
    // on screen; the child reaches 20 right and down from there, so its box starts at 590, 440.
    ExpectRect(panel.ScreenRect(), 590, 260, 100, 200, "a quarter turn stands it on end");
    // Turned a quarter counter-clockwise, the top-right corner comes to the top-left.
    ExpectRect(corner.ScreenRect(), 590, 440, 20, 20, "the child turns with it");
}

TEST_F(UiTest, ASecondWidgetOnOneObjectIsRefusedWithAnErrorLine) {
    // Capturing starts before the second widget is added, so the error is caught whether adding it
    // or the layout writes it.
    LogCapture log;
    auto& first = Make<Sprite>("Twice");
    first.Object().AddComponent<Button>();
    ui->UpdateLayout();
    // The widget that was there first stays and the newcomer is left out of the drawing. The error
    // must name the object so that it can be found in the scene.
    EXPECT_EQ(ui->DrawOrder(), std::vector<Widget*>{&first});
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Twice"), std::string::npos) << log.Errors()[0];
}

}  // namespace
}  // namespace uitest
