// Device facts: the system language from the locale, which variable the locale comes from, the
// sleep timeout, the frame rate and the log switch.

#include <gtest/gtest.h>

#include <map>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/services/DeviceFacts.h"

namespace engine {
namespace {

TEST(LanguageFromLocaleTest, ReadsTheLanguageAndForChineseTheScript) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Letter case is ignored, a hyphen works like an underscore, and the codeset and modifier play
    // no part. For Chinese the region picks the script: CN and SG give simplified, TW and HK
    // traditional, and a bare zh stays general. The language code must match whole, so "english"
    // is unknown although it starts with en.
    for (const Case& c : std::vector<Case>{
             {"de_DE.UTF-8", SystemLanguage::German},
             {"de", SystemLanguage::German},
             {"DE_at", SystemLanguage::German},
             {"en_US.UTF-8", SystemLanguage::English},
             {"en_GB.ISO-8859-1@euro", SystemLanguage::English},
             {"pl_PL.UTF-8", SystemLanguage::Polish},
             {"vi_VN", SystemLanguage::Vietnamese},
             {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
             {"zh_SG", SystemLanguage::ChineseSimplified},
             {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
             {"zh_HK.Big5", SystemLanguage::ChineseTraditional},
             {"zh-TW", SystemLanguage::ChineseTraditional},
             {"zh", SystemLanguage::Chinese},
             {"nb_NO.UTF-8", SystemLanguage::Norwegian},
             {"nn_NO", SystemLanguage::Norwegian},
             {"pt_BR.UTF-8", SystemLanguage::Portuguese},
             {"sr_RS@latin", SystemLanguage::SerboCroatian},
             {"C", SystemLanguage::Unknown},
             {"C.UTF-8", SystemLanguage::Unknown},
             {"POSIX", SystemLanguage::Unknown},
             {"", SystemLanguage::Unknown},
             {"xx_YY", SystemLanguage::Unknown},
             {"english", SystemLanguage::Unknown},
         }) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(DeviceFactsTest, TakesTheFirstSetAndNonEmptyOfLcAllLcMessagesAndLang) {
    // The transparent comparator lets find take the string_view directly, without building a
    // string for the lookup.
    std::map<std::string, std::string, std::less<>> env;
    // The reader looks in the map at call time, so the assignments below reach the same device
    // object. This also means the language must be worked out afresh on each call; a cached answer
    // would fail the later checks.
    DeviceFacts device(false, [&env](std::string_view name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
    EXPECT_EQ(device.Locale(), "");
    EXPECT_EQ(device.Language(), SystemLanguage::Unknown);
    // The variables are filled in from the weakest to the strongest, so each new language shows
    // that the later one overrides those already set.
    env["LANG"] = "fr_FR.UTF-8";
    EXPECT_EQ(device.Language(), SystemLanguage::French);
    env["LC_MESSAGES"] = "ja_JP.UTF-8";
    EXPECT_EQ(device.Language(), SystemLanguage::Japanese);
    // LC_ALL is the strongest of the three, yet an empty value counts as unset and the search goes
    // on to LC_MESSAGES.
    env["LC_ALL"] = "";
    EXPECT_EQ(device.Language(), SystemLanguage::Japanese) << "an empty variable is skipped";
    env["LC_ALL"] = "ko_KR.UTF-8";
    EXPECT_EQ(device.Language(), SystemLanguage::Korean);
}

TEST(DeviceFactsTest, KeepsTheSleepTimeoutSetsTheFrameRateAndSwitchesTheLogOff) {
    DeviceFacts device;
    EXPECT_EQ(device.SleepTimeout(), DeviceFacts::kSystemSetting);
    device.SetSleepTimeout(100);
    EXPECT_EQ(device.SleepTimeout(), 100);

    // The target frame rate is static state in Screen, shared by the tests of this process. It is
    // reset before, to start from a known state, and after, so that 59 does not leak into other
    // tests.
    Screen::ResetTargetFrameRate();
    // The value set through the device is readable from both classes, so they must share one
    // setting rather than hold two copies.
    device.SetTargetFrameRate(59);
    EXPECT_EQ(Screen::TargetFrameRate(), 59);
    EXPECT_EQ(device.TargetFrameRate(), 59);
    Screen::ResetTargetFrameRate();

    LogCapture log;
    device.SwitchLogOff();
    Log::Write("dropped");
    // The log switch is process-wide, so it is turned on again here for the tests that count log
    // lines. Turning it on does not bring back the line written while it was off.
    Log::SetEnabled(true);
    EXPECT_FALSE(log.Contains("dropped"));
}

}  // namespace
}  // namespace engine
