#include "game/menus/Init.h"

#include <array>
#include <utility>

#include "game/core/SettingsKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/Localisation.h"

namespace game {

using namespace engine;

namespace {

// Position 10 is chosen by no system language.
constexpr std::pair<SystemLanguage, int> kLanguagePositions[] = {
    {SystemLanguage::Danish, 1},
    {SystemLanguage::German, 2},
    {SystemLanguage::Greek, 3},
    {SystemLanguage::Spanish, 4},
    {SystemLanguage::French, 5},
    {SystemLanguage::Indonesian, 6},
    {SystemLanguage::Italian, 7},
    {SystemLanguage::Japanese, 8},
    {SystemLanguage::Korean, 9},
    {SystemLanguage::Dutch, 11},
    {SystemLanguage::Norwegian, 12},
    {SystemLanguage::Portuguese, 13},
    {SystemLanguage::Russian, 14},
    {SystemLanguage::Swedish, 15},
    {SystemLanguage::Thai, 16},
    {SystemLanguage::Turkish, 17},
    {SystemLanguage::ChineseSimplified, 18},
    {SystemLanguage::ChineseTraditional, 19},
};

}  // namespace

// Scans the table in order and returns the matching position: Dutch gives 11, while English has no
// row and falls through to 0.
int Init::LanguagePosition(SystemLanguage language) {
    for (const auto& [lang, position] : kLanguagePositions) {
        if (lang == language) return position;
    }
    return 0;
}

void Init::OnCreate() {
    PlatformServices& services = PlatformServices::Get();
    services.Device().SwitchLogOff();
    // A damaged "Version1" still exists (HasKey), so it never re-runs the first start.
    if (!Game().Settings().HasKey(keys::kVersion1)) {
        WriteFirstStart();
        SelectDeviceLanguage();
    }
    Game().LoadScene(kMenuScene);
}

namespace {

// A first start after a lost "Version1" must not erase the progress the file still holds.
void WriteIfMissing(StoredSettings& settings, std::string_view key, int value) {
    if (!settings.HasKey(key)) settings.SetInt(key, value);
}

}  // namespace

void Init::WriteFirstStart() {
    StoredSettings& settings = Game().Settings();
    WriteIfMissing(settings, keys::LevelKey(0), 1);
    for (int k = 1; k < keys::kLevelKeyCount; ++k) WriteIfMissing(settings, keys::LevelKey(k), 0);
    WriteIfMissing(settings, keys::kBlueDiamonds, kFirstBlueDiamonds);
    WriteIfMissing(settings, keys::kPurpleDiamonds, kFirstPurpleDiamonds);
    // Written last of the values, before the language: its presence marks a finished first start.
    settings.SetInt(keys::kVersion1, 1);
}

void Init::SelectDeviceLanguage() {
    // A language the player chose before is kept.
    if (Game().Settings().HasKey(keys::kLanguage)) return;
    const int position = LanguagePosition(PlatformServices::Get().Device().Language());
    Localisation& localisation = Localisation::Get();
    const std::vector<std::string>& known = localisation.KnownLanguages();
    // A shorter list than the table needs keeps the current language.
    if (position >= static_cast<int>(known.size())) return;
    const std::string language = known[static_cast<size_t>(position)];
    localisation.Select(language);
}

}  // namespace game
