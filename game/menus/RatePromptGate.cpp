/*
 * Holds one gate pointer, without owning it, and forwards the view question to it.
 */
#include "game/menus/RatePromptGate.h"

namespace game {

namespace {

RatePromptGate* registered = nullptr;

}  // namespace

void SetRatePromptGate(RatePromptGate* gate) {
    registered = gate;
}

bool ShotOwnsView() {
    return registered && registered->ShotOwnsView();
}

}  // namespace game
