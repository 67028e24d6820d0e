// Text for the UI toolkit: font discovery and fallback, shaping, line layout, the glyph atlas.
//
// Sections: UTF-8 decoding · font library · labels of every script · Thai shaping · fallback
// chain · shaping cache · layout · glyph atlas.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/text/FontLibrary.h"
#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/render/text/TextLayout.h"
#include "platform/engine/render/text/TextShaper.h"
#include "platform/engine/render/text/Utf8.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

constexpr float kSize = 32;  // pixels per em in most tests

// Tests compare the bare file name, not the full path, because the directory in which a font is
// installed differs between machines. The face argument is an index into the library, as found in
// a chain or in ShapedGlyph::face.
std::string FileOf(const FontLibrary& fonts, int face) {
    return std::filesystem::path(fonts.Face(face).path).filename().string();
}

// Used to get back from a shaped glyph to its source character: a glyph's cluster is a byte offset
// into the text. The offset must be the first byte of a character, since decoding from a
// continuation byte yields U+FFFD.
char32_t CharAt(std::string_view text, uint32_t offset) {
    return DecodeUtf8(text, offset).code;
}

// Covers the ASCII space and the ideographic space U+3000. The label and mixed-script tests skip
// these when they check fonts, as a space takes the face of the run it falls into, and when they
// check ink, as it has none.
bool IsSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

// Marks add nothing when their advance is zero, so the sum is where the pen ends up. For a wrapped
// line it includes the trailing space, whose glyph stays on the line.
float AdvanceSum(const std::vector<ShapedGlyph>& glyphs) {
    float sum = 0;
    for (const ShapedGlyph& glyph : glyphs) sum += glyph.advance;
    return sum;
}

// Adds up the pixel values inside the rectangle, so zero means that nothing was drawn there.
// Pixels are stored row by row with the atlas width as the stride: in an atlas 64 wide, x 3 and y
// 2 is index 2 * 64 + 3 = 131. An empty rectangle gives 0.
long Coverage(const GlyphAtlas& atlas, const AtlasRect& rect) {
    long sum = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            sum += atlas.Pixels()[static_cast<size_t>(y * atlas.Width() + x)];
        }
    }
    return sum;
}

// ---------------------------------------------------------------------------------------------
// UTF-8 decoding

struct Utf8Case {
    const char* name;
    std::string bytes;
    char32_t code;
    // The number of bytes the decoder moves on by. For malformed input this is how much one
    // replacement character swallows.
    uint32_t size;
    bool valid;
};

// The sizes of the malformed cases decide how many replacements a bad text shows. A sequence that
// is correct so far but cut off is one unit: E6 97 gives size 2. Where the second byte cannot
// follow the first, just the lead byte is consumed: E6 41 A5 gives size 1, so the 'A' (41) is
// still read as a character. For a good sequence, E6 97 A5 carries the bits 6, 17 and 25 (hex),
// which join to 0x65E5.
TEST(Utf8Test, DecodesCharactersAndRefusesMalformedSequences) {
    const Utf8Case cases[] = {
        {"ascii", "A", U'A', 1, true},
        {"two bytes", "\xC3\xA9", 0xE9, 2, true},
        {"three bytes", "\xE6\x97\xA5", 0x65E5, 3, true},
        {"four bytes", "\xF0\x9F\x8E\xAF", 0x1F3AF, 4, true},
        {"lone continuation byte", "\x80", 0xFFFD, 1, false},
        {"overlong slash", "\xC0\xAF", 0xFFFD, 1, false},
        {"surrogate", "\xED\xA0\x80", 0xFFFD, 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1, false},
        {"overlong three bytes", "\xE0\x80\xAF", 0xFFFD, 1, false},
        {"truncated at the end: one replacement", "\xE6\x97", 0xFFFD, 2, false},
        {"truncated four bytes", "\xF0\x9F\x8E", 0xFFFD, 3, false},
        {"broken by an ascii byte", "\xE6\x41\xA5", 0xFFFD, 1, false},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8Char decoded = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(decoded.code, c.code);
        EXPECT_EQ(decoded.size, c.size);
        EXPECT_EQ(decoded.valid, c.valid);
    }
}

// ---------------------------------------------------------------------------------------------
// Font library

TEST(FontLibraryTest, DefaultChainsAreTheInterfaceFontsWithoutWarnings) {
    // The capture has to exist before the library, because font problems are logged while the
    // FontLibrary constructor runs.
    LogCapture capture;
    FontLibrary fonts;
    EXPECT_THAT(capture.Warnings(), ::testing::IsEmpty());
    std::vector<std::string> regular, bold;
    // The order within a chain matters as well as its content: an earlier face wins when several
    // have the character. ElementsAre therefore checks the sequence, not just the set.
    for (int face : fonts.Chain(FontStyle::Regular)) regular.push_back(FileOf(fonts, face));
    for (int face : fonts.Chain(FontStyle::Bold)) bold.push_back(FileOf(fonts, face));
    // The plain Droid Sans Fallback, not the "Full" one fontconfig offers: only it has Hangul.
    EXPECT_THAT(regular, ElementsAre("DejaVuSans.ttf", "Loma.ttf", "DroidSansFallback.ttf"));
    EXPECT_THAT(bold, ElementsAre("DejaVuSans-Bold.ttf", "Loma-Bold.ttf", "DroidSansFallback.ttf"));
    // A file both chains use is loaded once.
    EXPECT_EQ(fonts.FaceCount(), 5);
}

TEST(FontLibraryTest, FindLooksUpFamilyAndFileName) {
    const std::string path = FontLibrary::Find("DejaVu Sans", "DejaVuSans-Bold.ttf");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::path(path).filename(), "DejaVuSans-Bold.ttf");
    // The family is installed but has no such file. The answer is an empty string, not another
    // face of that family, so a caller can tell a failed lookup from a near match.
    EXPECT_EQ(FontLibrary::Find("DejaVu Sans", "NoSuchFace.ttf"), "");
}

// Provides a file that has a font's extension but holds plain text, and the path of a real font to
// put behind it in a chain. GoogleTest builds a new fixture object for each test, while that test
// is already current, which is why the member initialiser can read the test's name.
class BrokenFontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the file.
        std::ofstream(notAFont_) << "these are not the glyphs you are looking for\n";
    }
    void TearDown() override { std::filesystem::remove(notAFont_); }

    // Named after the test, so tests running side by side never share the file.
    const std::filesystem::path notAFont_ =
        std::filesystem::temp_directory_path() /
        (std::string("arrowtime-") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ttf");
    const std::string dejaVu_ = FontLibrary::Find("DejaVu Sans", "DejaVuSans.ttf");
};

// Goes through three ways a path can be unusable: nothing there, a file that is not a font, and a
// directory. In each case the bad entry comes first, so the good font is reached only if loading
// carries on after the failure.
TEST_F(BrokenFontFileTest, EachUnusableFileIsOneWarningAndTheChainGoesOn) {
    const std::string cases[] = {
        "/nonexistent/arrowtime/NoSuchFont.ttf",
        notAFont_.string(),
        std::filesystem::temp_directory_path().string(),
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        // Created anew in each round, so the count of one warning belongs to this path alone.
        LogCapture capture;
        // The first list is the regular chain and the second the bold one, here left empty on
        // purpose to see what bold text falls back to.
        FontLibrary fonts(FontFiles{{bad, dejaVu_}, {}});
        ASSERT_EQ(capture.Warnings().size(), 1u);
        // The quotes are part of the expected text, so the warning must name this exact path and
        // not merely a longer one that contains it.
        EXPECT_THAT(capture.Warnings()[0], ::testing::HasSubstr("'" + bad + "'"));
        ASSERT_EQ(fonts.Chain(FontStyle::Regular).size(), 1u);
        const int face = fonts.Chain(FontStyle::Regular)[0];
        EXPECT_EQ(fonts.Face(face).path, dejaVu_);
        // Titles borrow the regular chain when no bold file was given.
        EXPECT_EQ(fonts.Chain(FontStyle::Bold), fonts.Chain(FontStyle::Regular));

        TextShaper shaper(fonts);
        // Asks for bold, so this goes through the borrowed chain. Each letter must come from the
        // one face that loaded, with a glyph other than 0, which is the font's "no such character"
        // glyph.
        const ShapedText shaped = shaper.Shape("Hello", kSize, FontStyle::Bold);
        EXPECT_EQ(shaped.missingGlyphs, 0);
        ASSERT_EQ(shaped.glyphs.size(), 5u);
        for (const ShapedGlyph& glyph : shaped.glyphs) {
            EXPECT_EQ(glyph.face, face);
            EXPECT_NE(glyph.glyph, 0u);
        }
    }
}

