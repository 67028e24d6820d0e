#pragma once
// MenuScreenLayout: builds the level-select screen of "Menu" in code, under its own scene
// object, in its creation step, so the LevelsManager it sets up finds everything at its first
// frame:
//  - the scrollable list ("List", the ScrollViewContainer) with one level button per level
//    scene of the scene list (the scenes after the start-up scene and before "Menu"), named
//    "B1", "B2", ... so each name carries the scene number it loads; each button has its number
//    label (LevelLabelDummy), its current-level spinner (SpinnerDummy) and a padlock;
//  - the list's scroll bar (ScrollSlider);
//  - a bottom bar: practice ("S" + the scene number of "Shots", when the list has that scene),
//    rate, more games, video advert, settings;
//  - the loading overlay ("Loading", LoadingObj) with its alpha tween, spinner, text and
//    progress slider;
//  - the settings panel with the volume slider, the language choice and the look sensitivity.
// The LevelsManager goes on this object (with an audio source, which plays nothing).
//
// Localisation keys used: menu.title, menu.practice, menu.loading, menu.video, button.rate,
// button.more_games, button.settings, button.close, settings.volume, settings.language,
// settings.sensitivity.

#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"

namespace engine {
class Project;
class SceneObject;
class Slider;
}  // namespace engine

namespace game {

class LevelsManager;
class SettingsPanel;
class VolumeManager;

/// What BuildMenuScreen made.
struct MenuScreen {
    LevelsManager* levels = nullptr;
    engine::SceneObject* list = nullptr;
    engine::SceneObject* loading = nullptr;
    engine::Slider* progress = nullptr;
    engine::Slider* scrollBar = nullptr;
    engine::SceneObject* practice = nullptr;
    engine::SceneObject* rate = nullptr;
    engine::SceneObject* moreGames = nullptr;
    engine::SceneObject* video = nullptr;
    engine::SceneObject* settingsButton = nullptr;
    SettingsPanel* settings = nullptr;
    VolumeManager* volume = nullptr;
};

/// Builds the screen under `root` (live objects; their creation steps run before this returns).
MenuScreen BuildMenuScreen(engine::SceneObject& root);

class MenuScreenLayout : public engine::Component {
    ENGINE_COMPONENT(MenuScreenLayout, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<MenuScreenLayout>&) {}

    /// Builds the screen under this object.
    void OnCreate() override;
};

}  // namespace game
