/*
 * Finds the player controller, for the whole level or starting from one object, and starts bullet
 * time through the level-wide lookup. Each lookup tries one place first and turns to its second
 * only when the first gives null.
 */
#include "kit/characters/PlayerLink.h"

#include "kit/Player.h"
#include "kit/controls/CameraController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

Player* FindLevelPlayer() {
    if (CameraController* camera = CameraController::Main()) {
        if (Player* player = camera->FPSPlayerComponent.Get()) return player;
    }
    // With no current engine the result is null, so callers need the same null check as for a
    // level without a player.
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindComponent<Player>() : nullptr;
}

Player* PlayerOf(engine::SceneObject& user) {
    if (auto* player = user.GetComponentInParent<Player>()) return player;
    return user.GetComponentInChildren<Player>();
}

bool StartPlayerBulletTime(float seconds) {
    Player* player = FindLevelPlayer();
    if (!player) return false;
    player->StartSequence(player->ActivateBulletTime(seconds));
    return true;
}

bool RollChance(float chance) {
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    return engine::Random::Value() < chance;
}

}  // namespace kit
