#pragma once
// How the kit's characters, receivers and pickups reach the level's player controller: the
// player is the one the main camera's camera controller refers to (as every component of the
// game finds it), or else the first player controller of the scene.

#include "platform/engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace kit {

class Player;

/// The level's player controller, or null when the level has none. Main thread.
Player* FindLevelPlayer();

/// The player controller on `user` (the object a "PickUpItem" message names), on its parents
/// or its children; null when there is none.
Player* PlayerOf(engine::SceneObject& user);

/// Starts the player's bullet-time sequence for `seconds` of game time (ActivateBulletTime,
/// run on the player). Returns false when the level has no player.
bool StartPlayerBulletTime(float seconds);

/// True with probability `chance` (0..1) from the game's seeded random generator; a chance of
/// 0 or less never, 1 or more always (and neither draws a number).
bool RollChance(float chance);

}  // namespace kit
