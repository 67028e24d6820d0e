/*
 * Keeps one pointer to the screens' implementation without owning it; whoever registers it must
 * keep it alive until it is replaced or cleared.
 */
#include "game/player/PlayerScreens.h"

#include "platform/engine/core/Ref.h"

namespace game {

namespace {

PlayerScreens* registered = nullptr;

}  // namespace

void SetPlayerScreens(PlayerScreens* screens) {
    registered = screens;
}

PlayerScreens* FindPlayerScreens() {
    return registered;
}

PlayerScreens& GetPlayerScreens() {
    if (!registered) throw engine::MissingReference("PlayerScreens");
    return *registered;
}

}  // namespace game
