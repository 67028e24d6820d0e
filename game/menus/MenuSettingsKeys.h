#pragma once
// Stored-settings keys of the menus' own, beyond the game's table (game/core/SettingsKeys.h).
// They carry a "settings." prefix, which no key of that table has.

#include <string_view>

namespace game::keys {

/// Look sensitivity factor chosen in the settings panel (float).
inline constexpr std::string_view kLookSensitivity = "settings.lookSensitivity";
inline constexpr float kLookSensitivityDefault = 1.0f;
inline constexpr float kLookSensitivityMin = 0.25f;
inline constexpr float kLookSensitivityMax = 3.0f;

}  // namespace game::keys
