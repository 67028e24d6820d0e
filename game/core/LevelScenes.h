#pragma once
// Which scenes of the project's scene list are levels: every scene from 1 up to the one before
// "Menu" (every scene after the start-up scene when the list has no "Menu"), except the
// practice scene "Shots".

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Project;
}

namespace game {

/// The name of the practice scene.
inline constexpr std::string_view kPracticeScene = "Shots";

/// The scene numbers of the level scenes, in menu order.
std::vector<int> LevelSceneNumbers(const engine::Project& project);

/// The name of the level that follows the level with scene number `scene` in menu order;
/// empty for the last level and for a scene that is not a level.
std::string NextLevelName(const engine::Project& project, int scene);

}  // namespace game
