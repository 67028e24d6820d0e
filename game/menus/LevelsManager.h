#pragma once
// LevelsManager: the level-select screen of "Menu". It shows one button per level in a
// scrollable list, enables the buttons of unlocked levels from stored settings, marks the
// current (highest unlocked) level with its spinner, scrolls the list so the player's progress
// is in view, and on a press covers the screen with the loading overlay and loads the chosen
// scene asynchronously while a progress bar follows the load. It also opens the two store
// links, and releases the interstitial advert when the menu goes away.
//
// Level numbering: button p (from 0) is enabled when "L"+p holds 1 (button 0 always), shows the
// number p + 1, and loads the scene number its object's name carries after the first character
// ("B7" loads 7, "B12" loads 12; a longer name uses its second and third characters only).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"

namespace engine {
class AsyncLoad;
class AudioSource;
class SceneObject;
class Slider;
class StoredSettings;
}  // namespace engine

namespace game {

class LevelsManager : public engine::Component {
    ENGINE_COMPONENT(LevelsManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<LevelsManager>& t);

    /// Frames per second the menu asks for.
    static constexpr int kTargetFrameRate = 59;
    /// Seconds of game time the launch overlay stays on the first visit.
    static constexpr double kLaunchOverlaySeconds = 2.5;
    /// Seconds of real time between a press and the start of the load.
    static constexpr double kLoadDelaySeconds = 1;
    /// Screen-sleep timeout set when a level is chosen, s.
    static constexpr int kSleepTimeoutSeconds = 100;

    /// The scroll position for the progress key that holds 1, searched from "L58" down to
    /// "L7"; nothing when none does.
    static std::optional<float> ScrollValueFor(const engine::StoredSettings& settings);
    /// The scene number a level button's name carries, or nothing when those characters are
    /// not decimal digits (or the name is too short).
    static std::optional<int> SceneNumberFromName(std::string_view name);

    /// The audio source on the menu's own object (taken at the first frame; nothing plays
    /// through it).
    engine::Ref<engine::AudioSource> AudioSource;
    /// A clip for the level load (authored; not played).
    std::string LoadLevelSound;
    /// The level buttons in menu order (authored).
    std::vector<engine::Ref<engine::SceneObject>> Levels;
    /// The list's scroll bar, 0..1 (authored).
    engine::Ref<engine::Slider> ScrollSlider;
    /// The loading overlay: an alpha tween on itself, a progress slider below it (authored).
    engine::Ref<engine::SceneObject> LoadingObj;
    /// The container of the level list (authored).
    engine::Ref<engine::SceneObject> ScrollViewContainer;

    /// First-frame step: builds the screen.
    void OnFirstFrame() override;
    /// Removal step: releases the interstitial when the audio manager exists.
    void OnRemove() override;

    /// Shows the loading overlay at launch and schedules GameOpened after 2.5 s of game time.
    void Loader();
    /// Sets every button's enabled state and its label and indicator from stored settings.
    void VerifyLevels();
    /// The action of a level button; `name` is the button object's name.
    void LevelLoadAction(std::string name);
    /// Starts loading the scene with that number behind the overlay.
    void FadeAndLoadLevel(int scene);
    /// Opens the store page of this game.
    void RateUs();
    /// Opens the maker's developer page in the store.
    void MoreGames();

    /// The load started by the last press (null before one).
    const std::shared_ptr<engine::AsyncLoad>& CurrentLoad() const { return async; }

private:
    /// Hides the overlay and shows the list.
    void GameOpened();
    /// Waits a real second, then drives the asynchronous load and the progress bar.
    engine::Sequence LoadNewScene(int scene);
    void LabelButtons();
    void AddClickHandlers();
    void ApplyScrollPosition();

    /// The load started by the last press.
    std::shared_ptr<engine::AsyncLoad> async;
};

}  // namespace game
