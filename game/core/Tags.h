#pragma once
// The object tags the game's code compares (exactly; tags are authored on scene objects).

#include <array>
#include <string_view>

namespace game::tags {

/// Every arrow from its launch until shortly after it sticks.
inline constexpr std::string_view kArrow = "Arrow";
/// The platform's "no tag"; a stuck arrow gets it.
inline constexpr std::string_view kUntagged = "Untagged";
/// Objects the player's use probe picks up or activates (a freed arrow among them).
inline constexpr std::string_view kUsable = "Usable";
/// Colliders of breakable targets and limbs of the girl that come loose.
inline constexpr std::string_view kBreakAble = "BreakAble";
/// Colliders of the girl.
inline constexpr std::string_view kPlayerObject = "PlayerObject";
/// The player's camera (the platform's main camera is the first live camera with it).
inline constexpr std::string_view kMainCamera = "MainCamera";

/// Level surfaces with their own impact effect.
inline constexpr std::string_view kDirt = "Dirt";
inline constexpr std::string_view kMetal = "Metal";
inline constexpr std::string_view kWood = "Wood";
inline constexpr std::string_view kWater = "Water";
inline constexpr std::string_view kGlass = "Glass";
inline constexpr std::string_view kFlesh = "Flesh";
inline constexpr std::string_view kStone = "Stone";

/// Every tag above, for the project's tag list.
inline constexpr std::array<std::string_view, 13> kAll{
    kArrow, kUntagged, kUsable, kBreakAble, kPlayerObject, kMainCamera, kDirt,
    kMetal, kWood,     kWater,  kGlass,     kFlesh,        kStone};

}  // namespace game::tags
