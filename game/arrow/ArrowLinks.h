#pragma once
// How the arrow reaches what lies outside it: the level's player, the player's own body, and
// the girl an arrow strikes. Kept in one place so the arrow's flight and hit read plainly.

namespace engine {
class Collider;
}

namespace game {

class FPSPlayer;

/// The player of the level: the main camera's camera controller's player, or null.
FPSPlayer* FindShotPlayer();

/// Whether `collider` is the player's own body (the capsule of its movement component).
bool IsPlayerBody(const FPSPlayer& player, const engine::Collider& collider);

/// Kills the girl that `collider` belongs to (on its object or its nearest ancestor with one).
void KillGirlOf(engine::Collider& collider);

}  // namespace game
