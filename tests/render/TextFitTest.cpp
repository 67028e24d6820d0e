// Line breaking by each script's rules, lines cut short with an ellipsis, and fitting a text
// into a box (smaller, then on more lines, then cut).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/render/text/FontLibrary.h"
#include "platform/engine/render/text/LineBreaker.h"
#include "platform/engine/render/text/TextFit.h"
#include "platform/engine/render/text/TextLayout.h"
#include "platform/engine/render/text/TextShaper.h"

namespace engine {
namespace {

// Runs sample texts in several scripts through real shaping with the shared fonts and compares the
// resulting line offsets, widths and flags with what each rule demands. The tests climb in layers:
// break offsets straight from a breaker, lines laid out from those offsets, lines cut to a width
// or a line count, and last the fitter that picks a size on top of all that. Offsets are bytes
// into the UTF-8 source, so a test can compare a line directly with a substring search. The
// closing tests run one ordered list of texts through reused objects and compare each result with
// a freshly made one.
constexpr float kSize = 20;  // pixels per em

// The range is half-open, and the result is a view into `text`, so it must be the very string that
// was laid out and must outlive the view. An added ellipsis has no bytes in the source and does
// not show up here.
std::string_view LineText(std::string_view text, const TextLine& line) {
    return text.substr(line.begin, line.end - line.begin);
}

// ---------------------------------------------------------------------------------------------
// Line breaking

struct KeepCase {
    const char* language;  // BCP 47 tag
    const char* text;
    /// Runs of the text no line may begin or end inside (a word, a phrase, a word with the
    /// punctuation that may not start a line).
    std::vector<std::string> whole;
};

// Each KeepCase becomes a test of its own, so a failure names the language it belongs to.
class KeepTogetherTest : public ::testing::TestWithParam<KeepCase> {
protected:
    TextShaper shaper_{FontLibrary::Shared()};
};

// Lays the text out again at each width and looks up where every later line begins. A start
// strictly between the first and last byte of a protected run is a failure; a start exactly at the
// run's first byte, or just past its end, is a legal break.
TEST_P(KeepTogetherTest, NoWidthBreaksInsideAWordOrPhrase) {
    const KeepCase& c = GetParam();
    const std::string_view text = c.text;
    // Every width from a few letters to the whole text, so every break the text offers is
    // taken at some width.
    const float full = shaper_.Shape(text, kSize, FontStyle::Regular).width;
    // Counts the widths that gave more than one line. Without it a text that never wrapped would
    // pass, since the loop over later lines would have nothing to check.
    int multiLine = 0;
    // Widths run from 40 px upwards in steps of 5 px and stop short of the full width, where the
    // text would fit on one line. With breakWords off, a word wider than the narrowest lines has
    // to stick out rather than be split.
    for (float width = 2 * kSize; width < full; width += kSize / 4) {
        const TextLayout layout = LayoutText(shaper_, text,
                                             {.pixelSize = kSize,
                                              .maxWidth = width,
                                              .wrap = true,
                                              .language = c.language,
                                              .breakWords = false});
        if (layout.lines.size() > 1) ++multiLine;
        // Starts at the second line: the first one begins the text and cannot split anything.
        for (size_t i = 1; i < layout.lines.size(); ++i) {
            const uint32_t at = layout.lines[i].begin;
            // Every occurrence counts, not just the first. In the second Thai case "คุณ" stands
            // alone near the start and again inside "ขอบคุณ", and both places are checked.
            // Stepping on by one byte is enough, because a valid UTF-8 needle cannot match from
            // the middle of a character.
            for (const std::string& word : c.whole) {
                for (size_t found = text.find(word); found != std::string_view::npos;
                     found = text.find(word, found + 1)) {
                    EXPECT_FALSE(at > found && at < found + word.size())
                        << "at " << width << " px a line begins \""
                        << LineText(text, layout.lines[i]) << "\", splitting \"" << word << "\"";
                }
            }
        }
    }
    EXPECT_GT(multiLine, 0) << "the case must wrap at some width";
}

// Each protected run must occur in its text byte for byte, including the kind of space it uses. A
// run that is not found is skipped by the search and checks nothing, so edit the text and its runs
// together.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeepTogetherTest,
    ::testing::Values(
        // Thai writes no spaces between words: the breaks come from a dictionary, so the
        // colour "ม่วง" never splits as "ม่|วง".
        KeepCase{"th", "+5 ลูกธนูต่ออัญมณีสีม่วง 1 เม็ด", {"ลูก", "ธนู", "อัญมณี", "ม่วง", "เม็ด"}},
        KeepCase{"th",
                 "หากคุณชอบเกมนี้ โปรดสละเวลาสักครู่เพื่อให้คะแนน ขอบคุณที่สนับสนุน!",
                 {"คุณ", "ชอบ", "เวลา", "ครู่", "เพื่อ", "คะแนน", "ขอบคุณ", "สนับสนุน!"}},
        // Japanese keeps its phrases whole ("お願いします", never "お願|いします") and its
        // closing punctuation on the line before.
        KeepCase{
            "ja",
            "ゲームを気に入っていただけたら、ぜひ評価をお願いします。応援ありがとうございます！",
            {"ゲームを", "いただけたら、", "お願いします。", "ありがとうございます！"}},
        KeepCase{"zh-Hans",
                 "如果你喜欢这款游戏，请花一点时间为它评分。感谢你的支持！",
                 {"戏，", "分。", "持！"}},
        KeepCase{"ko",
                 "게임을 종료하시겠습니까? 진행 상황이 저장됩니다.",
                 {"게임을", "종료하시겠습니까?", "상황이", "저장됩니다."}},
        KeepCase{"fr",
                 // French sets its guillemets with no-break spaces.
                 "Plus de flèches ! Réessayer ou «\u00A0Menu\u00A0» ?",
                 {"flèches !", "Réessayer", "«\u00A0Menu\u00A0» ?"}},
        KeepCase{"ru",
                 "Стрелы закончились. Используйте самоцвет!",
                 {"Стрелы", "закончились.", "самоцвет!"}}),
    [](const auto& info) {
        // GoogleTest allows no hyphen in a parameter name, so "zh-Hans" at index 3 becomes
        // "zhHans3". The index keeps the two Thai cases apart.
        std::string name = std::string(info.param.language) + std::to_string(info.index);
        std::erase(name, '-');
        return name;
    });

// Pins the contract a breaker has to keep: it appends to the list, gives offsets in rising order,
// and leaves out both the start and the end of the text. For the empty text no offset can meet
// these bounds, so nothing may be added.
TEST(LineBreakerTest, GivesCharacterStartsInsideTheTextOnly) {
    const std::string_view cases[][2] = {{"en", "Watch a video"},
                                         {"th", "ดูวิดีโอ"},
                                         {"ja", "動画を見る"},
                                         {"ko", "다시 시도"},
                                         {"en", ""}};
    for (const auto& [language, text] : cases) {
        SCOPED_TRACE(std::string(text));
        std::vector<uint32_t> breaks{7};  // what was in the list stays
        SharedLineBreaker().FindBreaks(text, language, breaks);
        ASSERT_FALSE(breaks.empty());
        EXPECT_EQ(breaks[0], 7u);
        for (size_t i = 1; i < breaks.size(); ++i) {
            EXPECT_GT(breaks[i], 0u);
            EXPECT_LT(breaks[i], text.size());
            // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80
            // exactly when the offset points into the middle of a character.
            EXPECT_NE(static_cast<uint8_t>(text[breaks[i]]) & 0xC0, 0x80) << "inside a character";
            // The first offset found is not compared with the entry before it, which is the 7 put
            // there by the test. In "Watch a video" the first break is 6, which is smaller and
            // still right.
            if (i > 1) {
                EXPECT_GT(breaks[i], breaks[i - 1]);
            }
        }
    }
    std::vector<uint32_t> english;
    SharedLineBreaker().FindBreaks("Watch a video", "en", english);
    // Breaks come after the spaces at bytes 5 and 7, so the next words start at 6 and 8. The
    // text's length, 13, is not listed.
    EXPECT_THAT(english, ::testing::ElementsAre(6, 8));
}

/// A breaker standing in for another platform's: breaks before every character listed.
class BreakBefore : public LineBreaker {
public:
    explicit BreakBefore(char c) : c_(c) {}
    // Ignores the language and compares single bytes, so the character has to be ASCII. The scan
    // begins at 1 because offset 0 is not a break, and it appends as the interface expects.
    void FindBreaks(std::string_view utf8, std::string_view, std::vector<uint32_t>& out) override {
        for (size_t i = 1; i < utf8.size(); ++i) {
            if (utf8[i] == c_) out.push_back(static_cast<uint32_t>(i));
        }
    }

private:
    char c_;
};

// A width of 1 px makes the layout take every break it is offered. The breaker offers only offset
// 3, so the space at offset 7 must not end a line, although the default rules would break there.
TEST(LineBreakerTest, TheLayoutBreaksOnlyWhereItsBreakerSays) {
    TextShaper shaper(FontLibrary::Shared());
    BreakBefore breaker('x');
    const std::string_view text = "aaaxbbb ccc";
    const TextLayout layout = LayoutText(shaper, text,
                                         {.pixelSize = kSize,
                                          .maxWidth = 1,
                                          .wrap = true,
                                          .breakWords = false,
                                          .breaker = &breaker});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(LineText(text, layout.lines[0]), "aaa");
    EXPECT_EQ(LineText(text, layout.lines[1]), "xbbb ccc");
}

// ---------------------------------------------------------------------------------------------
// Ellipsis

class EllipsisTest : public ::testing::Test {
protected:
    // Shaped by itself at the size and style the layouts use, so it can be compared with the
    // advance of the ellipsis inside a line.
    float EllipsisWidth() { return shaper_.Shape("…", kSize, FontStyle::Regular).width; }