// With both chains empty there is no primary face to take even a notdef glyph from. Shaping then
// returns no glyphs but still counts the characters as missing, and FaceCovering answers -1, which
// is not a valid face index.
TEST_F(BrokenFontFileTest, WithNoFontAtAllEverythingIsMissingAndNothingBreaks) {
    LogCapture capture;
    FontLibrary fonts(FontFiles{{"/nonexistent/arrowtime/NoSuchFont.ttf"}, {notAFont_.string()}});
    // One warning for each of the two unusable files, plus a single error for ending up with no
    // font.
    EXPECT_EQ(capture.Warnings().size(), 2u);
    EXPECT_EQ(capture.Errors().size(), 1u);
    EXPECT_TRUE(fonts.Chain(FontStyle::Regular).empty());
    EXPECT_EQ(fonts.FaceCovering(FontStyle::Regular, U'A'), -1);

    TextShaper shaper(fonts);
    const ShapedText shaped = shaper.Shape("Hi", kSize, FontStyle::Regular);
    EXPECT_TRUE(shaped.glyphs.empty());
    EXPECT_EQ(shaped.missingGlyphs, 2);
    const TextLayout layout = LayoutText(shaper, "Hi\nthere", {.pixelSize = kSize});
    EXPECT_EQ(layout.lines.size(), 2u);
    // "Hi" gives 2 and "there" gives 5. The line break separates the lines and is not counted, and
    // both lines exist although neither has a glyph.
    EXPECT_EQ(layout.missingGlyphs, 7);
}

// ---------------------------------------------------------------------------------------------
// Labels in every script the interface needs: shaped with no missing glyph, from the right
// font, and drawn with real coverage.

