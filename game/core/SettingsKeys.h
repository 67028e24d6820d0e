#pragma once
// Every stored-settings key of the game, with the default a reader uses when it is absent.

#include <string>
#include <string_view>

namespace game::keys {

/// First-start marker: present (1) once the first-start values have been written.
inline constexpr std::string_view kVersion1 = "Version1";
/// Gem counts.
inline constexpr std::string_view kBlueDiamonds = "BlueDiamonds";
inline constexpr std::string_view kPurpleDiamonds = "PurpleDiamonds";
/// Volume, 0..1.
inline constexpr std::string_view kVol = "vol";
inline constexpr float kVolDefault = 0.2f;
/// 1 once the player chose to rate the game.
inline constexpr std::string_view kRated = "Rated";
/// The interface language chosen (the UI toolkit's localisation reads it).
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kLanguageDefault = "English";

/// Unlock keys exist for scene numbers 0 .. kLevelKeyCount - 1.
inline constexpr int kLevelKeyCount = 70;

/// The unlock key of the level at `sceneNumber`: "L" followed by the number ("L5").
inline std::string LevelKey(int sceneNumber) {
    return "L" + std::to_string(sceneNumber);
}

}  // namespace game::keys