    TextShaper shaper_{FontLibrary::Shared()};
};

TEST_F(EllipsisTest, MaxLinesKeepsTheFirstLinesAndEndsTheLastInAnEllipsis) {
    const std::string_view text = "one two three four five six seven eight nine ten";
    // Just wide enough for "three four" with a pixel to spare for rounding, which makes the ten
    // words need more than two lines.
    const float width = shaper_.Shape("three four", kSize, FontStyle::Regular).width + 1;
    // The same text and width without a line limit, as the reference: limiting the lines must
    // leave the first line alone and may only shorten the second.
    const TextLayout all =
        LayoutText(shaper_, text, {.pixelSize = kSize, .maxWidth = width, .wrap = true});
    ASSERT_GT(all.lines.size(), 2u);
    EXPECT_FALSE(all.ellipsised);

    const TextLayout two = LayoutText(
        shaper_, text,
        {.pixelSize = kSize, .maxWidth = width, .wrap = true, .maxLines = 2, .ellipsis = true});
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_TRUE(two.ellipsised);
    EXPECT_EQ(two.lines[0].end, all.lines[0].end);
    const TextLine& last = two.lines[1];
    EXPECT_LE(last.width, width + 1e-3f);
    // The line keeps what fits beside the ellipsis, without the space before it.
    EXPECT_NE(text.substr(last.begin, last.end - last.begin).back(), ' ');
    // The ellipsis takes up room of its own, so the cut line can hold no more of the text than the
    // uncut second line did.
    EXPECT_LE(last.end, all.lines[1].end);
    const ShapedGlyph& dots = last.glyphs.back();
    EXPECT_EQ(dots.cluster, last.end) << "the ellipsis stands where the text was cut";
    EXPECT_NEAR(dots.advance, EllipsisWidth(), 1e-3f);
    // Line height is the distance between baselines, so two lines need the ascent above the first,
    // one line height, and the descent below the second.
    EXPECT_NEAR(two.height, two.ascent + two.descent + two.lineHeight, 1e-3f);
}

// Here neither wrapping nor a line limit is set, so width alone causes the cut. In the "W" case
// the end must be below 1, hence 0: the whole text goes and only the ellipsis is left, even though
// the box is 2 px wide.
TEST_F(EllipsisTest, ALineTooWideIsCutAtAClusterSoThatItFitsWithItsEllipsis) {
    const struct {
        const char* text;
        float width;
    } cases[] = {{"Einstellungen", 80}, {"ผ่านด่านแล้ว!", 60}, {"レベルクリア！", 70}, {"W", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view text = c.text;
        const TextLayout layout =
            LayoutText(shaper_, text, {.pixelSize = kSize, .maxWidth = c.width, .ellipsis = true});
        ASSERT_EQ(layout.lines.size(), 1u);
        const TextLine& line = layout.lines[0];
        EXPECT_TRUE(layout.ellipsised);
        EXPECT_LT(line.end, text.size());
        // Only an ellipsis too wide for the box overflows it.
        EXPECT_LE(line.width, std::max(c.width, EllipsisWidth()) + 1e-3f);
        // The font of the text around it draws the ellipsis.
        const ShapedGlyph& dots = line.glyphs.back();
        EXPECT_EQ(dots.cluster, line.end);
        // A glyph index means something only within its own face, so the expected one is looked up
        // in the face the layout chose for the ellipsis.
        EXPECT_EQ(dots.glyph, FontLibrary::Shared().Face(dots.face).GlyphFor(U'…'));
        // Index 0 is the font's missing-glyph box, so every character and the ellipsis must have
        // found a font that has it.
        for (const ShapedGlyph& g : line.glyphs) EXPECT_NE(g.glyph, 0u);
    }
}

TEST_F(EllipsisTest, TextThatFitsIsNotCut) {
    const TextLayout layout = LayoutText(
        shaper_, "Menu", {.pixelSize = kSize, .maxWidth = 200, .maxLines = 1, .ellipsis = true});
    EXPECT_FALSE(layout.ellipsised);
    // "Menu" is 4 bytes long, so the line keeps all of it even with the ellipsis and a one-line
    // limit switched on.
    EXPECT_EQ(layout.lines[0].end, 4u);
}

// ---------------------------------------------------------------------------------------------
// Fitting

enum class Step { AsItIs, Smaller, MoreLines, Cut };

// The name is used as the test's name, so it must be unique and made of letters and digits. `step`
// is the outcome expected of the box, not an input to the fitter.
struct FitCase {
    const char* name;
    const char* language;
    const char* text;
    float width, height;  // the box, pixels
    bool wrap;
    Step step;
};

class FitTest : public ::testing::TestWithParam<FitCase> {
protected:
    // The smallest size is 60 % of the wanted one: 24 px may shrink to 14.4 px and no further.
    FitOptions Options(const FitCase& c, float size = 24) const {
        FitOptions o;
        o.pixelSize = size;
        o.minPixelSize = size * 0.6f;
        o.maxWidth = c.width;
        o.maxHeight = c.height;
        o.wrap = c.wrap;
        o.language = c.language;
        o.align = TextAlign::Center;
        return o;
    }
    // Being within the box is not enough. A layout cut with an ellipsis can always be made narrow,
    // so one that was cut or has forced breaks counts as not fitting. The 0.01 px allows for float
    // rounding.
    bool Fits(const TextLayout& l, const FitCase& c) const {
        return !l.ellipsised && l.forcedBreaks == 0 && l.width <= c.width + 0.01f &&
               l.height <= c.height + 0.01f;
    }

    TextShaper shaper_{FontLibrary::Shared()};
};

TEST_P(FitTest, TakesTheFirstStepThatFitsAtTheLargestSizeItCan) {
    const FitCase& c = GetParam();
    const FitOptions options = Options(c);
    const FittedText fitted = FitText(shaper_, c.text, options);
    const TextLayout& l = fitted.layout;
    switch (c.step) {
        // `wrapped` must be false even for the case that asks for wrapping: the flag reports only
        // lines the fitter added of its own accord.
        case Step::AsItIs:
            EXPECT_FALSE(fitted.shrunk);
            EXPECT_FALSE(fitted.wrapped);
            EXPECT_FLOAT_EQ(fitted.pixelSize, 24);
            EXPECT_TRUE(Fits(l, c));
            break;
        // The size must also not be smaller than needed. For the 200 × 20 box the line has to be
        // over 198 px wide or over 19.8 px high.
        case Step::Smaller:
            EXPECT_TRUE(fitted.shrunk);
            EXPECT_FALSE(fitted.wrapped);
            EXPECT_EQ(l.lines.size(), 1u);
            EXPECT_TRUE(Fits(l, c));
            EXPECT_GE(fitted.pixelSize, options.minPixelSize);
            // As large as fits: the width or the height is all but used up.
            EXPECT_TRUE(l.width > 0.99f * c.width || l.height > 0.99f * c.height);
            break;
        case Step::MoreLines: {
            EXPECT_GT(l.lines.size(), 1u);
            // Set only when the caller had wrapping off and the fitter turned it on; a text that
            // was allowed to wrap reports false however many lines it takes.
            EXPECT_EQ(fitted.wrapped, !c.wrap);
            EXPECT_TRUE(Fits(l, c));
            EXPECT_GE(fitted.pixelSize, options.minPixelSize);
            // A step larger no longer fits: the search found (nearly) the largest size.
            if (fitted.shrunk) {
                // Lays the text out 0.6 px larger than the size chosen, with wrapping on. The
                // ellipsis option makes a word too wide for the line show up as a cut, which Fits
                // rejects just like a layout that is too high.
                LayoutOptions larger{.pixelSize = fitted.pixelSize + 0.6f,
                                     .maxWidth = c.width,
                                     .wrap = true,
                                     .language = c.language,
                                     .breakWords = false,
                                     .ellipsis = true};
                EXPECT_FALSE(Fits(LayoutText(shaper_, c.text, larger), c));
            }
            break;
        }
        // Cutting is the last resort, so the size must already be at its floor. Fits would reject
        // the ellipsis, so the bounds are checked directly.
        case Step::Cut:
            EXPECT_TRUE(l.ellipsised);
            EXPECT_FLOAT_EQ(fitted.pixelSize, options.minPixelSize);
            EXPECT_LE(l.width, c.width + 0.01f);
            EXPECT_LE(l.height, c.height + 0.01f);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FitTest,
    ::testing::Values(
        FitCase{"ShortCaption", "en", "Menu", 120, 40, false, Step::AsItIs},
        FitCase{"WrappedMessageThatFits", "en", "All targets broken. The next level is open!", 400,
                100, true, Step::AsItIs},
        FitCase{"FrenchButton", "fr", "Regarder une vidéo", 170, 40, false, Step::Smaller},
        FitCase{"GreekTitle", "el", "Το επίπεδο ολοκληρώθηκε!", 320, 60, false, Step::Smaller},
        FitCase{"TooShortForTheFont", "en", "Paused", 200, 20, false, Step::Smaller},
        FitCase{"TwoLinesRatherThanTiny", "pt", "Tentar de novo agora mesmo", 110, 64, false,
                Step::MoreLines},
        FitCase{"ThaiHintOnThreeLines", "th", "+5 ลูกธนูต่ออัญมณีสีม่วง 1 เม็ด", 130, 90, true,
                Step::MoreLines},
        FitCase{"JapaneseMessageSmaller", "ja",
                "ゲームを気に入っていただけたら、ぜひ評価をお願いします。", 300, 60, true,
                Step::MoreLines},
        FitCase{"NoRoomAtAll", "de", "Einstellungen und Empfindlichkeit", 90, 30, false, Step::Cut},
        FitCase{"MessageCutAfterTwoLines", "en",
                "If you enjoy the game, please take a moment to rate it. Thank you for your "
                "support!",
                200, 40, true, Step::Cut}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither maxWidth nor maxHeight is set, and their defaults must mean no limit. The lower
// minPixelSize leaves the fitter free to shrink, so staying at 24 px is its own decision.
TEST(FitTextTest, WithoutABoxTheTextStaysAsItIs) {
    TextShaper shaper(FontLibrary::Shared());
    FitOptions options;
    options.pixelSize = 24;
    options.minPixelSize = 10;
    const FittedText fitted = FitText(shaper, "A rather long caption indeed", options);
    EXPECT_FALSE(fitted.shrunk);
    EXPECT_FLOAT_EQ(fitted.pixelSize, 24);
    EXPECT_EQ(fitted.layout.lines.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Kept buffers: a fitter or a prepared text used again shows only the new text

void ExpectSameLayout(const TextLayout& kept, const TextLayout& fresh) {
    EXPECT_FLOAT_EQ(kept.width, fresh.width);
    EXPECT_FLOAT_EQ(kept.height, fresh.height);
    EXPECT_FLOAT_EQ(kept.ascent, fresh.ascent);
    EXPECT_FLOAT_EQ(kept.lineHeight, fresh.lineHeight);
    EXPECT_EQ(kept.missingGlyphs, fresh.missingGlyphs);
    EXPECT_EQ(kept.forcedBreaks, fresh.forcedBreaks);
    EXPECT_EQ(kept.ellipsised, fresh.ellipsised);
    // Stops here when the counts differ, as the loop below indexes both lists together. The
    // assertion leaves only this helper, so the caller still goes on to its next text.
    ASSERT_EQ(kept.lines.size(), fresh.lines.size());
    for (size_t i = 0; i < kept.lines.size(); ++i) {
        const TextLine& a = kept.lines[i];
        const TextLine& b = fresh.lines[i];
        EXPECT_EQ(a.begin, b.begin) << "line " << i;
        EXPECT_EQ(a.end, b.end) << "line " << i;
        EXPECT_FLOAT_EQ(a.x, b.x) << "line " << i;
        EXPECT_FLOAT_EQ(a.baseline, b.baseline) << "line " << i;
        EXPECT_FLOAT_EQ(a.width, b.width) << "line " << i;
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << "line " << i;
        for (size_t k = 0; k < a.glyphs.size(); ++k) {
            EXPECT_EQ(a.glyphs[k].face, b.glyphs[k].face);
            EXPECT_EQ(a.glyphs[k].glyph, b.glyphs[k].glyph);
            EXPECT_EQ(a.glyphs[k].cluster, b.glyphs[k].cluster);
            EXPECT_FLOAT_EQ(a.glyphs[k].x, b.glyphs[k].x);
            EXPECT_FLOAT_EQ(a.glyphs[k].y, b.glyphs[k].y);
        }
    }
}

struct RefitCase {
    const char* text;
    float width;
    float height;
    bool wrap;
};

// Each case leaves the buffers in a state the next must not show: more lines than the next
// has, an ellipsis, paragraphs, a shrunk size, no text at all.
const RefitCase kRefits[] = {
    {"If you enjoy the game, please take a moment to rate it. Thank you!", 200, 40, true},
    {"25", 100, 40, false},
    {"One\nTwo\nThree", 300, 200, false},
    {"Extraordinarily", 60, 30, false},
    {"", 100, 40, false},
    {"Paramètres de la difficulté", 120, 80, false},
    {"9", 100, 40, false},
    {"สีม่วงเป็นสีที่สวยงามมาก", 80, 60, true},
    {"24", 100, 40, false},
};

TEST(KeptBuffersTest, AFitterUsedAgainFitsLikeAFreshOne) {
    TextShaper shaper(FontLibrary::Shared(), TextShaper::kDefaultCacheCapacity, true);
    // Lives outside the loop on purpose: what one text leaves behind in it is exactly what the
    // next one is tested against. Made anew for each case, it would prove nothing.
    TextFitter fitter;
    for (const RefitCase& c : kRefits) {
        SCOPED_TRACE(c.text);
        FitOptions options;
        options.pixelSize = 24;
        options.minPixelSize = 12;
        options.maxWidth = c.width;
        options.maxHeight = c.height;
        options.wrap = c.wrap;
        options.align = TextAlign::Center;
        options.language = "th";
        const FittedText& kept = fitter.Fit(shaper, c.text, options);
        // Uses the same shaper and options as the kept fitter, so the two results differ only in
        // whether the buffers had been used before.
        const FittedText fresh = FitText(shaper, c.text, options);
        EXPECT_FLOAT_EQ(kept.pixelSize, fresh.pixelSize);
        EXPECT_EQ(kept.shrunk, fresh.shrunk);
        EXPECT_EQ(kept.wrapped, fresh.wrapped);
        ExpectSameLayout(kept.layout, fresh.layout);
    }
}

// Both the prepared text and the output layout carry over from case to case, so leftovers in
// either would show.
TEST(KeptBuffersTest, APreparedTextUsedAgainLaysOutLikeAFreshOne) {
    TextShaper shaper(FontLibrary::Shared());
    PreparedText prepared;
    TextLayout kept;
    for (const RefitCase& c : kRefits) {
        SCOPED_TRACE(c.text);
        LayoutOptions options;
        options.pixelSize = 20;
        options.maxWidth = c.width;
        options.wrap = c.wrap;
        options.align = TextAlign::Right;
        // With two lines at most, "One\nTwo\nThree" has to be cut, and the single word after it
        // must not inherit that ellipsis or the extra line.
        options.maxLines = 2;
        options.ellipsis = true;
        // Prepare takes in the new text and must come before Layout, which applies size, width and
        // line limit to whatever was prepared last.
        prepared.Prepare(shaper, c.text, FontStyle::Regular, {});
        prepared.Layout(options, kept);
        ExpectSameLayout(kept, LayoutText(shaper, c.text, options));
    }
}

}  // namespace
}  // namespace engine
