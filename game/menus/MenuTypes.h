#pragma once
// The menus' component classes: start-up, level select, audio and adverts, small menus.

namespace game {

/// Registers every component class of game/menus with the type registry, and the level fade's
/// interstitial (InterstitialLink) with the kit (idempotent).
void RegisterMenuTypes();

}  // namespace game
