// Labels: glyphs for every script (Thai and Japanese among them), laying text out only when it
// changes, alignment, wrapping and shrinking to fit.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/ScaleTween.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

/// Atlas coverage (sum of the 8-bit pixels) under the texture rectangle of quad `index` of the
/// draw list (every quad is four vertices, bottom-left first).
long CoverageOfQuad(const DrawList& list, size_t index, const GlyphAtlas& atlas) {
    // The vertices hold texture positions as fractions of the atlas, so its width and height turn
    // them into pixels. The y bounds are taken crosswise because the top of a glyph has the
    // smaller y in the atlas. Taken the other way round, the loop would not run and the sum would
    // be 0.
    const UiVertex& bottomLeft = list.Vertices()[index * 4];
    const UiVertex& topRight = list.Vertices()[index * 4 + 2];
    const int x0 = static_cast<int>(bottomLeft.local.x * static_cast<float>(atlas.Width()));
    const int x1 = static_cast<int>(topRight.local.x * static_cast<float>(atlas.Width()));
    const int y0 = static_cast<int>(topRight.local.y * static_cast<float>(atlas.Height()));
    const int y1 = static_cast<int>(bottomLeft.local.y * static_cast<float>(atlas.Height()));
    long sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            sum += atlas.Pixels()[static_cast<size_t>(y * atlas.Width() + x)];
    }
    return sum;
}

struct ScriptCase {
    const char* language;
    const char* key;  // a text of the game's table
};

class ScriptTest : public UiTest, public ::testing::WithParamInterface<ScriptCase> {};

