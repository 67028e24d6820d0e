#pragma once
// Init: the start-up component of scene 0. It switches the diagnostic log off, writes the
// first-start values when "Version1" is absent (level 0 unlocked and every other locked, two
// blue gems and one purple, then "Version1", then the interface language from the device's
// language), and loads "Menu". The first start writes only keys the store does not hold at all:
// a file that lost its "Version1" keeps the progress, gems and language it still has.

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/services/DeviceFacts.h"

namespace game {

class Init : public engine::Component {
    ENGINE_COMPONENT(Init, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<Init>&) {}

    /// The scene the start-up opens.
    static constexpr std::string_view kMenuScene = "Menu";
    /// Gems given at first start.
    static constexpr int kFirstBlueDiamonds = 2;
    static constexpr int kFirstPurpleDiamonds = 1;

    /// Position in the localisation's known-language list that a system language picks (0 for
    /// every language without its own column).
    static int LanguagePosition(engine::SystemLanguage language);

    /// Creation step.
    void OnCreate() override;

private:
    static void WriteFirstStart();
    static void SelectDeviceLanguage();
};

}  // namespace game
