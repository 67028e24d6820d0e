#pragma once
// How a component finds the level's player: the main camera's camera controller refers to the
// player controller (its FPSPlayerComponent). There is one player per level and no registry;
// components keep the result in their own FPSPlayerComponent field at their first frame.

namespace kit {
class Player;
}

namespace game {

class FPSPlayer;

/// The player controller of the running level: the main camera's camera controller's player
/// reference. Null when there is no main camera, no camera controller on it, or no player
/// assigned to it. Main thread.
FPSPlayer* FindPlayer();

/// The game's player controller behind a kit reference to the player (the kit knows it as its
/// Player); null for null.
FPSPlayer* AsFPSPlayer(kit::Player* player);

}  // namespace game