// Sets only the key and lets the draw list build fetch the text, lay it out and fill the atlas.
// The glyphs with ink in the layout are then compared with the quads drawn, so a glyph lost
// between the two steps shows up as a difference.
TEST_P(ScriptTest, ALabelInTheLanguageDrawsInkedGlyphsAndNoMissingBoxes) {
    Localisation& localisation = engine->Service<Localisation>();
    ASSERT_TRUE(
        localisation.LoadFile(std::string(ARROWTIME_SOURCE_DIR) + "/content/localisation.csv"));
    localisation.Select(GetParam().language);
    auto& label = Make<Label>("Title");
    label.size = {900, 80};
    label.key = GetParam().key;

    const DrawList& list = ui->BuildDrawList();
    EXPECT_EQ(label.MissingGlyphs(), 0);
    int inked = 0;
    for (const TextLine& line : label.LaidOutText().lines) {
        for (const ShapedGlyph& g : line.glyphs) {
            EXPECT_NE(g.glyph, 0u) << "glyph 0 is a font's missing-glyph box";
            const auto placed = ui->Atlas().Find(g.face, g.glyph, label.PixelSize());
            // A glyph can be in the atlas with an empty rectangle, as a space has no pixels. It
            // counts as no ink and is expected to have no quad.
            if (placed && !placed->rect.Empty()) ++inked;
        }
    }
    // Without this a label that drew nothing would pass the last check as 0 == 0.
    ASSERT_GT(inked, 0);
    size_t glyphQuads = 0;
    // i has to stay the index in the whole list, since CoverageOfQuad finds the vertices at i * 4.
    // Numbering just this label's quads would read the wrong vertices once other quads come before
    // them.
    for (size_t i = 0; i < list.Quads().size(); ++i) {
        if (list.Quads()[i].widget != &label || list.Quads()[i].kind != QuadKind::Glyph) continue;
        ++glyphQuads;
        EXPECT_GT(CoverageOfQuad(list, i, ui->Atlas()), 0)
            << "quad " << i << " samples an empty part of the atlas";
    }
    EXPECT_EQ(glyphQuads, static_cast<size_t>(inked));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptTest,
    ::testing::Values(ScriptCase{"Thai", "panel.completed.title"}, ScriptCase{"Thai", "rate.text"},
                      ScriptCase{"Japanese", "panel.arrows_over.title"},
                      ScriptCase{"Japanese", "rate.text"}, ScriptCase{"Korean", "button.retry"},
                      ScriptCase{"Chinese (Traditional)", "menu.loading"},
                      ScriptCase{"Greek", "panel.completed.title"},
                      ScriptCase{"Russian", "panel.arrows_over.title"}),
    [](const auto& info) {
        // GoogleTest wants unique names without spaces or punctuation. The key is part of the name
        // because Thai and Japanese occur twice, and "Chinese (Traditional)" with "menu.loading"
        // becomes Chinese__Traditional__menu_loading.
        std::string name = std::string(info.param.language) + "_" + info.param.key;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST_F(UiTest, ACharacterNoFontHasIsCountedAsMissing) {
    auto& label = Make<Label>("Odd");
    // The \U escape takes exactly eight hex digits, so the final B is a letter of its own. The
    // text is A, one private-use character and B, of which only the middle one may be missing.
    label.text = "A\U0010FFFDB";
    ui->BuildDrawList();
    EXPECT_EQ(label.MissingGlyphs(), 1);
}

// ---------------------------------------------------------------------------------------------
// Laying out only on change

TEST_F(UiTest, TextIsLaidOutAgainOnlyWhenTextSizeLanguageOrWidthChange) {
    Localisation& localisation = engine->Service<Localisation>();
    localisation.LoadText("key,English,German\nhud.arrows,Arrows,Pfeile\n", "hud.csv");
    auto& arrows = Make<Label>("Arrows");
    arrows.key = "hud.arrows";
    auto& count = Make<Label>("Count");
    count.text = "25";
    auto& pop = count.Object().AddComponent<ScaleTween>();
    pop.duration = 0.5f;

    // The counter is cumulative, so the steps below compare with this settled value: one layout
    // for each of the two labels.
    engine->RunFrames(2);
    const long settled = ui->Stats().textLayouts;
    EXPECT_EQ(settled, 2);
    engine->RunFrames(20);
    EXPECT_EQ(ui->Stats().textLayouts, settled) << "steady frames lay nothing out";

    pop.PlayForward();
    engine->RunFrames(10);
    EXPECT_EQ(ui->Stats().textLayouts, settled) << "scaling a label moves its glyphs only";

    // Each change is followed by three frames but adds one layout per label it affects, so the
    // frames after the first must reuse the result.
    count.text = "24";
    engine->RunFrames(3);
    EXPECT_EQ(ui->Stats().textLayouts, settled + 1);
    count.fontSize = 40;
    engine->RunFrames(3);
    EXPECT_EQ(ui->Stats().textLayouts, settled + 2);
    localisation.Select("German");
    engine->RunFrames(3);
    EXPECT_EQ(arrows.text, "Pfeile");
    EXPECT_EQ(ui->Stats().textLayouts, settled + 3);
    count.size.x = 300;
    engine->RunFrames(3);
    EXPECT_EQ(ui->Stats().textLayouts, settled + 4);
    SetScreen(2340, 1080);
    engine->RunFrames(3);
    EXPECT_EQ(ui->Stats().textLayouts, settled + 6)
        << "a new screen scale rasterises both at the new size";
}

// ---------------------------------------------------------------------------------------------
// Placement

/// The horizontal span (screen pixels) of a label's glyph quads.
std::pair<float, float> InkSpan(const DrawList& list, const Widget& label) {
    // The bounds start inside out so that the first quad replaces both. A label without quads
    // returns them as they are, with lo far greater than hi.
    float lo = 1e9f, hi = -1e9f;
    for (const DrawQuad& q : list.QuadsOf(&label)) {
        lo = std::min(lo, q.bounds.x);
        hi = std::max(hi, q.bounds.Right());
    }
    return {lo, hi};
}

struct AlignCase {
    TextAnchor alignment;
    float where;  // 0: ink starts at the left edge, 0.5: centred, 1: ends at the right edge
};

class AlignTest : public UiTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, TextSitsWhereTheAlignmentSays) {
    auto& label = Make<Label>("Label");
    label.size = {600, 100};  // x 340..940 on the 1280 × 720 screen
    label.text = "Level";
    label.alignment = GetParam().alignment;
    const auto [lo, hi] = InkSpan(ui->BuildDrawList(), label);
    // The slack is the part of the 600 pixel box that the ink leaves free, and the alignment
    // decides how much of it lies on the left. For ink 100 wide the slack is 500, so centred text
    // should start 250 to the right of 340.
    const float slack = 600 - (hi - lo);
    EXPECT_NEAR(lo - 340, slack * GetParam().where, 4.0f)
        << "glyph side bearings allow a few pixels";
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignTest,
                         ::testing::Values(AlignCase{TextAnchor::Left, 0},
                                           AlignCase{TextAnchor::Center, 0.5f},
                                           AlignCase{TextAnchor::Right, 1},
                                           AlignCase{TextAnchor::TopLeft, 0},
                                           AlignCase{TextAnchor::BottomRight, 1}));

TEST_F(UiTest, VerticalAlignmentPutsTheTextBlockAtTheTopMiddleOrBottom) {
    auto& label = Make<Label>("Label");
    label.size = {600, 300};  // y 210..510
    label.text = "Paused";
    float tops[3];
    const TextAnchor rows[] = {TextAnchor::Top, TextAnchor::Center, TextAnchor::Bottom};
    for (int i = 0; i < 3; ++i) {
        label.alignment = rows[i];
        float top = -1e9f;
        for (const DrawQuad& q : ui->BuildDrawList().QuadsOf(&label))
            top = std::max(top, q.bounds.Top());
        tops[i] = top;
    }
    const float blockHeight = label.LaidOutText().height;
    EXPECT_LE(tops[0], 510.01f);
    EXPECT_GT(tops[0], 510 - blockHeight);
    // The gap between the ink and the top of its block is the same in the three rows and cancels
    // out in the differences. A block 40 high would move down by (300 - 40) / 2 = 130 at each
    // step.
    EXPECT_NEAR(tops[0] - tops[1], (300 - blockHeight) / 2, 0.01f);
    EXPECT_NEAR(tops[1] - tops[2], (300 - blockHeight) / 2, 0.01f);
}

TEST_F(UiTest, WrappedTextBreaksIntoLinesThatFitTheWidth) {
    auto& label = Make<Label>("Prompt");
    label.size = {300, 400};  // x 490..790
    label.wrap = true;
    label.text =
        "If you enjoy the game, please take a moment to rate it. Thank you for your support!";
    const auto [lo, hi] = InkSpan(ui->BuildDrawList(), label);
    EXPECT_GT(label.LaidOutText().lines.size(), 2u);
    EXPECT_GE(lo, 489.0f);
    EXPECT_LE(hi, 791.0f);
}

TEST_F(UiTest, ShrinkToFitMakesAnOverlongTextSmallerUntilItFits) {
    auto& label = Make<Label>("Button");
    label.size = {160, 60};
    label.fontSize = 32;
    label.text = "Einstellungen und Empfindlichkeit";
    label.shrinkToFit = true;
    ui->BuildDrawList();
    EXPECT_LT(label.PixelSize(), 32);
    EXPECT_LE(label.LaidOutText().width, 160.5f);

    // The same label is used again, so the fitting has to start from fontSize and not from the
    // size it last shrank to.
    label.text = "OK";
    ui->BuildDrawList();
    EXPECT_FLOAT_EQ(label.PixelSize(), 32) << "a short text keeps its size";
}

}  // namespace
}  // namespace uitest
