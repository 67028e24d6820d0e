/*
 * Drives the settings panel's language buttons and sensitivity slider. The first marking collects
 * the language buttons with their unmarked look, and every later marking works from that list. The
 * slider gets its range and stored value at the first frame and writes back when a drag ends.
 */
#include "game/menus/SettingsPanel.h"

#include <utility>
#include <variant>

#include "game/menus/MenuSettingsKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/Slider.h"

namespace game {

using namespace engine;

namespace {

// Pairs of English name and own name. The lookup compares exactly, so the first text must match
// the localisation's spelling, brackets included.
constexpr std::pair<std::string_view, std::string_view> kOwnNames[] = {
    {"English", "English"},
    {"Danish", "Dansk"},
    {"German", "Deutsch"},
    {"Greek", "Ελληνικά"},
    {"Spanish", "Español"},
    {"French", "Français"},
    {"Indonesian", "Bahasa Indonesia"},
    {"Italian", "Italiano"},
    {"Japanese", "日本語"},
    {"Korean", "한국어"},
    {"Malay", "Bahasa Melayu"},
    {"Dutch", "Nederlands"},
    {"Norwegian", "Norsk"},
    {"Portuguese", "Português"},
    {"Russian", "Русский"},
    {"Swedish", "Svenska"},
    {"Thai", "ไทย"},
    {"Turkish", "Türkçe"},
    {"Chinese (Simplified)", "简体中文"},
    {"Chinese (Traditional)", "繁體中文"},
};

}  // namespace

void SettingsPanel::Reflect(TypeBuilder<SettingsPanel>& t) {
    t.Field("sensitivitySlider", &SettingsPanel::sensitivitySlider)
        .Field("currentLanguageColor", &SettingsPanel::currentLanguageColor)
        .Method("SelectLanguage", &SettingsPanel::SelectLanguage)
        .Method("Open", &SettingsPanel::Open)
        .Method("Close", &SettingsPanel::Close);
}

std::string SettingsPanel::OwnName(std::string_view language) {
    for (const auto& [english, own] : kOwnNames) {
        if (english == language) return std::string(own);
    }
    return std::string(language);
}

std::string SettingsPanel::LanguageOf(const Button& button) {
    for (const ClickEntry& entry : button.onClick) {
        const auto* language = std::get_if<std::string>(&entry.arg);
        // Type, method and a text argument must all fit; the first such entry decides, and later
        // ones are not looked at.
        if (entry.type == "SettingsPanel" && entry.method == "SelectLanguage" && language) {
            return *language;
        }
    }
    return {};
}

void SettingsPanel::OnActivate() {
    MarkCurrentLanguage();
}

// Must run before any button is marked: it records the present colour and boldness as the look to
// restore. It runs once, so buttons added to the panel afterwards are not picked up.
void SettingsPanel::FindChoices() {
    choicesFound_ = true;
    for (Button* button : Object().GetComponentsInChildren<Button>(true)) {
        std::string language = LanguageOf(*button);
        if (language.empty()) continue;
        Choice choice{*button, {}, std::move(language), button->color, false};
        const std::vector<Label*> captions = button->Object().GetComponentsInChildren<Label>(true);
        // Only the first label counts as the caption; a button without one keeps an empty
        // reference and just changes colour.
        if (!captions.empty()) {
            choice.caption = *captions.front();
            choice.bold = captions.front()->bold;
        }
        choices_.push_back(std::move(choice));
    }
}

void SettingsPanel::MarkCurrentLanguage() {
    if (!choicesFound_) FindChoices();
    const std::string& current = Localisation::Get().Current();
    for (const Choice& choice : choices_) {
        const bool mark = choice.language == current;
        if (choice.button) choice.button->color = mark ? currentLanguageColor : choice.color;
        // A caption that was bold from the start stays bold when its language is not the current
        // one.
        if (choice.caption) choice.caption->bold = mark || choice.bold;
    }
}

void SettingsPanel::OnFirstFrame() {
    if (!sensitivitySlider) return;
    // The range of 0.25 to 3 is set before the value, so the stored factor, or 1 when there is
    // none, meets the final limits.
    sensitivitySlider->SetMinValue(keys::kLookSensitivityMin);
    sensitivitySlider->SetMaxValue(keys::kLookSensitivityMax);
    sensitivitySlider->SetValue(
        Game().Settings().GetFloat(keys::kLookSensitivity, keys::kLookSensitivityDefault));
    sensitivitySlider->AddDragFinishedHandler([this] { StoreSensitivity(); });
}

void SettingsPanel::SelectLanguage(std::string language) {
    // The selection comes first because the marking reads the current language back from the
    // localisation.
    Localisation::Get().Select(language);
    MarkCurrentLanguage();
}

void SettingsPanel::Open() {
    Object().SetActive(true);
    // Marks here as well, so the result does not depend on the activation step, for example when
    // the object was already active.
    MarkCurrentLanguage();
}

void SettingsPanel::Close() {
    Object().SetActive(false);
}

// Reads the slider without a test: its one caller is the drag handler, which is registered only
// when the slider exists.
void SettingsPanel::StoreSensitivity() {
    Game().Settings().SetFloat(keys::kLookSensitivity, sensitivitySlider->Value());
}

}  // namespace game
