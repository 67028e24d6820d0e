/*
 * Drives the level-select screen, from stored unlock keys to button states and from a click to a
 * scene load. The first-frame step labels the buttons, sets their locks, attaches click handlers
 * and then positions the scroll slider. A click sends the button object's name to LevelLoadAction,
 * which extracts a scene number and hands it to FadeAndLoadLevel, which starts the LoadNewScene
 * sequence. The loading overlay and the scroll container are switched as opposites, both around
 * the launch and around a level load.
 */
#include "game/menus/LevelsManager.h"

#include <array>
#include <cctype>
#include <utility>

#include "game/core/SettingsKeys.h"
#include "game/menus/AudioManager.h"
#include "game/menus/LevelLabelDummy.h"
#include "game/menus/SpinnerDummy.h"
#include "game/menus/StoreLinks.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Slider.h"

namespace game {

using namespace engine;

namespace {

/// Progress keys and the scroll position that puts them in view, highest first.
constexpr std::array<std::pair<int, float>, 18> kScrollTable{{
    {58, 1.0f},
    {55, 0.9518878f},
    {52, 0.8987246f},
    {49, 0.8455613f},
    {46, 0.792398f},
    {43, 0.7392347f},
    {40, 0.6860715f},
    {37, 0.6329082f},
    {34, 0.5797449f},
    {31, 0.5265816f},
    {28, 0.4734184f},
    {25, 0.4202551f},
    {22, 0.3670918f},
    {19, 0.3139286f},
    {16, 0.2607653f},
    {13, 0.207602f},
    {10, 0.1544387f},
    {7, 0.1012754f},
}};

bool IsDigit(char c) {
    // The cast matters because std::isdigit is undefined for negative char values other than EOF.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

Button* ButtonOf(const Ref<SceneObject>& level) {
    return level->GetComponent<Button>();
}

bool IsEnabled(const Ref<SceneObject>& level) {
    return ButtonOf(level)->isEnabled;
}

/// The scene object that carries the first marker M on the button or below it, or null.
template <typename M>
SceneObject* MarkerObject(const Ref<SceneObject>& level) {
    // The lookup has to find markers on inactive objects too: VerifyLevels hides level 0's label
    // and, when level 1 is unlocked, looks it up again to show it.
    M* marker = level->GetComponentInChildren<M>(true);
    return marker ? &marker->Object() : nullptr;
}

void Show(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void LevelsManager::Reflect(TypeBuilder<LevelsManager>& t) {
    t.Field("AudioSource", &LevelsManager::AudioSource)
        .Field("LoadLevelSound", &LevelsManager::LoadLevelSound)
        .Field("Levels", &LevelsManager::Levels)
        .Field("ScrollSlider", &LevelsManager::ScrollSlider)
        .Field("LoadingObj", &LevelsManager::LoadingObj)
        .Field("ScrollViewContainer", &LevelsManager::ScrollViewContainer)
        .Method("Loader", &LevelsManager::Loader)
        .Method("GameOpened", &LevelsManager::GameOpened)
        .Method("VerifyLevels", &LevelsManager::VerifyLevels)
        .Method("LevelLoadAction", &LevelsManager::LevelLoadAction)
        .Method("FadeAndLoadLevel", &LevelsManager::FadeAndLoadLevel)
        .Method("RateUs", &LevelsManager::RateUs)
        .Method("MoreGames", &LevelsManager::MoreGames);
}

// The first unlocked key in the table wins, so the order must stay highest first. With levels up
// to 20 unlocked, 58 down to 22 fail and 19 gives 0.3139286. With nothing from 7 upwards unlocked
// the result is empty.
std::optional<float> LevelsManager::ScrollValueFor(const StoredSettings& settings) {
    for (const auto& [level, value] : kScrollTable) {
        if (settings.GetInt(keys::LevelKey(level), 0) == 1) return value;
    }
    return std::nullopt;
}

// Skips the first character whatever it is and reads one or two digits after it: "L5" gives 5 and
// "L12" gives 1 * 10 + 2 = 12. A non-digit in either place gives an empty result.
std::optional<int> LevelsManager::SceneNumberFromName(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // A two-character name is handled apart because name[2] would be out of range.
    if (name.size() == 2) {
        if (!IsDigit(name[1])) return std::nullopt;
        return name[1] - '0';
    }
    if (!IsDigit(name[1]) || !IsDigit(name[2])) return std::nullopt;
    return (name[1] - '0') * 10 + (name[2] - '0');
}

void LevelsManager::OnFirstFrame() {
    PlatformServices::Get().Device().SetTargetFrameRate(kTargetFrameRate);
    // Without an audio manager there is no launch to mark: the list shows at once.
    if (AudioManager::instance && AudioManager::instance->isLauncer) Loader();
    // The type needs its namespace here because the member of the same name hides it.
    AudioSource = GetComponent<engine::AudioSource>();
    LabelButtons();
    VerifyLevels();
    AddClickHandlers();
    ApplyScrollPosition();
}

void LevelsManager::OnRemove() {
    if (AudioManager::instance) AudioManager::instance->DestroyInterstitial();
}

void LevelsManager::Loader() {
    LoadingObj->SetActive(true);
    ScrollViewContainer->SetActive(false);
    // The method is found by its name, so this string must match the one registered in Reflect.
    CallLater("GameOpened", kLaunchOverlaySeconds);
}

void LevelsManager::GameOpened() {
    LoadingObj->SetActive(false);
    ScrollViewContainer->SetActive(true);
}

void LevelsManager::LabelButtons() {
    // Position 0 keeps its authored text. The shown number is one above the position, so the
    // button at position 4 reads "5" while its unlock key is "L4".
    for (size_t p = 1; p < Levels.size(); ++p) {
        if (Label* label = Levels[p]->GetComponentInChildren<Label>(true))
            label->text = std::to_string(p + 1);
    }
}

// Works in two passes, because the second looks ahead to the next button's enabled flag. With
// levels 1 and 2 unlocked and 3 locked, buttons 0 and 1 end with their labels shown, button 2
// shows the indicator instead, and button 3 shows neither.
void LevelsManager::VerifyLevels() {
    const StoredSettings& settings = Game().Settings();
    const size_t n = Levels.size();
    for (size_t p = 1; p < n; ++p) {
        ButtonOf(Levels[p])->isEnabled =
            settings.GetInt(keys::LevelKey(static_cast<int>(p)), 0) == 1;
    }
    for (size_t p = 0; p < n; ++p) {
        SceneObject* label = MarkerObject<LevelLabelDummy>(Levels[p]);
        SceneObject* indicator = MarkerObject<SpinnerDummy>(Levels[p]);
        if (p == 0) {
            // Level 0 is enabled whatever its stored key says, and it holds the indicator until a
            // later enabled level takes it over.
            ButtonOf(Levels[0])->isEnabled = true;
            Show(indicator, true);
            Show(label, false);
            continue;
        }
        if (!IsEnabled(Levels[p])) {
            Show(label, false);
            Show(indicator, false);
            continue;
        }
        // Moves the marking on: the previous button loses the indicator and gets its number back,
        // which undoes what the p == 0 branch set once level 1 is enabled.
        Show(MarkerObject<SpinnerDummy>(Levels[p - 1]), false);
        Show(MarkerObject<LevelLabelDummy>(Levels[p - 1]), true);
        // The bound check comes first so that Levels[p + 1] is not read past the end. It also
        // means that the last level, once unlocked, shows its number and not the indicator. An
        // empty list does not enter the loop, so n - 1 cannot wrap here.
        const bool current = p < n - 1 && !IsEnabled(Levels[p + 1]);
        if (current) Log::Write("Next Not Enabled");
        Show(label, !current);
        Show(indicator, current);
    }
}

void LevelsManager::AddClickHandlers() {
    for (const Ref<SceneObject>& level : Levels) {
        Ref<SceneObject> button = level;
        Ref<LevelsManager> self = this;
        ButtonOf(level)->AddClickHandler([button, self] {
            // Both references are tested at click time, and the name is read then too, so the
            // object's current name decides the level.
            if (button && self) self->LevelLoadAction(button->Name());
        });
    }
}

void LevelsManager::ApplyScrollPosition() {
    // With no value the slider stays where it was.
    if (const std::optional<float> value = ScrollValueFor(Game().Settings()))
        ScrollSlider->SetValue(*value);
}

void LevelsManager::LevelLoadAction(std::string name) {
    const std::optional<int> number = SceneNumberFromName(name);
    if (!number) {
        ErrorLog::Warn(fmt::format("level button \"{}\" carries no scene number", name));
        return;
    }
    Log::Write(fmt::format("Loading Scene {}", *number));
    FadeAndLoadLevel(*number);
    Log::Write(fmt::format("{} LLLLLLLLLLLL", *number));
}

void LevelsManager::FadeAndLoadLevel(int scene) {
    // The audio manager outlives this scene, so clearing the flag there keeps the launch overlay
    // from showing when the level select opens again.
    if (AudioManager::instance) AudioManager::instance->isLauncer = false;
    PlatformServices::Get().Device().SetSleepTimeout(kSleepTimeoutSeconds);
    LoadingObj->SetActive(true);
    // Hiding the list takes its buttons off the screen for the wait and the load that follow.
    ScrollViewContainer->SetActive(false);
    if (auto* tween = LoadingObj->GetComponent<AlphaTween>()) tween->PlayForward();
    StartSequence(LoadNewScene(scene));
}

Sequence LevelsManager::LoadNewScene(int scene) {
    // Waits in real time, so the delay does not depend on the game's time scale, and the overlay's
    // tween gets time to play before loading starts.
    co_await WaitReal{kLoadDelaySeconds};
    // Looked up once, after the overlay was activated; an overlay without a slider simply shows no
    // progress.
    Slider* progress = LoadingObj->GetComponentInChildren<Slider>(false);
    async = Game().LoadSceneAsync(scene);
    while (!async->IsDone()) {
        if (async->Failed()) {
            // The player is not left behind an overlay that will never lift.
            GameOpened();
            co_return;
        }
        if (progress) progress->SetValue(async->Progress());
        // Gives the frame back between polls; without it the loop would hold the main thread until
        // the load ended.
        co_await NextFrame{};
    }
}

void LevelsManager::RateUs() {
    store::OpenBuildUrl(store::kStoreUrlKey);
}

void LevelsManager::MoreGames() {
    store::OpenBuildUrl(store::kDeveloperPageUrlKey);
}

}  // namespace game
