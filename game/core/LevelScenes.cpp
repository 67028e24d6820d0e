/*
 * Derives the level numbers from the project's scene order on every call, and finds a level's
 * successor in that list.
 */
#include "game/core/LevelScenes.h"

#include <algorithm>

#include "platform/engine/core/Project.h"

namespace game {

std::vector<int> LevelSceneNumbers(const engine::Project& project) {
    const int scenes = static_cast<int>(project.Scenes().size());
    const int menu = project.SceneNumber("Menu");
    // With "Menu" at 9, scenes 1 to 8 are candidates; without one after scene 0, the whole list
    // is.
    const int end = menu > 0 ? menu : scenes;
    std::vector<int> out;
    for (int s = 1; s < end; ++s) {
        if (project.Scenes()[static_cast<size_t>(s)].name != kPracticeScene) out.push_back(s);
    }
    return out;
}

std::string NextLevelName(const engine::Project& project, int scene) {
    const std::vector<int> levels = LevelSceneNumbers(project);
    auto it = std::find(levels.begin(), levels.end(), scene);
    // The increment runs only for a scene that was found, so end() is never advanced.
    if (it == levels.end() || ++it == levels.end()) return {};
    return project.Scenes()[static_cast<size_t>(*it)].name;
}

}  // namespace game
