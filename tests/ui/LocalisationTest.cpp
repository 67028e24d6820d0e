// Localisation: reading the table (quoted fields, clear errors naming the line), selecting and
// storing the language, relabelling, missing texts, and the game's own table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/text/TextShaper.h"
#include "platform/engine/ui/CsvParser.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

const std::string kContentTable = std::string(ARROWTIME_SOURCE_DIR) + "/content/localisation.csv";

// ---------------------------------------------------------------------------------------------
// Reading CSV

TEST(CsvTest, QuotedFieldsKeepCommasQuotesAndLineBreaks) {
    // Mixes both kinds of line break and ends without one. By file line: 1 header, 2 rate.text, 3
    // blank, 4 quote, 5 and 6 two.lines, 7 empty, 8 last, which gives six rows. The escape for the
    // byte-order mark ends at \xBF because the k after it is no hex digit.
    const std::string text =
        "\xEF\xBB\xBFkey,English\r\n"
        "rate.text,\"If you like it, rate it\"\r\n"
        "\n"
        "quote,\"She said \"\"hi\"\"\"\n"
        "two.lines,\"first\nsecond\"\n"
        "empty,\n"
        "last,no line break";
    const std::vector<CsvRow> rows = ParseCsv(text, "t.csv");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"key", "English"}))
        << "the byte-order mark is dropped";
    EXPECT_EQ(rows[1].fields[1], "If you like it, rate it");
    EXPECT_EQ(rows[2].fields[1], "She said \"hi\"");
    EXPECT_EQ(rows[2].line, 4) << "the blank line still counts";
    EXPECT_EQ(rows[3].fields[1], "first\nsecond");
    EXPECT_EQ(rows[4].line, 7) << "a line break inside quotes counts too";
    // The comma at the end opens a second, empty field, so the row is not taken for one with too
    // few fields.
    EXPECT_EQ(rows[4].fields, (std::vector<std::string>{"empty", ""}));
    EXPECT_EQ(rows[5].fields[1], "no line break");
}

struct BadCsv {
    const char* name;
    const char* text;
    const char* line;      // "line N" the message must name
    const char* expected;  // a fragment of the message
};

class BadCsvTest : public ::testing::TestWithParam<BadCsv> {};

