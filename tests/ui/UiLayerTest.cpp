// Cached layers: which quads of the draw list a widget marked `cached` puts in a layer, and when
// the record of a layer says its picture must be made again, and where it is laid.

#include <gtest/gtest.h>

#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/UiLayerCache.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

using LayerTest = UiTest;

/// The layer of the command that holds quad `quad` of `list`.
int LayerOfQuad(const DrawList& list, size_t quad) {
    // A quad takes six indices, so its first index finds its command. Quad 2 starts at index 12,
    // which a command with firstIndex 6 and indexCount 12 holds, as it spans 6 to 17.
    const auto index = static_cast<uint32_t>(quad * 6);
    for (const DrawCommand& c : list.Commands()) {
        if (index >= c.firstIndex && index < c.firstIndex + c.indexCount) return c.layer;
    }
    // Differs from -1, the layer of quads drawn straight, and from the layers counted from 0, so a
    // quad that no command holds fails the comparisons below.
    return -2;
}

/// The layers of `widget`'s quads (one entry per quad).
std::vector<int> LayersOf(const DrawList& list, const Widget& widget) {
    std::vector<int> layers;
    // One entry per quad also pins how many quads a widget has: a widget that drew nothing gives
    // an empty vector, which does not equal {-1} or {0}.
    for (size_t q = 0; q < list.Quads().size(); ++q) {
        if (list.Quads()[q].widget == &widget) layers.push_back(LayerOfQuad(list, q));
    }
    return layers;
}

TEST_F(LayerTest, ACachedWidgetAndItsSubtreeAreOneLayerInDrawOrder) {
    auto& before = MakeAt<Sprite>("Before", {100, 100}, {-400, 0});
    auto& panel = MakeAt<Sprite>("Panel", {600, 600});
    panel.depth = 1;
    auto& view = MakeAt<ScrollView>("View", {300, 300}, {0, 0}, &panel.Object());
    auto& tile = MakeAt<Sprite>("Tile", {200, 200}, {0, 0}, &view.Object());
    auto& inner = MakeAt<Sprite>("Inner", {50, 50}, {100, 100}, &panel.Object());
    auto& between = MakeAt<Sprite>("Between", {100, 100}, {400, 0});
    // The depths put this sprite after the panel's subtree and before Second. Being uncached, it
    // parts the two cached widgets, which is why Second counts as layer 1.
    between.depth = 2;
    auto& second = MakeAt<Sprite>("Second", {100, 100}, {400, 200});
    second.depth = 3;
    panel.cached = true;
    // Under a cached widget the flag adds nothing: still the one layer.
    inner.cached = true;
    second.cached = true;

    const DrawList& list = ui->BuildDrawList();
    EXPECT_EQ(LayersOf(list, before), std::vector<int>{-1});
    EXPECT_EQ(LayersOf(list, panel), std::vector<int>{0});
    EXPECT_EQ(LayersOf(list, tile), std::vector<int>{0}) << "clipped by the view, in the layer";
    EXPECT_EQ(LayersOf(list, inner), std::vector<int>{0});
    EXPECT_EQ(LayersOf(list, between), std::vector<int>{-1});
    EXPECT_EQ(LayersOf(list, second), std::vector<int>{1});
    // Each layer is one unbroken run of commands.
    std::vector<int> runs;
    // Neighbouring commands of the same layer fold into one entry, since a clip can split a layer
    // into several commands. A layer interrupted by other drawing would show up twice.
    for (const DrawCommand& c : list.Commands()) {
        if (runs.empty() || runs.back() != c.layer) runs.push_back(c.layer);
    }
    EXPECT_EQ(runs, (std::vector<int>{-1, 0, -1, 1}));

    // Nothing drawn between two layers: one picture.
    between.alpha = 0;
    const DrawList& joined = ui->BuildDrawList();
    EXPECT_EQ(LayersOf(joined, second), std::vector<int>{0});
    EXPECT_EQ(LayersOf(joined, panel), std::vector<int>{0});

    between.alpha = 1;
    // With the panel unmarked, Inner's own flag takes effect and starts layer 0. Tile has no
    // cached widget above it any more and is drawn straight, while Between, visible again, keeps
    // Second apart as layer 1.
    panel.cached = false;
    const DrawList& plain = ui->BuildDrawList();
    EXPECT_EQ(LayersOf(plain, tile), std::vector<int>{-1});
    EXPECT_EQ(LayersOf(plain, inner), std::vector<int>{0}) << "its own layer now, counted from 0";
    EXPECT_EQ(LayersOf(plain, second), std::vector<int>{1});
}

/// A quad from `lo` to `hi` (screen pixels) of `color`.
void AddBox(DrawList& list, Vec2 lo, Vec2 hi, Vec4 color = {1, 1, 1, 1}) {
    const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // The local coordinates are the same for all boxes, so two boxes made here differ only in
    // their corners and colour, plus the clip and layer set on the list.
    const Vec2 local[4] = {};
    list.AddQuad(corners, local, color, {static_cast<float>(QuadKind::Box), 1, 1, 0}, DrawQuad{});
}