struct LabelCase {
    const char* name;
    const char* text;
    const char* fontFile;  // the face its letters must come from
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {
protected:
    // Declared before shaper_, because members are initialised in declaration order and the shaper
    // is built from this reference.
    const FontLibrary& fonts_ = FontLibrary::Shared();
    TextShaper shaper_{fonts_};
};

// Follows each glyph back to its character through the cluster offset, then checks which file it
// came from. A label can have all its glyphs and still fail here, if a face other than the
// intended one supplied them.
TEST_P(LabelTest, ShapesWithNoMissingGlyphsFromItsFont) {
    const LabelCase& label = GetParam();
    const ShapedText shaped = shaper_.Shape(label.text, kSize, FontStyle::Regular);
    EXPECT_EQ(shaped.missingGlyphs, 0);
    ASSERT_FALSE(shaped.glyphs.empty());
    for (const ShapedGlyph& glyph : shaped.glyphs) {
        EXPECT_NE(glyph.glyph, 0u) << "notdef at byte " << glyph.cluster;
        // The notdef check above applies to spaces too; just the font file is left open for them.
        if (IsSpace(CharAt(label.text, glyph.cluster))) continue;
        EXPECT_EQ(FileOf(fonts_, glyph.face), label.fontFile) << "at byte " << glyph.cluster;
    }
    EXPECT_GT(shaped.width, 0);
    // The shaped width is the end of the pen's path, not the extent of the ink.
    EXPECT_FLOAT_EQ(shaped.width, AdvanceSum(shaped.glyphs));
    EXPECT_GT(shaped.ascent, 0);
    EXPECT_GT(shaped.descent, 0);
    // Descent is a positive distance below the baseline. A font may ask for an extra gap between
    // lines, so the line height can be larger than the two together.
    EXPECT_GE(shaped.lineHeight, shaped.ascent + shaped.descent);
}

// Shaping and rasterising use the same size, 20, and the atlas is asked by face and glyph index
// together, since a glyph index has a meaning only within its own face.
TEST_P(LabelTest, RasterisesCoverageForEveryVisibleGlyph) {
    const LabelCase& label = GetParam();
    GlyphAtlas atlas(fonts_);
    const ShapedText shaped = shaper_.Shape(label.text, 20, FontStyle::Regular);
    for (const ShapedGlyph& glyph : shaped.glyphs) {
        const std::optional<AtlasGlyph> placed = atlas.Find(glyph.face, glyph.glyph, 20);
        ASSERT_TRUE(placed.has_value());
        // A space must still be found in the atlas, as checked above, but it has an empty
        // rectangle, so the ink checks do not apply.
        if (IsSpace(CharAt(label.text, glyph.cluster))) continue;
        ASSERT_FALSE(placed->rect.Empty())
            << "glyph " << glyph.glyph << " at byte " << glyph.cluster;
        EXPECT_GT(Coverage(atlas, placed->rect), 0) << "glyph " << glyph.glyph;
    }
    // The atlas did not start over, so the whole label was held in it at once.
    EXPECT_EQ(atlas.Generation(), 0);
}

// The last argument turns the case name into the end of the test's name. GoogleTest accepts only
// letters, digits and underscores there and needs each name to be unique, so keep to that when
// adding a case.
INSTANTIATE_TEST_SUITE_P(
    Languages, LabelTest,
    ::testing::Values(LabelCase{"Thai", "ภาษาไทย", "Loma.ttf"},
                      LabelCase{"ThaiStackedMarks", "ที่นี่", "Loma.ttf"},
                      LabelCase{"Japanese", "日本語", "DroidSansFallback.ttf"},
                      LabelCase{"JapaneseKana", "設定を保存しました", "DroidSansFallback.ttf"},
                      LabelCase{"Korean", "한국어", "DroidSansFallback.ttf"},
                      LabelCase{"ChineseSimplified", "简体中文设置", "DroidSansFallback.ttf"},
                      LabelCase{"ChineseTraditional", "繁體中文設定", "DroidSansFallback.ttf"},
                      LabelCase{"Russian", "Русский язык", "DejaVuSans.ttf"},
                      LabelCase{"Greek", "Ελληνικά", "DejaVuSans.ttf"},
                      LabelCase{"German", "Größe ändern: Übung", "DejaVuSans.ttf"},
                      LabelCase{"Turkish", "Türkçe İğış", "DejaVuSans.ttf"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Thai: the marks above and below a consonant are placed by shaping. Each check compares with
// what drawing the character map's glyphs side by side would give.

class ThaiShapingTest : public ::testing::Test {
protected:
    // The size has to stay kSize, because ToPixels below converts outlines with that same
    // constant. Another size here would put glyph positions and outline edges on different scales.
    ShapedText Shape(const char* text) { return shaper_.Shape(text, kSize, FontStyle::Regular); }

    hb_glyph_extents_t Extents(const ShapedGlyph& glyph) const {
        // Starts out zeroed, so a glyph for which HarfBuzz reports no extents counts as having no
        // height. The values are in font units.
        hb_glyph_extents_t extents{};
        hb_font_get_glyph_extents(fonts_.Face(glyph.face).shaping, glyph.glyph, &extents);
        return extents;
    }
    // Scales font units to pixels at kSize. With 2048 units per em, 1024 units become 1024 * 32 /
    // 2048 = 16 pixels. The units per em come from the glyph's own face, since faces differ in
    // this.
    float ToPixels(const ShapedGlyph& glyph, int32_t units) const {
        return static_cast<float>(units) * kSize / fonts_.Face(glyph.face).unitsPerEm;
    }
    // Heights grow upwards from the baseline. The glyph's own offset y, which is how shaping
    // raises a mark, is added to the top of its outline.
    float InkTop(const ShapedGlyph& glyph) const {
        return glyph.y + ToPixels(glyph, Extents(glyph).y_bearing);
    }
    float InkBottom(const ShapedGlyph& glyph) const {
        // HarfBuzz measures from the top edge down, so height is negative when y points up and
        // adding it to the bearing gives the bottom edge. A bearing of 1500 and a height of -500
        // put the bottom at 1000.
        const hb_glyph_extents_t extents = Extents(glyph);
        return glyph.y + ToPixels(glyph, extents.y_bearing + extents.height);
    }

    const FontLibrary& fonts_ = FontLibrary::Shared();
    TextShaper shaper_{fonts_};
};

TEST_F(ThaiShapingTest, ToneMarkStacksAboveAnUpperVowel) {
    const ShapedText alone = Shape("ท่");    // tone mark right above the consonant
    const ShapedText stacked = Shape("ที่");  // tone mark above the vowel sara ii
    // The sizes are asserted because the indices below depend on them: consonant and tone mark in
    // the first text; consonant, vowel and tone mark in the second.
    ASSERT_EQ(alone.glyphs.size(), 2u);
    ASSERT_EQ(stacked.glyphs.size(), 3u);
    // Glyphs 1 and 2 are the vowel and the tone mark. The tone mark has to be at least a tenth of
    // the size, 3.2 pixels, higher than it is without the vowel, so a rounding difference cannot
    // pass for stacking.
    const ShapedGlyph& vowel = stacked.glyphs[1];
    const ShapedGlyph& tone = stacked.glyphs[2];
    // Unshaped, both tone marks would be the same glyph at the same height.
    EXPECT_GT(InkBottom(tone), InkBottom(alone.glyphs[1]) + 0.1f * kSize);
    EXPECT_GE(InkBottom(tone), InkTop(vowel)) << "the tone mark runs into the vowel";
}

TEST_F(ThaiShapingTest, MarksMoveLeftOfATallConsonant) {
    // ป has a tall stem on its right; the vowel and tone mark above it shift left to clear it.
    const ShapedText shaped = Shape("ปี่");
    ASSERT_EQ(shaped.glyphs.size(), 3u);
    // Marks have no advance, so the pen stays here for both of them. A mark that shaping did not
    // move would have this x; being more than one pixel to the left shows a real shift.
    const float penAfterBase = shaped.glyphs[0].x + shaped.glyphs[0].advance;
    for (size_t k = 1; k < 3; ++k) {
        EXPECT_EQ(shaped.glyphs[k].advance, 0) << "mark " << k;
        EXPECT_LT(shaped.glyphs[k].x, penAfterBase - 1.0f) << "mark " << k << " not moved left";
    }
}

TEST_F(ThaiShapingTest, SaraAmSplitsAroundTheToneMark) {
    // น้ำ: sara am (ำ) is drawn as nikhahit (ํ) over the consonant, before the tone mark,
    // plus sara aa (า) after it: three characters, four glyphs, one cluster.
    const ShapedText shaped = Shape("น้ำ");
    ASSERT_EQ(shaped.glyphs.size(), 4u);
    const FontFace& face = fonts_.Face(shaped.glyphs[0].face);
    // The glyph order is consonant, nikhahit, tone mark, sara aa, so index 1 and index 3 are the
    // two halves of the split vowel. They are compared with what the font's character map gives
    // for U+0E4D and U+0E32.
    EXPECT_EQ(shaped.glyphs[1].glyph, face.GlyphFor(0x0E4D));
    EXPECT_EQ(shaped.glyphs[3].glyph, face.GlyphFor(0x0E32));
    // A shared cluster is what keeps the syllable together in layout: a line can break between
    // clusters but not inside one.
    for (const ShapedGlyph& glyph : shaped.glyphs) EXPECT_EQ(glyph.cluster, 0u);
}

// ---------------------------------------------------------------------------------------------
// Fallback chain

class FallbackTest : public ::testing::Test {
protected:
    const FontLibrary& fonts_ = FontLibrary::Shared();
    TextShaper shaper_{fonts_};
};

// Checks the joins between runs. Each run is shaped with its own font, and its glyphs must then be
// placed after those of the run before it, so the positions are compared with a pen that adds up
// the advances over the whole text.
TEST_F(FallbackTest, MixedScriptsSplitIntoRunsOfTheirFonts) {
    const std::string text = "Score: 100 ภาษาไทย 日本語 한국어!";
    const ShapedText shaped = shaper_.Shape(text, kSize, FontStyle::Regular);
    EXPECT_EQ(shaped.missingGlyphs, 0);
    // Decides by the character's own code point. U+3000 and above takes in the Han characters and
    // the Hangul syllables used here. The final "!" is thus expected from DejaVu Sans although it
    // follows Korean, while the next test expects a "!" after Thai to stay in Loma.
    const auto expectedFile = [](char32_t c) {
        if (c >= 0x0E00 && c <= 0x0E7F) return "Loma.ttf";
        if (c >= 0x3000) return "DroidSansFallback.ttf";
        return "DejaVuSans.ttf";
    };
    float pen = 0;
    for (const ShapedGlyph& glyph : shaped.glyphs) {
        const char32_t c = CharAt(text, glyph.cluster);
        if (!IsSpace(c)) {
            EXPECT_EQ(FileOf(fonts_, glyph.face), expectedFile(c)) << "byte " << glyph.cluster;
        }
        EXPECT_NE(glyph.glyph, 0u);
        // Runs follow each other: a glyph never starts left of the pen (no mark here).
        EXPECT_NEAR(glyph.x, pen, 1e-3f);
        pen += glyph.advance;
    }
    // Thai is taller than Latin: the line makes room for the tallest face it uses.
    const ShapedText latin = shaper_.Shape("Score", kSize, FontStyle::Regular);
    // Shaped at the same size, so the difference comes from the other faces in the mixed line.
    EXPECT_GT(shaped.ascent, latin.ascent);
}

TEST_F(FallbackTest, DigitsSpacesAndPunctuationStayInTheRunAroundThem) {
    // So a Thai price looks like one piece of type and a space keeps the width the CJK font
    // gives it, although the primary font has these characters too.
    const char* cases[][2] = {{"ราคา 100 บาท!", "Loma.ttf"},
                              {"日本語 日本語", "DroidSansFallback.ttf"}};
    for (const auto& [text, file] : cases) {
        SCOPED_TRACE(text);
        const ShapedText shaped = shaper_.Shape(text, kSize, FontStyle::Regular);
        ASSERT_FALSE(shaped.glyphs.empty());
        // Spaces are not skipped here as they are in the tests above: which font they come from is
        // the very thing being checked.
        for (const ShapedGlyph& glyph : shaped.glyphs) {
            EXPECT_EQ(FileOf(fonts_, glyph.face), file) << "byte " << glyph.cluster;
        }
    }
}

// The missing count is in characters that could not be shown, which is not the same as the number
// of notdef glyphs; the test below compares both.
struct MissingCase {
    const char* name;
    std::string text;
    int missing;
};

TEST_F(FallbackTest, CharactersNoFontHasCountAsMissingAndShowThePrimaryNotdef) {
    const MissingCase cases[] = {
        {"egyptian hieroglyph", "A\U00013000B", 1},
        {"two of them", "\U00013000\U00013001", 2},
        {"malformed byte",
         "A\xFF"
         "B",
         1},
        {"truncated sequence at the end", "AB\xE6\x97", 1},
        {"zero-width joiner is invisible, not missing", "A\u200DB", 0},
        {"line break shows as a space", "A\nB", 0},
    };
    // Notdef glyphs are expected from the first face of the chain, so missing characters look the
    // same whatever script surrounds them.
    const int primary = fonts_.Chain(FontStyle::Regular)[0];
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapedText shaped = shaper_.Shape(c.text, kSize, FontStyle::Regular);
        EXPECT_EQ(shaped.missingGlyphs, c.missing);
        int notdefs = 0;
        for (const ShapedGlyph& glyph : shaped.glyphs) {
            if (glyph.glyph != 0) continue;
            EXPECT_EQ(glyph.face, primary);
            ++notdefs;
        }
        // Malformed bytes show U+FFFD, which the primary font has.
        const bool malformed =
            c.text.find('\xFF') != std::string::npos || c.text.find('\xE6') != std::string::npos;
        // A malformed byte counts as missing but draws the U+FFFD glyph, so it leaves no notdef.
        // Such cases are recognised by the bytes FF and E6. E6 also starts well-formed characters
        // such as 日 (E6 97 A5), so a new well-formed case must avoid it, and a new malformed one
        // must contain one of the two.
        EXPECT_EQ(notdefs, malformed ? 0 : c.missing);
    }
}

TEST_F(FallbackTest, CombiningMarkIsShapedWithItsBase) {
    // "Cafe" + combining acute: in one run HarfBuzz composes é from the font's own glyph.
    const ShapedText shaped = shaper_.Shape("Cafe\u0301", kSize, FontStyle::Regular);
    // Five characters give four glyphs, the last one standing for both "e" and the accent. Were
    // the mark shaped in a run of its own, there would be a fifth glyph and nothing to compose it
    // with.
    ASSERT_EQ(shaped.glyphs.size(), 4u);
    const FontFace& face = fonts_.Face(shaped.glyphs[3].face);
    EXPECT_EQ(shaped.glyphs[3].glyph, face.GlyphFor(U'é'));
}

TEST_F(FallbackTest, BoldUsesTheBoldFaces) {
    const ShapedText regular = shaper_.Shape("Level Complete", kSize, FontStyle::Regular);
    const ShapedText bold = shaper_.Shape("Level Complete", kSize, FontStyle::Bold);
    ASSERT_FALSE(bold.glyphs.empty());
    EXPECT_EQ(FileOf(fonts_, bold.glyphs[0].face), "DejaVuSans-Bold.ttf");
    EXPECT_GT(bold.width, regular.width);
    const ShapedText boldThai = shaper_.Shape("ภาษาไทย", kSize, FontStyle::Bold);
    EXPECT_EQ(FileOf(fonts_, boldThai.glyphs[0].face), "Loma-Bold.ttf");
    // The bold chain ends with the same Droid Sans Fallback file as the regular one, so Korean has
    // glyphs in bold text without a bold Korean face.
    EXPECT_EQ(shaper_.Shape("한국어", kSize, FontStyle::Bold).missingGlyphs, 0);
}

// ---------------------------------------------------------------------------------------------
// Shaping cache

class ShapeCacheTest : public ::testing::Test {
protected:
    // The fixture has no shaper of its own. Each test makes one, because capacity and storing
    // policy differ between tests and the counters must start at zero.
    const FontLibrary& fonts_ = FontLibrary::Shared();
};

// Positions may differ by a thousandth of a pixel, which allows for float rounding when a cached
// result is scaled. ASSERT_EQ returns from this helper only, so the calling test goes on after a
// size mismatch; it also requires the helper to return void.
void ExpectSameGlyphs(const ShapedText& a, const ShapedText& b) {
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (size_t k = 0; k < a.glyphs.size(); ++k) {
        EXPECT_EQ(a.glyphs[k].glyph, b.glyphs[k].glyph);
        EXPECT_NEAR(a.glyphs[k].x, b.glyphs[k].x, 1e-3f);
        EXPECT_NEAR(a.glyphs[k].y, b.glyphs[k].y, 1e-3f);
        EXPECT_NEAR(a.glyphs[k].advance, b.glyphs[k].advance, 1e-3f);
    }
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.lineHeight, b.lineHeight, 1e-3f);
}

TEST_F(ShapeCacheTest, OneEntryServesEverySizeOfAText) {
    TextShaper cached(fonts_);
    // Capacity 0 turns the cache off. This shaper gives the reference result that the cached one
    // must match.
    TextShaper uncached(fonts_, 0);
    // Q with a combining tilde: the tilde is raised over the capital, a vertical offset.
    const char* text = "Wave 7: Q\u0303 ที่นี่";
    const ShapedText small = cached.Shape(text, 16, FontStyle::Regular);
    const ShapedText large = cached.Shape(text, 40, FontStyle::Regular);
    // The first call, at size 16, is the miss and the second, at 40, the hit, so the result at 40
    // is made from the entry that 16 left behind. This works because the size is not part of the
    // key.
    EXPECT_EQ(cached.CacheStats().misses, 1u);
    EXPECT_EQ(cached.CacheStats().hits, 1u);
    ExpectSameGlyphs(large, uncached.Shape(text, 40, FontStyle::Regular));
    ASSERT_EQ(large.glyphs.size(), small.glyphs.size());
    bool raised = false;
    for (size_t k = 0; k < large.glyphs.size(); ++k) {
        // The factor is 40 / 16 = 2.5, and it must hold for offsets and advances alike.
        EXPECT_NEAR(large.glyphs[k].x, small.glyphs[k].x * 2.5f, 1e-3f);
        EXPECT_NEAR(large.glyphs[k].y, small.glyphs[k].y * 2.5f, 1e-3f);
        EXPECT_NEAR(large.glyphs[k].advance, small.glyphs[k].advance * 2.5f, 1e-3f);
        // If each y were 0, the scaling check on y would pass without proving anything. At least
        // one glyph must therefore be raised by more than a pixel at size 16.
        raised = raised || small.glyphs[k].y > 1;
    }
    EXPECT_TRUE(raised) << "the case needs a glyph above the baseline";
    EXPECT_NEAR(large.width, small.width * 2.5f, 1e-3f);
    EXPECT_NEAR(large.ascent, small.ascent * 2.5f, 1e-3f);
    EXPECT_NEAR(large.lineHeight, small.lineHeight * 2.5f, 1e-3f);
}

TEST_F(ShapeCacheTest, TextAndStyleAreTheKey) {
    TextShaper shaper(fonts_);
    shaper.Shape("Play", kSize, FontStyle::Regular);
    shaper.Shape("Play", kSize, FontStyle::Bold);
    // The trailing space makes this a different text and thus an entry of its own. Of the four
    // calls only the last repeats an earlier text and style: three misses, one hit, three entries.
    shaper.Shape("Play ", kSize, FontStyle::Regular);
    shaper.Shape("Play", kSize, FontStyle::Regular);
    EXPECT_EQ(shaper.CacheStats().misses, 3u);
    EXPECT_EQ(shaper.CacheStats().hits, 1u);
    EXPECT_EQ(shaper.CacheStats().entries, 3u);
}

TEST_F(ShapeCacheTest, DropsTheLeastRecentlyUsedText) {
    TextShaper shaper(fonts_, 2);
    struct Step {
        const char* text;
        bool hit;
    };
    // With room for two, a hit must count as a use. The second A makes B the oldest, so C replaces
    // B. A is used again, so B then replaces C, and C replaces A. B is still held, and the last
    // step is a hit. If hits did not refresh an entry, C would replace A and the fifth step would
    // miss.
    const Step steps[] = {{"A", false}, {"B", false}, {"A", true},  {"C", false},
                          {"A", true},  {"B", false}, {"C", false}, {"B", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        // The counters add up over the shaper's life, so each step compares with the value just
        // before it.
        const size_t hits = shaper.CacheStats().hits;
        shaper.Shape(step.text, kSize, FontStyle::Regular);
        EXPECT_EQ(shaper.CacheStats().hits, hits + (step.hit ? 1 : 0));
        EXPECT_LE(shaper.CacheStats().entries, 2u);
    }
}

// The third constructor argument makes the cache store a text when it is shaped for the second
// time. Both of those calls are misses; the third is the first hit. "Play" shows this at steps 1,
// 3 and 5, and "40" at steps 4, 7 and 8.
TEST_F(ShapeCacheTest, KeepingOnlyRepeatedTextsKeepsATextOnItsSecondShaping) {
    TextShaper shaper(fonts_, TextShaper::kDefaultCacheCapacity, true);
    TextShaper plain(fonts_, 0);
    struct Step {
        const char* text;
        bool hit;
        size_t entries;  // after the step
    };
    // A counter's numbers pass once each and stay out; a caption shaped again goes in.
    const Step steps[] = {{"Play", false, 0}, {"41", false, 0},  {"Play", false, 1},
                          {"40", false, 1},   {"Play", true, 1}, {"39", false, 1},
                          {"40", false, 2},   {"40", true, 2}};
    // One result object is reused for all steps through the overload that writes into it. Texts of
    // different lengths follow each other, so glyphs left over from a longer one would show up in
    // the comparison.
    ShapedText out;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        const size_t hits = shaper.CacheStats().hits;
        shaper.Shape(step.text, kSize, FontStyle::Regular, out);
        EXPECT_EQ(shaper.CacheStats().hits, hits + (step.hit ? 1 : 0));
        EXPECT_EQ(shaper.CacheStats().entries, step.entries);
        // Shaped into the same buffers each time: only this text's glyphs.
        ExpectSameGlyphs(out, plain.Shape(step.text, kSize, FontStyle::Regular));
    }
    shaper.ClearCache();
    shaper.Shape("Play", kSize, FontStyle::Regular);
    EXPECT_EQ(shaper.CacheStats().entries, 0u) << "clearing forgets the texts seen once too";
}

TEST_F(ShapeCacheTest, AFullCacheTakesANewTextInTheLeastRecentEntry) {
    TextShaper shaper(fonts_, 2);
    TextShaper plain(fonts_, 0);
    // Long, then short, then a script of another face: the reused entry holds only the new one.
    for (const char* text :
         {"A long caption of many words", "Hi", "日本語", "Hi", "ภาษาไทย", "Go"}) {
        SCOPED_TRACE(text);
        // The first call puts the text in the cache and the second, below, reads it back, so the
        // comparison is with the stored entry and not with a fresh shaping.
        shaper.Shape(text, kSize, FontStyle::Regular);
        ExpectSameGlyphs(shaper.Shape(text, kSize, FontStyle::Regular),
                         plain.Shape(text, kSize, FontStyle::Regular));
        EXPECT_LE(shaper.CacheStats().entries, 2u);
    }
}

TEST_F(ShapeCacheTest, ZeroCapacityShapesEveryTime) {
    TextShaper shaper(fonts_, 0);
    const ShapedText first = shaper.Shape("日本語", kSize, FontStyle::Regular);
    const ShapedText second = shaper.Shape("日本語", kSize, FontStyle::Regular);
    // Without a cache each call still counts as a miss, so the counter also tells how often a text
    // was really shaped.
    EXPECT_EQ(shaper.CacheStats().misses, 2u);
    EXPECT_EQ(shaper.CacheStats().entries, 0u);
    ExpectSameGlyphs(first, second);
}

// ---------------------------------------------------------------------------------------------
// Layout

/// Where a wrapped text may break.
enum class Breaks { AtSpaces, WhereTheScriptAllows };

struct WrapCase {
    const char* name;
    const char* language;  // BCP 47 tag
    const char* text;
    float maxWidth;  // pixels at kLayoutSize
    Breaks breaks;
};

// The widths of the wrap cases are chosen for this size. A full-width character is 20 pixels wide,
// so 201 holds ten of them and 181 nine, each with one pixel to spare. Changing the size means
// working out the widths again.
constexpr float kLayoutSize = 20;

class WrapTest : public ::testing::TestWithParam<WrapCase> {
protected:
    // Passes the case's language to the layout. The test of break positions gives the same tag to
    // the line breaker, as the two must agree on where a break is allowed.
    TextLayout Wrapped(const WrapCase& c) {
        return LayoutText(shaper_, c.text,
                          {.pixelSize = kLayoutSize,
                           .maxWidth = c.maxWidth,
                           .wrap = true,
                           .language = c.language});
    }

    TextShaper shaper_{FontLibrary::Shared()};
};

TEST_P(WrapTest, EveryLineFitsAndTheLinesCoverTheText) {
    const WrapCase& c = GetParam();
    const std::string_view text = c.text;
    const TextLayout layout = Wrapped(c);
    const ShapedText whole = shaper_.Shape(text, kLayoutSize, FontStyle::Regular);
    // Guards against a case that fits on one line, for which the checks below would have nothing
    // to test.
    ASSERT_GT(whole.width, c.maxWidth) << "the case must need wrapping";
    ASSERT_GE(layout.lines.size(), 2u);
    EXPECT_EQ(layout.missingGlyphs, 0);
    EXPECT_EQ(layout.forcedBreaks, 0);
    EXPECT_FALSE(layout.ellipsised);
    size_t glyphs = 0;
    uint32_t next = 0;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, c.maxWidth + 1e-3f) << text.substr(line.begin, line.end - line.begin);
        EXPECT_GT(line.width, 0);
        // Each line starts where the one before it ended, so no byte is lost or repeated. A space
        // at a break therefore belongs to the line it ends. This holds for wrapping only; a line
        // break character lies between two lines and belongs to neither.
        EXPECT_EQ(line.begin, next);
        next = line.end;
        glyphs += line.glyphs.size();
    }
    EXPECT_EQ(next, text.size());
    // Shaping the lines must give as many glyphs as shaping the whole text, which also shows that
    // the spaces at the breaks keep theirs.
    EXPECT_EQ(glyphs, whole.glyphs.size());
    EXPECT_LE(layout.width, c.maxWidth + 1e-3f);
}

