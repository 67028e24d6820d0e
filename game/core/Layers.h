#pragma once
// The physics layers the game's code names by number. Which objects sit on them is level
// content; content/project.json gives each the name listed in kNamedLayers.

#include <array>
#include <string_view>
#include <utility>

namespace game::layers {

/// Level surfaces and scenery; the command ray sends followers only to points on it.
inline constexpr int kDefault = 0;
/// Breakable objects of the kit (the arrow looks for a breakable-object receiver).
inline constexpr int kBreakable = 1;
/// Skipped by ray casts unless a mask names it.
inline constexpr int kIgnoreRaycast = 2;
/// The player's body.
inline constexpr int kPlayer = 8;
/// The player's weapon view (the bow in the hands).
inline constexpr int kWeaponView = 10;
/// Loose pieces (target chunks) that neither the player nor arrows collide with.
inline constexpr int kDebris = 11;
/// Arrows: they do not collide with each other, with debris or with the player.
inline constexpr int kArrows = 12;
/// Non-player characters (damage receivers with an AI).
inline constexpr int kCharacters = 13;

/// Layer pairs whose colliders ignore each other, set by the player at the first frame.
inline constexpr std::array<std::pair<int, int>, 7> kIgnoredPairs{{
    {kDebris, kArrows},
    {kArrows, kArrows},
    {kPlayer, kIgnoreRaycast},
    {kPlayer, kCharacters},
    {kPlayer, kArrows},
    {kPlayer, kDebris},
    {kPlayer, kWeaponView},
}};

/// The names the project gives these layers.
inline constexpr std::array<std::pair<int, std::string_view>, 8> kNamedLayers{{
    {kDefault, "Default"},
    {kBreakable, "Breakable"},
    {kIgnoreRaycast, "Ignore Raycast"},
    {kPlayer, "Player"},
    {kWeaponView, "Weapon View"},
    {kDebris, "Debris"},
    {kArrows, "Arrows"},
    {kCharacters, "Characters"},
}};

/// The mask bit of a layer.
constexpr int Bit(int layer) {
    return 1 << layer;
}

}  // namespace game::layers
