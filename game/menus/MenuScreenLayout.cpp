/*
 * Builds the menu screen in code under one root object: background, scrolling level list, button
 * bar, loading overlay and settings panel. Small helpers each create a child object with its
 * component, and the Build functions compose them, recording in a shared MenuScreen what later
 * steps and the caller need. The order matters: LevelsManager comes before the list, the list
 * before the bar that sits in it, and the bar before the settings panel, which hooks its opener to
 * a bar button. Presses reach the menu's components through handlers attached here.
 */
#include "game/menus/MenuScreenLayout.h"

#include <algorithm>
#include <string>

#include "game/core/LevelScenes.h"
#include "game/menus/LevelLabelDummy.h"
#include "game/menus/LevelLockLook.h"
#include "game/menus/LevelsManager.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/SpinnerDummy.h"
#include "game/menus/VideoAdLauncher.h"
#include "game/menus/VolumeManager.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/Rotator.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"

namespace game {

using namespace engine;

namespace {

constexpr int kColumns = 6;
constexpr float kCell = 160;        ///< virtual pixels between button centres
constexpr float kButtonSize = 128;  ///< virtual pixels
// 6 columns of 160 make the list 960 wide; the 128 wide buttons leave gaps of 32.
constexpr float kListWidth = kColumns * kCell;
const Color kPanelColor{0.09f, 0.11f, 0.17f, 0.96f};
const Color kButtonColor{0.98f, 0.74f, 0.22f, 1};
const Color kTextColor{0.1f, 0.1f, 0.12f, 1};

// Creates a child object of `parent` at `at` and returns its new W component; callers reach the
// object itself through Object().
template <typename W>
W& Add(SceneObject& parent, std::string name, Vec2 at = {0, 0}) {
    SceneObject& o = Game().CreateObject(std::move(name), &parent.GetTransform());
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return o.AddComponent<W>();
}

Label& AddLabel(SceneObject& parent, std::string name, std::string key, float fontSize, Vec2 size,
                Vec2 at = {0, 0}) {
    Label& label = Add<Label>(parent, std::move(name), at);
    label.key = std::move(key);
    label.fontSize = fontSize;
    label.size = size;
    // The box size is fixed while a caption's length varies with the language, so the text shrinks
    // instead of spilling out.
    label.shrinkToFit = true;
    return label;
}

/// A bar button with a localised caption.
Button& AddBarButton(SceneObject& parent, std::string name, std::string key, Vec2 at) {
    Button& button = Add<Button>(parent, std::move(name), at);
    button.size = {200, 64};
    button.color = kButtonColor;
    AddLabel(button.Object(), "Text", std::move(key), 26, {184, 56}).color = kTextColor;
    return button;
}

// Returns the object rather than the sprite, so that a caller can add a marker to it or move it.
// At 240 degrees per second a turn takes 1.5 s, counted in real time so that the game's time scale
// does not affect it.
SceneObject& AddSpinner(SceneObject& parent, float size) {
    Sprite& spinner = Add<Sprite>(parent, "Spinner");
    spinner.shape = SpriteShape::Icon;
    spinner.icon = IconShape::Spinner;
    spinner.size = {size, size};
    Rotator& rotator = spinner.Object().AddComponent<Rotator>();
    rotator.degreesPerSecond = {0, 0, -240};
    rotator.useRealTime = true;
    return spinner.Object();
}

// `index` is the place in the menu and decides position and shown number; `sceneNumber` goes into
// the object's name, from which LevelsManager takes the scene to load. The two drift apart once a
// scene is left out: for levels 1, 2, 4 the third button is named "B4" but shows 3.
SceneObject& AddLevelButton(SceneObject& content, int index, int sceneNumber) {
    const int row = index / kColumns, column = index % kColumns;
    // The half cell centres the button in its cell, and y is negative because rows run down from
    // the top left corner. Index 7 is row 1, column 1, so it lands at (240, -240).
    Button& button = Add<Button>(
        content, "B" + std::to_string(sceneNumber),
        {kCell * (static_cast<float>(column) + 0.5f), -kCell * (static_cast<float>(row) + 0.5f)});
    button.anchor = Anchor::TopLeft;
    button.size = {kButtonSize, kButtonSize};
    button.color = kButtonColor;
    SceneObject& object = button.Object();

    Label& number = AddLabel(object, "Number", "", 54, {kButtonSize, kButtonSize});
    number.text = std::to_string(index + 1);
    number.bold = true;
    number.color = kTextColor;
    number.Object().AddComponent<LevelLabelDummy>();

    AddSpinner(object, 76).AddComponent<SpinnerDummy>();

    Sprite& lock = Add<Sprite>(object, "Lock");
    lock.shape = SpriteShape::Icon;
    lock.icon = IconShape::Lock;
    lock.size = {56, 56};
    lock.color = Color{0.2f, 0.2f, 0.25f, 1};
    // The padlock follows the nearest button above it, so it has to be a descendant of this
    // level's button.
    lock.Object().AddComponent<LevelLockLook>();
    return object;
}

void BuildList(SceneObject& root, const std::vector<int>& levels, MenuScreen& out) {
    Widget& list = Add<Widget>(root, "List");
    list.anchor = Anchor::Stretch;
    list.size = {0, 0};
    out.list = &list.Object();

    AddLabel(list.Object(), "Title", "menu.title", 48, {900, 70}, {0, 300}).bold = true;

    ScrollView& view = Add<ScrollView>(list.Object(), "Scroll", {0, 10});
    view.size = {kListWidth, 480};
    // Rounds up to whole rows: 12 levels give 17 / 6 = 2 and 13 give 18 / 6 = 3. An empty list
    // still gets one row, so the content never has zero height.
    const int rows = std::max(1, (static_cast<int>(levels.size()) + kColumns - 1) / kColumns);
    Widget& content = Add<Widget>(view.Object(), "Content");
    content.anchor = Anchor::Top;
    // The pivot on the top edge makes the content hang from the top of the view, so more rows
    // extend it downwards. Three rows fill the view's 480 exactly; from the 19th level on, the
    // content is taller than the view.
    content.pivot = {0.5f, 1};
    content.size = {kListWidth, kCell * static_cast<float>(rows)};
    view.content = content;

    // x is 480 + 40 = 520, which puts the bar just outside the list's right edge.
    Slider& bar = Add<Slider>(list.Object(), "ScrollBar", {kListWidth / 2 + 40, 10});
    bar.direction = SliderDirection::Vertical;
    bar.inverted = true;
    bar.size = {24, 480};
    view.scrollBar = bar;
    out.scrollBar = &bar;

    // The order must stay that of `levels`, because LevelsManager ties a button's position in this
    // list to its unlock key.
    std::vector<Ref<SceneObject>> buttons;
    for (size_t i = 0; i < levels.size(); ++i) {
        buttons.emplace_back(AddLevelButton(content.Object(), static_cast<int>(i), levels[i]));
    }
    out.levels->Levels = std::move(buttons);
    out.levels->ScrollSlider = bar;
    out.levels->ScrollViewContainer = list.Object();
}

// Needs out.levels to be set already, since the handlers take their LevelsManager from it.
void BuildBar(SceneObject& list, MenuScreen& out) {
    LevelsManager* levels = out.levels;
    Ref<LevelsManager> menu = levels;
    const float y = -300;
    const int practiceScene = Game().GetProject().SceneNumber(kPracticeScene);
    // Scene 0 is the start-up scene, so only a number above 0 counts as a practice scene;
    // otherwise the button is left out and out.practice is not set here.
    if (practiceScene > 0) {
        Button& practice =
            AddBarButton(list, "S" + std::to_string(practiceScene), "menu.practice", {-440, y});
        // The handler outlives this function, so it keeps Refs by value and tests them at the
        // press. The name it passes has the same form as a level button's, one letter and then the
        // scene number, so LevelLoadAction serves both.
        Ref<SceneObject> self = practice.Object();
        practice.AddClickHandler([menu, self] {
            if (menu && self) menu->LevelLoadAction(self->Name());
        });
        out.practice = &practice.Object();
    }
    Button& rate = AddBarButton(list, "Rate", "button.rate", {-220, y});
    rate.AddClickHandler([menu] {
        if (menu) menu->RateUs();
    });
    Button& more = AddBarButton(list, "MoreGames", "button.more_games", {0, y});
    more.AddClickHandler([menu] {
        if (menu) menu->MoreGames();
    });
    Button& video = AddBarButton(list, "Video", "menu.video", {220, y});
    Ref<VideoAdLauncher> launcher = video.Object().AddComponent<VideoAdLauncher>();
    video.AddClickHandler([launcher] {
        if (launcher) launcher->ShowVideoAd();
    });
    Button& settings = AddBarButton(list, "SettingsButton", "button.settings", {440, y});
    out.rate = &rate.Object();
    out.moreGames = &more.Object();
    out.video = &video.Object();
    out.settingsButton = &settings.Object();
}

void BuildLoading(SceneObject& root, MenuScreen& out) {
    Sprite& cover = Add<Sprite>(root, "Loading");
    cover.anchor = Anchor::Stretch;
    cover.size = {0, 0};
    cover.color = kPanelColor;
    cover.blocksPointer = true;
    // The highest depth used on this screen, above the settings panel's 40 and the background's
    // -10, so the overlay covers both.
    cover.depth = 50;
    AlphaTween& fade = cover.Object().AddComponent<AlphaTween>();
    fade.from = 0;
    fade.to = 1;
    fade.duration = 0.4f;
    AddSpinner(cover.Object(), 120).GetTransform().SetLocalPosition({0, 80, 0});
    AddLabel(cover.Object(), "Text", "menu.loading", 40, {800, 60}, {0, -40});
    Slider& progress = Add<Slider>(cover.Object(), "Progress", {0, -130});
    progress.size = {700, 28};
    // The slider only displays the load's progress, so the player can't drag it and it has no
    // thumb.
    progress.interactable = false;
    progress.showThumb = false;
    out.progress = &progress;
    out.loading = &cover.Object();
    out.levels->LoadingObj = cover.Object();
    // The overlay starts hidden; LevelsManager keeps the reference to it from the line above.
    cover.Object().SetActive(false);
}

// Runs after BuildBar, because the button that opens the panel is looked up in out.settingsButton.
void BuildSettings(SceneObject& root, MenuScreen& out) {
    Sprite& panel = Add<Sprite>(root, "Settings");
    panel.shape = SpriteShape::RoundedRect;
    panel.size = {1040, 640};
    panel.color = kPanelColor;
    panel.blocksPointer = true;
    panel.depth = 40;
    SceneObject& object = panel.Object();
    SettingsPanel& settings = object.AddComponent<SettingsPanel>();

    AddLabel(object, "VolumeTitle", "settings.volume", 30, {300, 50}, {-330, 250});
    Slider& volume = Add<Slider>(object, "Volume", {130, 250});
    volume.size = {560, 32};
    out.volume = &volume.Object().AddComponent<VolumeManager>();

    AddLabel(object, "SensitivityTitle", "settings.sensitivity", 30, {300, 50}, {-330, 180});
    Slider& sensitivity = Add<Slider>(object, "Sensitivity", {130, 180});
    sensitivity.size = {560, 32};
    settings.sensitivitySlider = sensitivity;

    AddLabel(object, "LanguageTitle", "settings.language", 30, {600, 50}, {0, 115});
    const std::vector<std::string>& languages = Localisation::Get().KnownLanguages();
    Ref<SettingsPanel> self = settings;
    for (size_t i = 0; i < languages.size(); ++i) {
        // Five choices to a row, 195 apart, with rows 64 apart. Language 7 is column 2 of row 1: x
        // = -390 + 390 = 0 and y = 55 - 64 = -9.
        const float x = -390 + 195 * static_cast<float>(i % 5);
        const float y = 55 - 64 * static_cast<float>(i / 5);
        Button& choice = Add<Button>(object, "Language " + languages[i], {x, y});
        choice.size = {180, 52};
        choice.color = Color{0.3f, 0.36f, 0.5f, 1};
        Label& name = AddLabel(choice.Object(), "Text", "", 24, {170, 46});
        // The button shows the result of OwnName, while the handler below passes on the name as
        // the localisation lists it.
        name.text = SettingsPanel::OwnName(languages[i]);
        // A copy of its own for the handler, which runs long after the loop and must not depend on
        // the localisation's list staying unchanged.
        const std::string language = languages[i];
        choice.AddClickHandler([self, language] {
            if (self) self->SelectLanguage(language);
        });
    }

    Button& close = AddBarButton(object, "Close", "button.close", {0, -270});
    close.AddClickHandler([self] {
        if (self) self->Close();
    });
    // The opener is attached here and not in BuildBar because the panel it opens did not exist
    // then. Without a settings button the panel is still built, just with no opener.
    Button* open = out.settingsButton ? out.settingsButton->GetComponent<Button>() : nullptr;
    if (open) {
        open->AddClickHandler([self] {
            if (self) self->Open();
        });
    }
    out.settings = &settings;
    object.SetActive(false);
}

}  // namespace

MenuScreen BuildMenuScreen(SceneObject& root) {
    MenuScreen out;
    root.AddComponent<engine::AudioSource>().playOnAwake = false;
    // Added before any Build call, since BuildList and BuildLoading write the buttons, scroll bar
    // and overlay straight into this component.
    out.levels = &root.AddComponent<LevelsManager>();
    Sprite& back = Add<Sprite>(root, "Background");
    back.anchor = Anchor::Stretch;
    back.size = {0, 0};
    back.color = Color{0.16f, 0.22f, 0.3f, 1};
    back.depth = -10;
    BuildList(root, LevelSceneNumbers(Game().GetProject()), out);
    BuildBar(*out.list, out);
    BuildLoading(root, out);
    BuildSettings(root, out);
    return out;
}

// Building in the creation step means LevelsManager's fields are filled in by the time its
// first-frame step uses them. The returned MenuScreen is not needed here and is dropped.
void MenuScreenLayout::OnCreate() {
    BuildMenuScreen(Object());
}

}  // namespace game