TEST_P(BadCsvTest, IsRefusedNamingTheFileAndTheLine) {
    const BadCsv& c = GetParam();
    EngineOptions options;
    Engine engine(std::move(options));
    Localisation& localisation = engine.Service<Localisation>();
    try {
        localisation.LoadText(c.text, "strings.csv");
        FAIL() << "accepted a malformed table";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("strings.csv"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("at ") + c.line + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // TooFewFields and DuplicateKey have a good row before the bad one, so this also shows that
    // rows already read are not kept.
    EXPECT_EQ(localisation.KeyCount(), 0u) << "nothing of the bad table is taken";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCsvTest,
    ::testing::Values(
        BadCsv{"UnclosedQuote", "key,English\na,\"never\nends\n", "line 2", "never ends"},
        BadCsv{"QuoteInsidePlainField", "key,English\na,say \"hi\"\n", "line 2",
               "quote inside an unquoted"},
        BadCsv{"TextAfterClosingQuote", "key,English\na,\"hi\" there\n", "line 2",
               "after a closing quote"},
        BadCsv{"TooFewFields", "key,English,German\na,one,eins\nb,two\n", "line 3",
               "expected 3 fields"},
        BadCsv{"TooManyFields", "key,English\na,one,extra\n", "line 2", "found 3"},
        BadCsv{"DuplicateKey", "key,English\na,one\n\na,again\n", "line 4", "already on line 2"},
        BadCsv{"EmptyKey", "key,English\n,orphan\n", "line 2", "expected a key"},
        BadCsv{"NoKeyColumn", "id,English\na,one\n", "line 1", "named \"key\""},
        BadCsv{"NoLanguage", "key\na\n", "line 1", "at least one language"},
        BadCsv{"SameLanguageTwice", "key,English,English\na,one,two\n", "line 1", "two columns"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Selecting and relabelling

/// The UI with the game's localisation table loaded.
class LocalisationTest : public UiTest {
protected:
    // localisation is declared further down but is set before this body runs. GoogleTest's ASSERT
    // macros return from the function and do not compile in a constructor, hence EXPECT.
    LocalisationTest() { EXPECT_TRUE(localisation.LoadFile(kContentTable)); }

    Label& MakeLabel(const std::string& name, const std::string& key) {
        auto& label = Make<Label>(name);
        label.key = key;
        // Fetches the text at once, so that tests can read label.text without building a draw list
        // first.
        label.Relabel();
        return label;
    }

    Localisation& localisation = engine->Service<Localisation>();
};

TEST_F(LocalisationTest, SelectingALanguageRelabelsEveryLiveLabelAtOnceAndStoresIt) {
    Label& title = MakeLabel("Title", "panel.paused.title");
    Label& resume = MakeLabel("Resume", "button.resume");
    Label& score = Make<Label>("Score");
    score.text = "12";
    EXPECT_EQ(title.text, "Paused");

    // The texts are read right after Select with no frame or draw in between, so Select itself
    // must reach the live labels.
    EXPECT_TRUE(localisation.Select("German"));
    EXPECT_EQ(title.text, "Pausiert");
    EXPECT_EQ(resume.text, "Weiter");
    EXPECT_EQ(score.text, "12") << "a label without a key keeps its own text";
    EXPECT_EQ(localisation.Current(), "German");
    EXPECT_EQ(engine->Settings().GetString("Language"), "German");

    EXPECT_TRUE(localisation.Select("Japanese"));
    EXPECT_EQ(title.text, "一時停止");
}

TEST_F(LocalisationTest, ALabelThatWasInactiveTakesTheLanguageWhenItComesBack) {
    Label& title = MakeLabel("Title", "panel.game_over.title");
    title.Object().SetActive(false);
    // Select passes over the inactive label, which keeps its English text; switching the object on
    // is what refreshes it, again without a draw.
    localisation.Select("French");
    EXPECT_EQ(title.text, "Game Over");
    title.Object().SetActive(true);
    EXPECT_EQ(title.text, "Partie terminée");
}

TEST_F(LocalisationTest, AKeySetByCodeShowsItsTextOnTheNextDraw) {
    Label& label = Make<Label>("Label");
    label.key = "menu.locked";
    ui->BuildDrawList();
    EXPECT_EQ(label.text, "Locked");
}

TEST_F(LocalisationTest, AnUnknownLanguageIsAWarningAndChangesNothing) {
    LogCapture log;
    EXPECT_FALSE(localisation.Select("Klingon"));
    EXPECT_EQ(localisation.Current(), "English");
    // A refused name must not be stored, or the next start would try to restore it.
    EXPECT_FALSE(engine->Settings().HasKey("Language"));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("Klingon"), std::string::npos);
}

TEST_F(LocalisationTest, RestoringTakesTheStoredLanguageOrFallsBackToEnglish) {
    localisation.RestoreStored();
    EXPECT_EQ(localisation.Current(), "English") << "nothing stored";

    engine->Settings().SetString("Language", "Thai");
    localisation.RestoreStored();
    EXPECT_EQ(localisation.Current(), "Thai");

    // Capturing starts here so that only the last restore is counted. Thai is still selected at
    // this point, so ending in English shows a real fallback and not an unchanged language.
    LogCapture log;
    engine->Settings().SetString("Language", "Elvish");
    localisation.RestoreStored();
    EXPECT_EQ(localisation.Current(), "English");
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST(LocalisationStartTest, TheChoiceSurvivesARestart) {
    const std::string settings = ::testing::TempDir() + "/ui_language_settings.db";
    // A file left by an earlier run would make the first round start in Korean.
    std::filesystem::remove(settings);
    RegisterTypes();
    // Each round is one start of the program. The first finds no settings file, begins in English
    // and stores Korean; the engine is destroyed at the end of the round, and the second reads
    // Korean back from the same file.
    for (const char* expected : {"English", "Korean"}) {
        EngineOptions options;
        options.settingsPath = settings;
        Engine engine(std::move(options));
        Localisation& localisation = engine.Service<Localisation>();
        EXPECT_EQ(localisation.Current(), expected);
        localisation.Select("Korean");
    }
    std::filesystem::remove(settings);
}

TEST_F(LocalisationTest, AMissingKeyShowsTheKeyWithOneWarning) {
    // The key is asked for three times: by the label, by Get and when Select relabels. Capturing
    // has to begin before the label is made, as the first request is the one that warns.
    LogCapture log;
    Label& label = MakeLabel("Label", "panel.nowhere.title");
    EXPECT_EQ(label.text, "panel.nowhere.title");
    EXPECT_EQ(localisation.Get("panel.nowhere.title"), "panel.nowhere.title");
    localisation.Select("Danish");
    ASSERT_EQ(log.Warnings().size(), 1u) << "once per key, however often it is asked for";
    EXPECT_NE(log.Warnings()[0].find("panel.nowhere.title"), std::string::npos);
}

TEST_F(UiTest, AnEmptyTranslationFallsBackToEnglishWithOneWarning) {
    Localisation& localisation = engine->Service<Localisation>();
    localisation.LoadText("key,English,German\nhello,Hello,\nbye,Bye,Tschüss\n", "small.csv");
    localisation.Select("German");
    LogCapture log;
    // The German field of hello is empty, since its row ends in a comma. Asking twice still gives
    // one warning, and bye has a translation and gives none.
    EXPECT_EQ(localisation.Get("hello"), "Hello");
    EXPECT_EQ(localisation.Get("hello"), "Hello");
    EXPECT_EQ(localisation.Get("bye"), "Tschüss");
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(LocalisationTest, FormattedTextsFillTheirPlaceholders) {
    EXPECT_EQ(localisation.Format("advert.close_in", 5), "Close in 5");
    localisation.Select("Japanese");
    EXPECT_EQ(localisation.Format("advert.close_in", 5), "あと5秒で閉じる");
    localisation.Select("Chinese (Simplified)");
    EXPECT_EQ(localisation.Format("menu.level_number", 12), "第12关");
}

TEST_F(UiTest, ATextWhoseBracesDoNotFitIsShownAsItIsWithAWarning) {
    Localisation& localisation = engine->Service<Localisation>();
    // Format gets one value below and {1} does not refer to it, so the text cannot be filled and
    // comes back with its braces.
    localisation.LoadText("key,English\nodd,Close in {1}\n", "odd.csv");
    LogCapture log;
    EXPECT_EQ(localisation.Format("odd", 5), "Close in {1}");
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(UiTest, AnUnreadableTableIsOneErrorLineAndKeepsTheTableItHad) {
    Localisation& localisation = engine->Service<Localisation>();
    localisation.LoadText("key,English\nhello,Hello\n", "good.csv");
    LogCapture log;
    // An unreadable file makes LoadFile return false, where a malformed text makes LoadText throw,
    // and the table loaded before stays in use.
    EXPECT_FALSE(localisation.LoadFile("/nonexistent/localisation.csv"));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(localisation.Get("hello"), "Hello");
}

// ---------------------------------------------------------------------------------------------
// The game's table

std::set<std::string> Placeholders(const std::string& text) {
    // A set ignores order and repeats, so a translation may move its placeholders around: "{0} of
    // {1}" and "{1}: {0}" give the same set, while a dropped or changed number gives another.
    static const std::regex placeholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST_F(LocalisationTest, TheGameTableHasEveryKnownLanguageInOrderAndEveryText) {
    const std::vector<std::string> expected(Localisation::kGameLanguages.begin(),
                                            Localisation::kGameLanguages.end());
    EXPECT_EQ(localisation.KnownLanguages(), expected);
    EXPECT_EQ(localisation.KnownLanguages()[10], "Malay") << "position 10 is a real column";

    // The table is parsed again here because Localisation answers an empty text with the English
    // one, which would hide the gaps this test looks for. Binary mode hands the line breaks to the
    // parser as they are in the file.
    std::ifstream in(kContentTable, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<CsvRow> rows = ParseCsv(text, kContentTable);
    // Keeps the loop below from passing by running over few or no rows.
    ASSERT_GT(rows.size(), 30u);
    // Lower-case letters, digits and underscores with at least one dot between them:
    // panel.paused.title fits, while title alone or Panel.title does not.
    static const std::regex keyShape(R"([a-z0-9_]+(\.[a-z0-9_]+)+)");
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        EXPECT_TRUE(std::regex_match(row.fields[0], keyShape)) << "key on line " << row.line;
        const std::set<std::string> english = Placeholders(row.fields[1]);
        for (size_t c = 1; c < row.fields.size(); ++c) {
            const std::string& language = rows[0].fields[c];
            EXPECT_FALSE(row.fields[c].empty())
                << row.fields[0] << " has no " << language << " text";
            EXPECT_EQ(Placeholders(row.fields[c]), english) << row.fields[0] << " in " << language;
        }
    }
}

TEST_F(LocalisationTest, EveryTextOfTheGameShapesWithoutMissingGlyphsInRegularAndBold) {
    std::ifstream in(kContentTable, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<CsvRow> rows = ParseCsv(text, kContentTable);
    TextShaper& shaper = TextShaper::Shared();
    for (size_t r = 1; r < rows.size(); ++r) {
        for (size_t c = 1; c < rows[r].fields.size(); ++c) {
            // Both styles are tried because a character may be present in one font and lacking in
            // the other.
            for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
                EXPECT_EQ(shaper.Shape(rows[r].fields[c], 32, style).missingGlyphs, 0)
                    << rows[r].fields[0] << " in " << rows[0].fields[c];
            }
        }
    }
}

TEST(LocalisationStartTest, TheTableComesFromTheProjectsContentFolder) {
    EngineOptions options;
    // The table is picked up while the engine or its service starts, as no load is called here.
    // Two languages and two keys tell this folder's table from the game's.
    options.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/ui/fixtures";
    Engine engine(std::move(options));
    Localisation& localisation = engine.Service<Localisation>();
    EXPECT_EQ(localisation.KnownLanguages(), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(localisation.KeyCount(), 2u);
    localisation.Select("German");
    EXPECT_EQ(localisation.Get("button.close"), "Schließen");
}

TEST(LocalisationStartTest, AProjectWithoutATableWarnsOnceAndLabelsShowTheirKeys) {
    EngineOptions options;
    options.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/fixtures";
    // Set up before the engine, since the warning comes while it or its service starts.
    LogCapture log;
    Engine engine(std::move(options));
    Localisation& localisation = engine.Service<Localisation>();
    EXPECT_EQ(localisation.KeyCount(), 0u);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("localisation.csv"), std::string::npos);
    // Asked for last, as a missing key logs a warning of its own and would upset the count above.
    EXPECT_EQ(localisation.Get("button.play"), "button.play");
}

}  // namespace
}  // namespace uitest
