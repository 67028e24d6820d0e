/*
 * Compares the stored gem counts with those last written and updates only the labels that differ.
 */
#include "game/screens/GemCountDisplay.h"

#include <string>

#include "game/core/SettingsKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Label.h"

namespace game {

using namespace engine;

void GemCountDisplay::Reflect(TypeBuilder<GemCountDisplay>& t) {
    t.Field("blueLabel", &GemCountDisplay::blueLabel)
        .Field("purpleLabel", &GemCountDisplay::purpleLabel)
        .Method("Refresh", &GemCountDisplay::Refresh);
}

namespace {

void Show(const Ref<Label>& label, int count, std::optional<int>& shown) {
    // An unset optional never equals a number, so a first count of 0 is still written as "0". With
    // no label nothing is recorded, so a label assigned later gets its text.
    if (!label || shown == count) return;
    label->text = std::to_string(count);
    shown = count;
}

}  // namespace

void GemCountDisplay::Refresh() {
    const StoredSettings& settings = Game().Settings();
    Show(blueLabel, settings.GetInt(keys::kBlueDiamonds, 0), shownBlue_);
    Show(purpleLabel, settings.GetInt(keys::kPurpleDiamonds, 0), shownPurple_);
}

}  // namespace game
