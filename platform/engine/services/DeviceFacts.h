#pragma once
// DeviceFacts: what the game asks of the device: its system language (from the locale), the
// screen-sleep timeout, the target frame rate, and switching the diagnostic log off.
//
// The system language comes from the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty, read as language[_TERRITORY][.codeset][@modifier]: "de_DE.UTF-8" is German, "zh_CN"
// and "zh_SG" simplified Chinese, "zh_TW", "zh_HK" and "zh_MO" traditional Chinese, a bare
// "zh" Chinese without a script; "C", "POSIX" and anything not listed are Unknown.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Malay,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

/// The system language a locale name stands for.
SystemLanguage LanguageFromLocale(std::string_view locale);

class DeviceFacts {
public:
    /// Reads an environment variable (empty or nothing when unset); injectable for tests.
    using Environment = std::function<std::optional<std::string>(std::string_view)>;
    /// The screen never dims while the game runs.
    static constexpr int kNeverSleep = -1;
    /// The system decides.
    static constexpr int kSystemSetting = -2;

    /// `live`: apply the sleep timeout to the real display (windowed play).
    explicit DeviceFacts(bool live = false, Environment environment = nullptr);

    /// The locale name the language is read from ("" when none is set).
    std::string Locale() const;
    SystemLanguage Language() const { return LanguageFromLocale(Locale()); }

    /// Seconds without input before the screen may dim, or kNeverSleep / kSystemSetting.
    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int seconds);

    /// Frames per second the window paces to (the render module's Screen).
    int TargetFrameRate() const;
    void SetTargetFrameRate(int framesPerSecond);

    /// Switches the game's diagnostic log off (engine errors are never switched off).
    void SwitchLogOff();

private:
    bool live_;
    Environment environment_;
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
