// The start-up component: the first-start values and the interface language from the device's
// language, a second start that changes nothing, a language list too short for the device's
// language, and the scene "Menu" loaded every time.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "game/core/SettingsKeys.h"
#include "game/menus/AudioManager.h"
#include "game/menus/Init.h"
#include "platform/engine/ui/Localisation.h"
#include "tests/game/menus/MenusTestSupport.h"

namespace game::menustest {
namespace {

// Starts scene 0 on stores in different states and checks which values land in the settings, which
// language becomes current and which scene follows. Each test prepares the store, the language
// table and the device locale before Start(0), because the scene's creation steps run inside that
// call. The scene "Menu" is looked for after at least one more frame. Most tests keep their store
// in memory, while the cases with a lost "Version1" build a real SQLite file before the engine
// opens it.
struct LanguageCase {
    const char* locale;
    int position;
};

class FirstStartTest : public MenusTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(FirstStartTest, WritesEveryFirstStartValueThenPicksTheLanguageAndOpensTheMenu) {
    SetDeviceLocale(GetParam().locale);
    ASSERT_FALSE(engine->Settings().HasKey(keys::kVersion1));
    // The creation steps finish before this returns, so the values below can be read without
    // running a frame.
    Start(0);

    const StoredSettings& settings = engine->Settings();
    // The default of -1 matters for keys expected to hold 0: a missing key then reads as -1 and
    // cannot pass for a stored 0.
    EXPECT_EQ(settings.GetInt(keys::LevelKey(0), -1), 1);
    for (int k = 1; k <= 69; ++k) {
        ASSERT_TRUE(settings.HasKey(keys::LevelKey(k))) << k;
        EXPECT_EQ(settings.GetInt(keys::LevelKey(k), -1), 0) << k;
    }
    // The first start writes keys 0 to 69, so 70 is the first one that must stay absent.
    EXPECT_FALSE(settings.HasKey(keys::LevelKey(70)));
    EXPECT_EQ(settings.GetInt(keys::kBlueDiamonds, -1), 2);
    EXPECT_EQ(settings.GetInt(keys::kPurpleDiamonds, -1), 1);
    EXPECT_EQ(settings.GetInt(keys::kVersion1, -1), 1);

    const Localisation& localisation = Localisation::Get();
    // The cases give a position in the known languages, not a name. at() throws when the position
    // is past the end, so the fixture's table needs at least 20 languages for the case with
    // position 19.
    const std::string expected =
        localisation.KnownLanguages().at(static_cast<size_t>(GetParam().position));
    EXPECT_EQ(localisation.Current(), expected);
    EXPECT_EQ(settings.GetString(keys::kLanguage), expected);
    EXPECT_FALSE(Log::Enabled()) << "the start-up switches the diagnostic log off";

