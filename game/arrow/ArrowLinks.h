#pragma once
// How the arrow reaches what lies outside it: the player's own body and the girl an arrow
// strikes (the level's player is FindPlayer's). Kept in one place so the arrow's flight and
// hit read plainly.

namespace engine {
class Collider;
}

namespace game {

class FPSPlayer;

/// Whether `collider` is the player's own body (the capsule of its movement component).
bool IsPlayerBody(const FPSPlayer& player, const engine::Collider& collider);

/// Kills the girl that `collider` belongs to (on its object or its nearest ancestor with one).
void KillGirlOf(engine::Collider& collider);

}  // namespace game