// Checks each break from both sides: it must be a position the line breaker allows, and it must be
// needed, meaning that the next piece would not have fitted on the line before.
TEST_P(WrapTest, BreaksWhereTheScriptAllowsAndFillsEachLine) {
    const WrapCase& c = GetParam();
    const std::string_view text = c.text;
    const TextLayout layout = Wrapped(c);
    std::vector<uint32_t> allowed;
    SharedLineBreaker().FindBreaks(text, c.language, allowed);
    // Starts at the second line, because each check concerns the break between a line and the one
    // before it.
    for (size_t i = 1; i < layout.lines.size(); ++i) {
        const TextLine& before = layout.lines[i - 1];
        const TextLine& line = layout.lines[i];
        SCOPED_TRACE(std::string(text.substr(line.begin, line.end - line.begin)));
        EXPECT_THAT(allowed, ::testing::Contains(line.begin));
        if (c.breaks == Breaks::AtSpaces) {
            EXPECT_EQ(text[line.begin - 1], ' ');
        }
        // Closing punctuation and Thai vowels and marks never begin a line; a Thai leading
        // vowel never ends one.
        const char32_t first = CharAt(text, line.begin);
        EXPECT_EQ(std::u32string_view(U"、。？！」ะาำๅัิีึืุู่้๊๋็์").find(first), std::u32string_view::npos);
        // Steps back from the last byte of the previous line to the start of its last character.
        // Continuation bytes have the form 10xxxxxx, so the loop below passes over them. For เ (E0
        // B9 80) it goes from 80 over B9 and stops at E0.
        size_t lastStart = line.begin - 1;
        while ((static_cast<uint8_t>(text[lastStart]) & 0xC0) == 0x80) --lastStart;
        const char32_t last = CharAt(text, static_cast<uint32_t>(lastStart));
        // U+0E40 to U+0E44 are the Thai vowels written before the consonant they belong to, so a
        // break after one would part it from its consonant.
        EXPECT_FALSE(last >= 0x0E40 && last <= 0x0E44) << "line ends with a leading vowel";
        // Greedy: what this line starts with, up to its next break, would not have fitted on
        // the line before.
        const auto next = std::upper_bound(allowed.begin(), allowed.end(), line.begin);
        // upper_bound needs the break offsets in ascending order and finds the first one beyond
        // this line's start. If there is none, the piece runs to the end of the text.
        const uint32_t end = next == allowed.end() ? static_cast<uint32_t>(text.size()) : *next;
        // The piece is the shortest part that could have moved up. Its trailing spaces are removed
        // because they need not fit within the width.
        std::string_view piece = text.substr(line.begin, end - line.begin);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        const float pieceWidth = shaper_.Shape(piece, kLayoutSize, FontStyle::Regular).width;
        // Uses the sum of advances, not the line's width, because the space that ends the line
        // before would stand between it and the piece. At a width of 150, a line of 120 with its
        // space and a piece of 40 need 160, so the break is right; a piece of 25 would have fitted
        // and fails the test.
        EXPECT_GT(AdvanceSum(before.glyphs) + pieceWidth, c.maxWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WrapTest,
    ::testing::Values(
        WrapCase{"English", "en", "Shoot the apple off the target before the time runs out", 150,
                 Breaks::AtSpaces},
        WrapCase{"German", "de", "Möchtest du das Spiel wirklich beenden? Dein Fortschritt bleibt.",
                 170, Breaks::AtSpaces},
        WrapCase{"Russian", "ru", "Вы действительно хотите выйти из игры? Прогресс сохранится.",
                 170, Breaks::AtSpaces},
        WrapCase{"Greek", "el", "Θέλετε σίγουρα να βγείτε από το παιχνίδι;", 140, Breaks::AtSpaces},
        // Korean breaks between its spaced words, never inside one.
        WrapCase{"Korean", "ko", "게임을 종료하시겠습니까? 진행 상황이 저장됩니다.", 180,
                 Breaks::AtSpaces},
        // Widths of ten and nine full-width characters, and a pixel: without the
        // punctuation rules a line would begin with "？".
        WrapCase{"Japanese", "ja", "ゲームを終了しますか？進行状況は保存されます。", 201,
                 Breaks::WhereTheScriptAllows},
        WrapCase{"ChineseSimplified", "zh-Hans", "你确定要退出游戏吗？进度将会被保存。", 181,
                 Breaks::WhereTheScriptAllows},
        WrapCase{"ChineseTraditional", "zh-Hant", "你確定要退出遊戲嗎？進度將會被保存。", 181,
                 Breaks::WhereTheScriptAllows},
        WrapCase{"Thai", "th", "คุณต้องการออกจากเกมหรือไม่ความคืบหน้าจะถูกบันทึกไว้", 130,
                 Breaks::WhereTheScriptAllows}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutTest : public ::testing::Test {
protected:
    TextShaper shaper_{FontLibrary::Shared()};
};

// The same long word under both settings of breakWords. When breaking is allowed, the lines
// respect the width and each break counts as forced; otherwise the word may exceed the width and
// no break is forced.
TEST_F(LayoutTest, AWordWiderThanTheLineBreaksBetweenLettersOrOverflowsWhole) {
    const std::string_view text = "Supercalifragilisticexpialidocious";
    const TextLayout broken =
        LayoutText(shaper_, text, {.pixelSize = kLayoutSize, .maxWidth = 80, .wrap = true});
    ASSERT_GE(broken.lines.size(), 3u);
    for (const TextLine& line : broken.lines) {
        EXPECT_LE(line.width, 80 + 1e-3f);
        EXPECT_FALSE(line.glyphs.empty());
    }
    EXPECT_EQ(broken.lines.back().end, text.size());
    // The text is a single word, so each break lies inside it, and n lines have n - 1 breaks
    // between them.
    EXPECT_EQ(broken.forcedBreaks, static_cast<int>(broken.lines.size()) - 1);

    // Kept whole, the word takes a line of its own and overflows it; the text goes on after it.
    const std::string_view sentence = "a Supercalifragilisticexpialidocious day";
    const TextLayout whole =
        LayoutText(shaper_, sentence,
                   {.pixelSize = kLayoutSize, .maxWidth = 80, .wrap = true, .breakWords = false});
    // The lines are "a ", the long word with its space, and "day". Overflow on the second line
    // must not pull "day" onto it.
    ASSERT_EQ(whole.lines.size(), 3u);
    EXPECT_EQ(whole.forcedBreaks, 0);
    EXPECT_EQ(sentence.substr(whole.lines[1].begin, whole.lines[1].end - whole.lines[1].begin),
              "Supercalifragilisticexpialidocious ");
    EXPECT_GT(whole.lines[1].width, 80);
}

// At 5 pixels not even one cluster fits, so layout has to place one anyway to make progress. Three
// clusters give three lines, and the Thai cases show that the forced break falls between clusters,
// never between a consonant and its marks.
TEST_F(LayoutTest, AClusterWiderThanTheLineTakesALineOfItsOwnAndStaysWhole) {
    const struct {
        const char* text;
        size_t glyphsPerCluster;
    } cases[] = {{"WWW", 1}, {"ที่ที่ที่", 3}, {"น้ำน้ำน้ำ", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout layout =
            LayoutText(shaper_, c.text, {.pixelSize = kLayoutSize, .maxWidth = 5, .wrap = true});
        ASSERT_EQ(layout.lines.size(), 3u);
        for (const TextLine& line : layout.lines) {
            ASSERT_EQ(line.glyphs.size(), c.glyphsPerCluster);
            // The cluster stays an offset into the whole text, so on each line it equals the
            // line's start and not 0.
            for (const ShapedGlyph& glyph : line.glyphs) EXPECT_EQ(glyph.cluster, line.begin);
        }
    }
}

TEST_F(LayoutTest, WithoutWrapOnlyLineBreaksSplitLines) {
    const TextLayout layout = LayoutText(shaper_, "One long line of text\nTwo",
                                         {.pixelSize = kLayoutSize, .maxWidth = 40});
    ASSERT_EQ(layout.lines.size(), 2u);
    // Without wrap the maximum width does not limit a line. It still sets the box for alignment,
    // as the alignment test uses it.
    EXPECT_GT(layout.lines[0].width, 40);
}

TEST_F(LayoutTest, LinesStackOneLineHeightApartFromTheTop) {
    const std::string_view text = "One\nTwo\r\nThree";
    const TextLayout layout = LayoutText(shaper_, text, {.pixelSize = kLayoutSize});
    ASSERT_EQ(layout.lines.size(), 3u);
    // Byte offsets without the line breaks: "\n" takes byte 3 and "\r\n" bytes 7 and 8, so the
    // lines are 0 to 3, 4 to 7 and 9 to 14. Reading "\r\n" as two breaks would add an empty line.
    const std::pair<uint32_t, uint32_t> ranges[] = {{0, 3}, {4, 7}, {9, 14}};
    for (size_t i = 0; i < 3; ++i) {
        const TextLine& line = layout.lines[i];
        EXPECT_EQ(line.begin, ranges[i].first);
        EXPECT_EQ(line.end, ranges[i].second);
        // The top of the text is 0 and y grows upwards, so baselines are negative: the first lies
        // one ascent down and each further one a line height lower.
        EXPECT_FLOAT_EQ(line.baseline, -layout.ascent - static_cast<float>(i) * layout.lineHeight);
        // Glyph positions are relative to the whole layout, with the baseline already added; a
        // renderer must not add it again.
        for (const ShapedGlyph& glyph : line.glyphs) EXPECT_FLOAT_EQ(glyph.y, line.baseline);
        EXPECT_EQ(line.glyphs.front().cluster, line.begin);
    }
    // Three lines have two steps between baselines, plus the ascent above the first and the
    // descent below the last.
    EXPECT_FLOAT_EQ(layout.height, layout.ascent + layout.descent + 2 * layout.lineHeight);
    EXPECT_GT(layout.lineHeight, 0);
}

// An empty text still has one line with the font's height, so an empty label or input field keeps
// its size. The height has to exceed 0.9 * 20 = 18 pixels although the width is 0.
TEST_F(LayoutTest, EmptyTextIsOneEmptyLineOfFullHeight) {
    const TextLayout layout = LayoutText(shaper_, "", {.pixelSize = kLayoutSize});
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].glyphs.empty());
    EXPECT_EQ(layout.width, 0);
    EXPECT_GT(layout.height, 0.9f * kLayoutSize);
}

struct AlignCase {
    const char* name;
    TextAlign align;
    float maxWidth;    // 0: align within the widest line
    float emptyShare;  // part of the free width left of each line
};

TEST_F(LayoutTest, AlignmentPlacesEveryLineAndItsGlyphs) {
    const AlignCase cases[] = {
        {"left", TextAlign::Left, 300, 0},
        {"centre", TextAlign::Center, 300, 0.5f},
        {"right", TextAlign::Right, 300, 1},
        {"centre on the widest line", TextAlign::Center, 0, 0.5f},
        {"right on the widest line", TextAlign::Right, 0, 1},
    };
    const std::string_view text = "Play\nSettings and more\nQuit";
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = LayoutText(
            shaper_, text, {.pixelSize = kLayoutSize, .maxWidth = c.maxWidth, .align = c.align});
        ASSERT_EQ(layout.lines.size(), 3u);
        // With a maximum width of 0 the widest line is the box, so that line starts at 0 whatever
        // the alignment.
        const float box = c.maxWidth > 0 ? c.maxWidth : layout.width;
        for (const TextLine& line : layout.lines) {
            EXPECT_NEAR(line.x, (box - line.width) * c.emptyShare, 1e-3f);
            // Glyphs move with their line: they sit where shaping the line alone puts them.
            const std::string_view lineText = text.substr(line.begin, line.end - line.begin);
            // Shaping the line by itself gives positions that start at 0. Adding the line's x must
            // reproduce the glyph positions in the layout.
            const ShapedText alone = shaper_.Shape(lineText, kLayoutSize, FontStyle::Regular);
            ASSERT_EQ(line.glyphs.size(), alone.glyphs.size());
            for (size_t k = 0; k < alone.glyphs.size(); ++k) {
                EXPECT_NEAR(line.glyphs[k].x, line.x + alone.glyphs[k].x, 1e-3f);
            }
        }
    }
}

TEST_F(LayoutTest, CentredWrappedLinesShareOneCentre) {
    const TextLayout layout = LayoutText(
        shaper_, "ゲームを終了しますか？進行状況は保存されます。",
        {.pixelSize = kLayoutSize, .maxWidth = 130, .align = TextAlign::Center, .wrap = true});
    ASSERT_GE(layout.lines.size(), 2u);
    // 65 is half the maximum width of 130. Lines are centred in the full box, not within the
    // widest line, even when no line fills it.
    for (const TextLine& line : layout.lines) EXPECT_NEAR(line.x + line.width / 2, 65, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Glyph atlas

class GlyphAtlasTest : public ::testing::Test {
protected:
    std::vector<ShapedGlyph> GlyphsOf(std::string_view text, float size) {
        return shaper_.Shape(text, size, FontStyle::Regular).glyphs;
    }
    // Skips shaping: takes the first face that covers the character and the glyph from its
    // character map, leaving position and advance at their defaults. The character must be covered
    // by the chain, as FaceCovering returns -1 otherwise and that is no index for Face.
    ShapedGlyph GlyphOf(char32_t c) const {
        const int face = fonts_.FaceCovering(FontStyle::Regular, c);
        return ShapedGlyph{.face = face, .glyph = fonts_.Face(face).GlyphFor(c)};
    }

    const FontLibrary& fonts_ = FontLibrary::Shared();
    TextShaper shaper_{fonts_};
};

/// Whether a and b, each grown by one pixel of border, still do not meet.
bool Apart(const AtlasRect& a, const AtlasRect& b) {
    // It is enough to be apart on one axis. A glyph at x 1 with width 10 ends before column 11;
    // the next may start at 12, which leaves column 11 empty. Such a gap keeps filtered sampling
    // at a glyph's edge from picking up its neighbour.
    return a.x + a.width + 1 <= b.x || b.x + b.width + 1 <= a.x || a.y + a.height + 1 <= b.y ||
           b.y + b.height + 1 <= a.y;
}

TEST_F(GlyphAtlasTest, PacksGlyphsApartAndKeepsEachOnesPixels) {
    GlyphAtlas atlas(fonts_);
    struct Placed {
        ShapedGlyph glyph;
        float size;
        AtlasRect rect;
    };
    std::vector<Placed> placed;
    const char* texts[] = {
        "Arrowtime: shoot the apple!",
        "Größe Ελληνικά Русский",
        "ภาษาไทย ที่นี่",
        "日本語 한국어 简体 繁體",
    };
    for (float size : {12.0f, 20.0f, 33.0f, 48.0f}) {
        for (const char* text : texts) {
            for (const ShapedGlyph& glyph : GlyphsOf(text, size)) {
                const std::optional<AtlasGlyph> found = atlas.Find(glyph.face, glyph.glyph, size);
                ASSERT_TRUE(found.has_value());
                // Glyphs without ink, such as spaces, take no room and are left out of the
                // comparisons.
                if (!found->rect.Empty()) placed.push_back({glyph, size, found->rect});
            }
        }
    }
    // Starting over empties the atlas, after which the rectangles collected so far would no longer
    // point at their glyphs. The test needs them all valid at once.
    ASSERT_EQ(atlas.Generation(), 0) << "the case must fit one generation of the atlas";
    ASSERT_GT(atlas.GlyphCount(), 150);
    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasRect& a = placed[i].rect;
        // The glyphs also keep at least one pixel from each edge of the atlas.
        EXPECT_TRUE(a.x >= 1 && a.y >= 1 && a.x + a.width < atlas.Width() &&
                    a.y + a.height < atlas.Height());
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // The texts repeat letters, and a glyph already held is returned at its old place, so
            // equal rectangles are expected and do not count as an overlap.
            if (placed[j].rect == a) continue;  // the same glyph found twice
            EXPECT_TRUE(Apart(a, placed[j].rect)) << "glyphs " << i << " and " << j << " touch";
        }
    }
    // Nothing packed later wrote over an earlier glyph: each matches a glyph drawn alone.
    for (const Placed& p : placed) {
        // Runs after all the packing is done, so damage by a later glyph would be seen. Each glyph
        // is drawn again into a small atlas of its own to get clean pixels to compare with.
        GlyphAtlas alone(fonts_, 128, 128);
        const AtlasRect own = alone.Find(p.glyph.face, p.glyph.glyph, p.size)->rect;
        ASSERT_EQ(own.width, p.rect.width);
        ASSERT_EQ(own.height, p.rect.height);
        for (int y = 0; y < own.height; ++y) {
            // The two atlases have different widths and thus different strides, so the pixels can
            // be compared only row by row, each row found with its own atlas's width.
            const auto row = [&](const GlyphAtlas& in, const AtlasRect& r) {
                return in.Pixels().subspan(static_cast<size_t>((r.y + y) * in.Width() + r.x),
                                           static_cast<size_t>(r.width));
            };
            ASSERT_TRUE(std::ranges::equal(row(atlas, p.rect), row(alone, own)))
                << "glyph " << p.glyph.glyph << " row " << y;
        }
    }
}

// Follows the renderer's cycle: read the dirty rectangle, upload it, clear it. A new glyph makes
// its area dirty; a repeated one or a space leaves nothing to upload.
TEST_F(GlyphAtlasTest, DirtyRectangleCoversWhatChanged) {
    GlyphAtlas atlas(fonts_, 256, 256);
    EXPECT_EQ(atlas.Dirty(), (AtlasRect{0, 0, 256, 256})) << "the first upload is everything";
    atlas.ClearDirty();
    EXPECT_TRUE(atlas.Dirty().Empty());

    const ShapedGlyph a = GlyphOf(U'A');
    const AtlasRect rectA = atlas.Find(a.face, a.glyph, kSize)->rect;
    EXPECT_EQ(atlas.Dirty(), rectA);
    atlas.ClearDirty();
    atlas.Find(a.face, a.glyph, kSize);
    EXPECT_TRUE(atlas.Dirty().Empty()) << "a glyph already held is not drawn again";

    const ShapedGlyph space = GlyphOf(U' ');
    EXPECT_TRUE(atlas.Find(space.face, space.glyph, kSize)->rect.Empty());
    EXPECT_TRUE(atlas.Dirty().Empty());

    const ShapedGlyph b = GlyphOf(U'ก');
    const ShapedGlyph c = GlyphOf(U'語');
    const AtlasRect rectB = atlas.Find(b.face, b.glyph, kSize)->rect;
    const AtlasRect rectC = atlas.Find(c.face, c.glyph, kSize)->rect;
    const AtlasRect dirty = atlas.Dirty();
    // Two glyphs added since the last clear share one dirty rectangle, which must contain both.
    // The checks after the loop show that it is no wider than that needs.
    for (const AtlasRect& r : {rectB, rectC}) {
        EXPECT_LE(dirty.x, r.x);
        EXPECT_LE(dirty.y, r.y);
        EXPECT_GE(dirty.x + dirty.width, r.x + r.width);
        EXPECT_GE(dirty.y + dirty.height, r.y + r.height);
    }
    EXPECT_EQ(dirty.x, std::min(rectB.x, rectC.x));
    EXPECT_EQ(dirty.x + dirty.width, std::max(rectB.x + rectB.width, rectC.x + rectC.width));
}

TEST_F(GlyphAtlasTest, StartsOverWhenFull) {
    GlyphAtlas atlas(fonts_, 64, 64);
    // Clears the initial state, in which the whole atlas is dirty, so the full dirty rectangle
    // seen later can only come from starting over.
    atlas.ClearDirty();
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::optional<AtlasGlyph> first;
    for (char32_t letter : letters) {
        const ShapedGlyph glyph = GlyphOf(letter);
        const std::optional<AtlasGlyph> found = atlas.Find(glyph.face, glyph.glyph, 28);
        ASSERT_TRUE(found.has_value());
        if (!first) first = found;
        // The letters still fit; go on until one makes the atlas start over. The checks below run
        // once, for that letter, and then the test returns, so reaching FAIL means it never
        // happened.
        if (atlas.Generation() == 0) continue;

        // The glyph that did not fit is the only one now, and it is drawn.
        EXPECT_EQ(atlas.Generation(), 1);
        EXPECT_EQ(atlas.GlyphCount(), 1);
        EXPECT_EQ(atlas.Dirty(), (AtlasRect{0, 0, 64, 64})) << "the renderer must upload it all";
        EXPECT_GT(Coverage(atlas, found->rect), 0);
        const AtlasRect whole{0, 0, 64, 64};
        // The sum over the whole atlas equals the sum over the new glyph, so all other pixels are
        // zero and the old glyphs were really wiped.
        EXPECT_EQ(Coverage(atlas, whole), Coverage(atlas, found->rect)) << "old glyphs left";
        // An earlier glyph asked for again is drawn again.
        const ShapedGlyph a = GlyphOf(U'A');
        atlas.Find(a.face, a.glyph, 28);
        EXPECT_EQ(atlas.GlyphCount(), 2);
        return;
    }
    FAIL() << "26 letters at 28 px should not fit a 64 × 64 atlas";
}

// A glyph that cannot fit even an empty atlas must not make it start over, since that would throw
// out the other glyphs for nothing. The refusal is remembered, so asking again, as a renderer does
// each frame, adds no second warning.
TEST_F(GlyphAtlasTest, AGlyphLargerThanTheAtlasIsRefusedOnce) {
    GlyphAtlas atlas(fonts_, 32, 32);
    const ShapedGlyph w = GlyphOf(U'W');
    LogCapture capture;
    EXPECT_FALSE(atlas.Find(w.face, w.glyph, 200).has_value());
    EXPECT_FALSE(atlas.Find(w.face, w.glyph, 200).has_value());
    EXPECT_EQ(capture.Warnings().size(), 1u);
    EXPECT_EQ(atlas.Generation(), 0);
    // The refusal applies to the size as well as the glyph: the same W fits at 12 pixels.
    EXPECT_TRUE(atlas.Find(w.face, w.glyph, 12).has_value());
}

TEST_F(GlyphAtlasTest, NearbySizesShareAWholePixelRasterisation) {
    GlyphAtlas atlas(fonts_, 256, 256);
    const ShapedGlyph a = GlyphOf(U'A');
    // 15.8 and 16.3 both round to 16, so one bitmap serves both sizes and the quad is scaled to
    // the size asked for. That is why the rectangles are equal while width and top differ by 16.3
    // / 15.8, about 1.03. Size 24 needs a bitmap of its own, which makes two glyphs in total.
    const AtlasGlyph small = *atlas.Find(a.face, a.glyph, 15.8f);
    const AtlasGlyph large = *atlas.Find(a.face, a.glyph, 16.3f);
    EXPECT_EQ(small.rect, large.rect);
    EXPECT_NEAR(large.width / small.width, 16.3f / 15.8f, 1e-4f);
    EXPECT_NEAR(large.top / small.top, 16.3f / 15.8f, 1e-4f);
    EXPECT_NE(atlas.Find(a.face, a.glyph, 24)->rect, small.rect);
    EXPECT_EQ(atlas.GlyphCount(), 2);
}

// Compares the quad with the outline HarfBuzz reports for the same glyph. The characters cover a
// letter on the baseline, one that descends below it, and faces with other units per em.
TEST_F(GlyphAtlasTest, QuadSitsOnTheBaselineWhereTheOutlineIs) {
    GlyphAtlas atlas(fonts_, 256, 256);
    for (char32_t c : {U'A', U'g', U'ก', U'日'}) {
        SCOPED_TRACE(static_cast<uint32_t>(c));
        const ShapedGlyph glyph = GlyphOf(c);
        const FontFace& face = fonts_.Face(glyph.face);
        hb_glyph_extents_t extents{};
        hb_font_get_glyph_extents(face.shaping, glyph.glyph, &extents);
        const float toPixels = kSize / face.unitsPerEm;
        const AtlasGlyph placed = *atlas.Find(glyph.face, glyph.glyph, kSize);
        // Within the pixel or so that rounding and hinting may move an edge.
        EXPECT_NEAR(placed.top, extents.y_bearing * toPixels, 1.5f);
        // The bottom edge is top minus height for the quad, but bearing plus height for the
        // extents, whose height is negative.
        EXPECT_NEAR(placed.top - placed.height, (extents.y_bearing + extents.height) * toPixels,
                    1.5f);
        EXPECT_NEAR(placed.left, extents.x_bearing * toPixels, 1.5f);
        // Texture coordinates are fractions of the atlas size, so the 256 here has to match the
        // size given to the constructor above. v0 belongs to the first row of the rectangle, which
        // is the top of the glyph.
        EXPECT_NEAR(placed.u1 - placed.u0, placed.rect.width / 256.0f, 1e-6f);
        EXPECT_NEAR(placed.v0, placed.rect.y / 256.0f, 1e-6f);
    }
}

}  // namespace
}  // namespace engine