    engine->Frame();
    EXPECT_EQ(ActiveSceneName(), "Menu");
}

// Position 0 is expected for English and also for locales without a choice of their own, such as
// "C" or "pl_PL". For Chinese the region decides: zh_TW gives 19, zh_CN gives 18, and a bare "zh"
// falls back to 0.
INSTANTIATE_TEST_SUITE_P(
    DeviceLanguages, FirstStartTest,
    ::testing::Values(LanguageCase{"de_DE.UTF-8", 2}, LanguageCase{"en_US.UTF-8", 0},
                      LanguageCase{"pl_PL.UTF-8", 0}, LanguageCase{"vi_VN", 0},
                      LanguageCase{"zh_TW.UTF-8", 19}, LanguageCase{"zh_CN.UTF-8", 18},
                      LanguageCase{"zh", 0}, LanguageCase{"C", 0}, LanguageCase{"ms_MY", 0},
                      LanguageCase{"nb_NO.UTF-8", 12}, LanguageCase{"tr_TR", 17}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "de_DE.UTF-8" becomes "de_DE_UTF_8". Names must also stay unique, so two locales may not
        // differ in punctuation alone.
        std::string name;
        for (const char* c = info.param.locale; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(LanguagePositionTest, NoSystemLanguageChoosesPositionTen) {
    // The walk goes from 0 to Vietnamese by number, so an enumerator added after Vietnamese would
    // go unchecked until this bound moves.
    for (int l = 0; l <= static_cast<int>(SystemLanguage::Vietnamese); ++l) {
        EXPECT_NE(Init::LanguagePosition(static_cast<SystemLanguage>(l)), 10) << l;
    }
}

// The stored "Version1" marks the store as already started. Levels 0 and 2 are left out on
// purpose, so that a stray first-start write shows up as a new key, and the German device locale
// must not displace the chosen French.
TEST_F(MenusTest, ASecondStartChangesNothingAndOpensTheMenu) {
    StoredSettings& settings = engine->Settings();
    settings.SetInt(keys::kVersion1, 1);
    settings.SetInt(keys::LevelKey(1), 1);
    settings.SetInt(keys::kBlueDiamonds, 7);
    settings.SetFloat(keys::kVol, 0.1f);
    ASSERT_TRUE(Localisation::Get().Select("French"));
    SetDeviceLocale("de_DE.UTF-8");

    Start(0);
    EXPECT_EQ(settings.GetInt(keys::LevelKey(1)), 1);
    EXPECT_FALSE(settings.HasKey(keys::LevelKey(0)));
    EXPECT_FALSE(settings.HasKey(keys::LevelKey(2)));
    EXPECT_EQ(settings.GetInt(keys::kBlueDiamonds), 7);
    EXPECT_FALSE(settings.HasKey(keys::kPurpleDiamonds));
    EXPECT_EQ(settings.GetString(keys::kLanguage), "French");
    EXPECT_EQ(Localisation::Get().Current(), "French");
    engine->Frame();
    EXPECT_EQ(ActiveSceneName(), "Menu");
}

// A player's file whose "Version1" was lost: damaged (a value the store cannot read) or gone.
struct LostVersionCase {
    const char* name;
    const char* version1Sql;  ///< how the row of "Version1" is left
    bool firstStartRuns;
};

// Writes the file through StoredSettings first, so that it has the store's own layout, then
// changes just the "Version1" row with plain SQL. The values differ from the first-start ones (7
// blue diamonds against 2, level 1 at 1 against 0), which makes an overwrite visible.
std::string MakePlayerFile(const LostVersionCase& c) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "arrowtime-start-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so the folder name is complete only
    // after this call. If it fails, the in-memory name is returned and the test's first assertion
    // stops the run.
    if (!mkdtemp(folder.data())) return ":memory:";
    const std::string path = folder + "/settings.db";
    {
        // The block ends this store's life before the raw connection opens the same file.
        StoredSettings settings(path);
        settings.SetInt(keys::kVersion1, 1);
        settings.SetInt(keys::LevelKey(0), 1);
        settings.SetInt(keys::LevelKey(1), 1);
        settings.SetInt(keys::kBlueDiamonds, 7);
        settings.SetString(keys::kLanguage, "French");
    }
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    sqlite3_exec(raw, c.version1Sql, nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return path;
}

class LostVersionTest : public MenusTest, public ::testing::WithParamInterface<LostVersionCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the file can be made
    // here, ahead of the engine that opens it.
    LostVersionTest() : MenusTest("content", MakePlayerFile(GetParam())) {}
    ~LostVersionTest() override {
        // The engine still has the file open; on Linux its folder can go all the same.
        const std::string path = engine->Settings().Path();
        // With an error code a failed removal is reported instead of thrown; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ignored;
        if (path != ":memory:")
            std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
    }
};

TEST_P(LostVersionTest, TheFirstStartWritesOnlyKeysTheFileDoesNotHold) {
    ASSERT_NE(engine->Settings().Path(), ":memory:");
    SetDeviceLocale("de_DE.UTF-8");
    Start(0);
    const StoredSettings& settings = engine->Settings();
    EXPECT_EQ(settings.GetInt(keys::kBlueDiamonds), 7);
    EXPECT_EQ(settings.GetInt(keys::LevelKey(0)), 1);
    EXPECT_EQ(settings.GetInt(keys::LevelKey(1)), 1);
    EXPECT_EQ(settings.GetString(keys::kLanguage), "French");
    EXPECT_EQ(Localisation::Get().Current(), "French");
    // A deleted row lets the first start run, and it fills in just what is missing: level 2 and
    // the purple diamonds appear while the 7 blue diamonds stay. A damaged row still counts as a
    // started store, so nothing is added.
    if (GetParam().firstStartRuns) {
        EXPECT_EQ(settings.GetInt(keys::kVersion1, -1), 1);
        EXPECT_EQ(settings.GetInt(keys::LevelKey(2), -1), 0);
        EXPECT_EQ(settings.GetInt(keys::kPurpleDiamonds, -1), 1);
    } else {
        EXPECT_TRUE(settings.IsDamaged(keys::kVersion1)) << "kept in the file as it was";
        EXPECT_FALSE(settings.HasKey(keys::LevelKey(2)));
        EXPECT_FALSE(settings.HasKey(keys::kPurpleDiamonds));
    }
    engine->Frame();
    EXPECT_EQ(ActiveSceneName(), "Menu");
}

// The damaged cases put a text, a number above the 32-bit limit of 2147483647 and a blob where
// SetInt had stored an integer.
INSTANTIATE_TEST_SUITE_P(
    Files, LostVersionTest,
    ::testing::Values(
        LostVersionCase{"TextUnderAnIntTag",
                        "UPDATE settings SET value = 'one' WHERE key = 'Version1'", false},
        LostVersionCase{"OutOfRange",
                        "UPDATE settings SET value = 5000000000 WHERE key = 'Version1'", false},
        LostVersionCase{"Blob", "UPDATE settings SET value = x'01' WHERE key = 'Version1'", false},
        LostVersionCase{"Deleted", "DELETE FROM settings WHERE key = 'Version1'", true}),
    [](const ::testing::TestParamInfo<LostVersionCase>& info) { return info.param.name; });

// The table loaded here knows three languages, positions 0 to 2, while zh_TW asks for position 19.
// No language is then selected or stored, yet the other first-start values are written.
TEST_F(MenusTest, AKnownLanguageListTooShortKeepsTheCurrentLanguageAndStillOpensTheMenu) {
    Localisation::Get().LoadText("key,English,Danish,German\nmenu.title,Choose,Vælg,Wähle\n",
                                 "short.csv");
    SetDeviceLocale("zh_TW.UTF-8");
    Start(0);
    EXPECT_EQ(engine->Settings().GetInt(keys::kVersion1), 1);
    EXPECT_EQ(Localisation::Get().Current(), "English");
    EXPECT_FALSE(engine->Settings().HasKey(keys::kLanguage));
    engine->Frame();
    EXPECT_EQ(ActiveSceneName(), "Menu");
}

TEST_F(MenusTest, TheStartUpSceneAudioManagerSurvivesIntoTheMenuAndTheMenuCopyRemovesItself) {
    Start(0);
    AudioManager* first = AudioManager::instance.Get();
    ASSERT_NE(first, nullptr);
    engine->RunFrames(2);
    ASSERT_EQ(ActiveSceneName(), "Menu");
    EXPECT_EQ(AudioManager::instance.Get(), first);
    // The pointer check above would still pass with a second manager in the scene, so the
    // components are counted as well.
    EXPECT_EQ(engine->FindComponents<AudioManager>(true).size(), 1u)
        << "the menu's own copy is gone";
}

}  // namespace
}  // namespace game::menustest
