/*
 * Hands clicks to a poller through one flag shared by all instances.
 */
#include "game/screens/ReplayButton.h"

namespace game {

namespace {

bool gRequested = false;

}  // namespace

void ReplayButton::Reflect(engine::TypeBuilder<ReplayButton>& t) {
    t.Method("ShowReplay", &ReplayButton::ShowReplay);
}

void ReplayButton::ShowReplay() {
    gRequested = true;
}

bool ReplayButton::TakeRequest() {
    const bool requested = gRequested;
    // Clearing on read merges several earlier clicks into one request.
    gRequested = false;
    return requested;
}

}  // namespace game
