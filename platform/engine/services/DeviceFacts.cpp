/*
 * Finds the system language and passes a few device settings on to SDL, Screen and Log. Locale
 * picks a locale string from environment variables, and LanguageFromLocale turns such a string
 * into a SystemLanguage through a code table, with an extra step for Chinese scripts. The
 * environment lookup is injectable, so the locale can be supplied without touching the process.
 * The live flag gates only the screen saver calls; frame rate and log requests go through
 * regardless.
 */
#include "platform/engine/services/DeviceFacts.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Screen.h"

namespace engine {

namespace {

// Keys must be lower case, because the lookup compares them with a lowered code. Several codes may
// share a language, such as "he" and "iw". The Chinese entry is only a marker that sends the
// lookup on to ChineseScript.
constexpr std::pair<std::string_view, SystemLanguage> kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"ms", SystemLanguage::Malay},         {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so a plain char has to pass
    // through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

SystemLanguage ChineseScript(std::string_view territory, std::string_view modifier) {
    const std::string t = Lower(territory), m = Lower(modifier);
    // Traditional is tested first, so it wins when the two hints disagree: "zh_CN@hant" gives
    // ChineseTraditional.
    if (m == "hant" || t == "tw" || t == "hk" || t == "mo" || t == "hant")
        return SystemLanguage::ChineseTraditional;
    if (m == "hans" || t == "cn" || t == "sg" || t == "hans")
        return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    // A string_view need not end in a null byte, so getenv gets a std::string copy.
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

}  // namespace

// For example, "pt_BR.UTF-8" is cut to "pt_BR", then split into "pt" and "BR", giving Portuguese.
// An empty string or "C" matches no code and gives Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; "zh-TW" is accepted as well.
    const size_t at = locale.find('@');
    const std::string_view modifier =
        at == std::string_view::npos ? std::string_view{} : locale.substr(at + 1);
    // With no '@', `at` is npos and substr keeps the whole string; the codeset and separator cuts
    // below rely on the same behaviour.
    std::string_view head = locale.substr(0, at);
    head = head.substr(0, head.find('.'));
    const size_t sep = head.find_first_of("_-");
    const std::string language = Lower(head.substr(0, sep));
    const std::string_view territory =
        sep == std::string_view::npos ? std::string_view{} : head.substr(sep + 1);
    if (language == "vi") return SystemLanguage::Vietnamese;
    for (const auto& [code, lang] : kLanguageCodes) {
        if (code != language) continue;
        return lang == SystemLanguage::Chinese ? ChineseScript(territory, modifier) : lang;
    }
    return SystemLanguage::Unknown;
}

// An empty `environment` function falls back to the process environment, so Locale can call
// environment_ unchecked.
DeviceFacts::DeviceFacts(bool live, Environment environment)
    : live_(live),
      environment_(environment ? std::move(environment) : Environment(ProcessEnvironment)) {}

std::string DeviceFacts::Locale() const {
    for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> v = environment_(name);
        // A variable set to an empty string counts as unset, so the next name is tried.
        if (v && !v->empty()) return *v;
    }
    return {};
}

void DeviceFacts::SetSleepTimeout(int seconds) {
    // Recorded before the live check, so the request is remembered even when SDL is left alone.
    sleepTimeout_ = seconds;
    if (!live_) return;
    // A desktop screen saver has its own idle timer: the game can only keep it away (never
    // sleep) or leave it to the system, which then applies its own timeout.
    if (seconds == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

int DeviceFacts::TargetFrameRate() const {
    return Screen::TargetFrameRate();
}

void DeviceFacts::SetTargetFrameRate(int framesPerSecond) {
    Screen::SetTargetFrameRate(framesPerSecond);
}

void DeviceFacts::SwitchLogOff() {
    Log::SetEnabled(false);
}

}  // namespace engine
