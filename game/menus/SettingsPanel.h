#pragma once
// SettingsPanel: the menu's settings: the volume slider (a VolumeManager), a language choice
// that lists the known languages by their own names, and the look sensitivity. Choosing a
// language goes through the localisation's Select, which stores "Language" and relabels the
// texts; the sensitivity is stored under "settings.lookSensitivity" when a drag ends.
//
// The panel marks the current language: the button of the panel whose authored click list
// selects it takes `currentLanguageColor` and a bold caption, the other language buttons their
// own colour and caption. It does so whenever it comes up and after each choice.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Button;
class Label;
class Slider;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
    ENGINE_COMPONENT(SettingsPanel, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<SettingsPanel>& t);

    /// A language's name in that language ("Deutsch" for "German"); the English name itself
    /// when the game has none for it.
    static std::string OwnName(std::string_view language);

    /// The sensitivity slider (authored).
    engine::Ref<engine::Slider> sensitivitySlider;
    /// The colour of the current language's button.
    engine::Color currentLanguageColor{0.95f, 0.62f, 0.20f, 1};

    /// Activation step: marks the current language.
    void OnActivate() override;
    /// First-frame step: puts the sensitivity slider at the stored value.
    void OnFirstFrame() override;

    /// Makes `language` (an English name of the known list) the interface language.
    void SelectLanguage(std::string language);
    void Open();
    void Close();
    /// Marks the button of the current language and unmarks the others.
    void MarkCurrentLanguage();
    /// The language the button selects by its authored click list; empty for none.
    static std::string LanguageOf(const engine::Button& button);

private:
    /// A language button of the panel, and its look before any mark.
    struct Choice {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Label> caption;
        std::string language;
        engine::Color color;
        bool bold = false;
    };

    void FindChoices();
    void StoreSensitivity();

    std::vector<Choice> choices_;
    bool choicesFound_ = false;
};

}  // namespace game