TEST(UiLayerCacheTest, APictureIsMadeAgainExactlyWhenItsRunDrawsSomethingElse) {
    struct Case {
        const char* what;
        bool changed;
        // Draws the part of the layer that may differ, in place of the usual box from 10, 10 to
        // 60, 40. It can also change the screen size through the two references.
        std::function<void(DrawList&, int&, int&)> edit;
    };
    const Case cases[] = {
        {"nothing", false,
         [](DrawList& l, int&, int&) {
             AddBox(l, {10, 10}, {60, 40});
         }},
        {"a quad moved", true,
         [](DrawList& l, int&, int&) {
             AddBox(l, {10, 10}, {60, 41});
         }},
        {"a colour", true,
         [](DrawList& l, int&, int&) {
             AddBox(l, {10, 10}, {60, 40}, {1, 0, 0, 1});
         }},
        {"another quad", true,
         [](DrawList& l, int&, int&) {
             AddBox(l, {10, 10}, {60, 40});
             // The first box stays as it was, so comparing only the quads both lists have in
             // common would miss this one.
             AddBox(l, {0, 0}, {1, 1});
         }},
        {"a clip", true,
         [](DrawList& l, int&, int&) {
             // The corners and colour stay the same. Only the command's clip tells this run from
             // the recorded one.
             l.SetClip(Rect{0, 0, 30, 30});
             AddBox(l, {10, 10}, {60, 40});
         }},
        {"the screen's size", true,
         [](DrawList& l, int& w, int&) {
             AddBox(l, {10, 10}, {60, 40});
             // Changes the caller's width from 320 to 321, which then goes to Refresh, while the
             // quads stay identical.
             w = 321;
         }},
        {"the glyph atlas", true,
         [](DrawList& l, int&, int&) {
             AddBox(l, {10, 10}, {60, 40});
             l.atlasGeneration = 5;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer's run sits between quads drawn straight, which never count.
        auto build = [&](bool edited, int& w, int& h) {
            DrawList list;
            AddBox(list, {0, 0}, {5, 5});
            list.SetLayer(0);
            AddBox(list, {100, 100}, {120, 120});
            if (edited) {
                c.edit(list, w, h);
            } else {
                AddBox(list, {10, 10}, {60, 40});
            }
            // Drops the clip a case may have set, so that it does not reach the straight quad
            // after the layer.
            list.SetClip(std::nullopt);
            list.SetLayer(-1);
            // The edited list's last box is 9 high instead of 5. The case "nothing" therefore also
            // shows that a change outside the run does not ask for a new picture.
            AddBox(list, {0, 0}, {5, edited ? 9.0f : 5.0f});
            return list;
        };
        // Finds the run as a half-open range of commands, first up to but not including end. The
        // search for first relies on the list having a command in layer 0, which build provides.
        auto run = [](const DrawList& list, size_t& first, size_t& end) {
            first = 0;
            while (list.Commands()[first].layer != 0) ++first;
            end = first;
            while (end < list.Commands().size() && list.Commands()[end].layer == 0) ++end;
        };
        UiLayerCache cache;
        int w = 320, h = 180;
        const DrawList original = build(false, w, h);
        size_t first = 0, end = 0;
        run(original, first, end);
        EXPECT_TRUE(cache.Refresh(original, first, end, w, h)) << "nothing recorded yet";
        EXPECT_FALSE(cache.Refresh(original, first, end, w, h));
        const DrawList edited = build(true, w, h);
        // The range is looked up again because an edit, such as a clip, can change how many
        // commands the run has.
        run(edited, first, end);
        EXPECT_EQ(cache.Refresh(edited, first, end, w, h), c.changed);
        EXPECT_FALSE(cache.Refresh(edited, first, end, w, h)) << "recorded after the change";
        cache.Forget();
        EXPECT_TRUE(cache.Refresh(edited, first, end, w, h)) << "forgotten";
    }
}

// Checks the cover pixel by pixel against quads worked out by hand: exactly one rectangle over a
// drawn pixel, at most one elsewhere. The total area then limits how far the cover may reach past
// the quads.
TEST(UiLayerCacheTest, TheCoverHoldsEveryQuadWithinItsClipAndTheScreenInCells) {
    const int w = 320, h = 180;
    DrawList list;
    list.SetLayer(0);
    AddBox(list, {-50, -50}, {20, 20});   // reaching off the screen's corner
    AddBox(list, {100, 34}, {140, 40});   // a thin bar inside one row of cells
    AddBox(list, {100, 40}, {103, 140});  // a post on it, sharing a cell
    list.SetClip(Rect{200, 100, 40, 20});
    AddBox(list, {150, 50}, {300, 170});  // clipped to 200..240 × 100..120
    UiLayerCache cache;
    ASSERT_TRUE(cache.Refresh(list, 0, list.Commands().size(), w, h));

    auto covered = [&](float x, float y) {
        int n = 0;
        // The bounds are half-open, so a point on the edge shared by two rectangles counts for one
        // of them only.
        for (const Rect& r : cache.Cover())
            n += x >= r.x && x < r.Right() && y >= r.y && y < r.Top();
        return n;
    };
    int area = 0;
    for (const Rect& r : cache.Cover()) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.Right(), w);
        EXPECT_LE(r.Top(), h);
        // Summing the rectangles gives the covered pixels only because the loop below shows that
        // no two of them overlap.
        area += static_cast<int>(r.width * r.height);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixel centres keep the samples off the whole-number edges of the quads.
            const float px = x + 0.5f, py = y + 0.5f;
            const bool inQuad = (px < 20 && py < 20) ||
                                (px >= 100 && px < 140 && py >= 34 && py < 40) ||
                                (px >= 100 && px < 103 && py >= 40 && py < 140) ||
                                (px >= 200 && px < 240 && py >= 100 && py < 120);
            if (inQuad) {
                // ASSERT stops at the first bad pixel. EXPECT could report up to 57,600 of them,
                // one for each pixel of 320 × 180.
                ASSERT_EQ(covered(px, py), 1) << "a drawn pixel " << x << ", " << y;
            } else {
                ASSERT_LE(covered(px, py), 1) << "covered twice " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(covered(250, 110), 0) << "the clipped quad's hidden part";
    EXPECT_EQ(covered(160, 60), 0) << "the clipped quad's hidden part";
    // Whole cells: the corner's 2 × 2, the bar's 3 and the post's 1 × 7 (one shared), the
    // clip's 3 × 2.
    const int cell = UiLayerCache::kCellPixels * UiLayerCache::kCellPixels;
    // The counts depend on the cell size. With cells of 16 pixels, for example, the bar's x
    // 100..140 touches columns 6, 7 and 8, and the post's y 40..140 touches rows 2 to 8, of which
    // row 2 is already the bar's. Another kCellPixels may need other counts.
    EXPECT_EQ(area, (4 + 3 + 6 + 6) * cell) << "nothing beyond the cells the quads touch";

    DrawList screen;
    screen.SetLayer(0);
    AddBox(screen, {-1, -1}, {w + 1.0f, h + 1.0f});
    ASSERT_TRUE(cache.Refresh(screen, 0, 1, w, h));
    ASSERT_EQ(cache.Cover().size(), 1u) << "a full screen is one rectangle";
    // The quad reaches a pixel past each edge, yet the cover ends at the screen. The height need
    // not be a multiple of the cell: with 16-pixel cells, 180 leaves a top row only 4 pixels high.
    EXPECT_EQ(cache.Cover()[0], (Rect{0, 0, w, h}));
}

TEST(UiLayerCacheTest, ThePicturesOwnPixelsSortItsCellsIntoCopiedBlendedAndLeftOut) {
    // Four cells in a row, all touched by one quad; the picture decides what each holds.
    const int cell = UiLayerCache::kCellPixels, w = 4 * cell, h = cell;
    DrawList list;
    list.SetLayer(0);
    AddBox(list, {0, 0}, {static_cast<float>(w), static_cast<float>(h)});
    UiLayerCache cache;
    ASSERT_TRUE(cache.Refresh(list, 0, 1, w, h));
    ASSERT_EQ(cache.Cover(),
              (std::vector<Rect>{{0, 0, static_cast<float>(w), static_cast<float>(h)}}));
    EXPECT_TRUE(cache.Opaque().empty()) << "nothing is known opaque before the pixels are seen";

    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 0);
    auto alpha = [&](int x, int y) -> uint8_t& {
        // Alpha is the last of a pixel's four bytes, and rows follow each other without padding: x
        // 5 in row 0 is byte 23.
        return rgba[static_cast<size_t>((y * w + x) * 4 + 3)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < cell; ++x) {
            alpha(x, y) = 255;             // cell 0: opaque
            alpha(3 * cell + x, y) = 255;  // cell 3: opaque but for one pixel
        }
    }
    // A single alpha of 254 is enough to keep the whole cell from counting as opaque. It sits in
    // the last row, so a scan that stopped early would miss it.
    alpha(3 * cell + 5, h - 1) = 254;
    alpha(2 * cell + 7, 3) = 1;  // cell 2: one faint pixel; cell 1 stays empty
    cache.ClassifyPixels(rgba.data(), w, h);
    const float c = static_cast<float>(cell);
    EXPECT_EQ(cache.Opaque(), (std::vector<Rect>{{0, 0, c, c}}));
    // Cell 0 has moved from the cover to the opaque list, so the two do not overlap. Cells 2 and 3
    // both need blending and join into one rectangle two cells wide.
    EXPECT_EQ(cache.Cover(), (std::vector<Rect>{{2 * c, 0, 2 * c, c}}))
        << "the empty cell left out";

    // A new record starts from its quads again.
    AddBox(list, {0, 0}, {1, 1});
    // The added box shares the first command, so the range 0 to 1 still holds the whole run. The
    // changed run is recorded anew, which discards what the pixels had shown, and the cover is one
    // rectangle again.
    ASSERT_TRUE(cache.Refresh(list, 0, 1, w, h));
    EXPECT_TRUE(cache.Opaque().empty());
    EXPECT_EQ(cache.Cover().size(), 1u);
}

}  // namespace
}  // namespace uitest
