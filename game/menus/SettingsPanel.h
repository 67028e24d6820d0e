#pragma once
// SettingsPanel: the menu's settings: the volume slider (a VolumeManager), a language choice
// that lists the known languages by their own names, and the look sensitivity. Choosing a
// language goes through the localisation's Select, which stores "Language" and relabels the
// texts; the sensitivity is stored under "settings.lookSensitivity" when a drag ends.

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"

namespace engine {
class Slider;
}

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

    /// First-frame step: puts the sensitivity slider at the stored value.
    void OnFirstFrame() override;

    /// Makes `language` (an English name of the known list) the interface language.
    void SelectLanguage(std::string language);
    void Open();
    void Close();

private:
    void StoreSensitivity();
};

}  // namespace game
