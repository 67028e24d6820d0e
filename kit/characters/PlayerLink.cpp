/*
 * Looks up the player controller through the main camera, the scene or a given object, starts
 * bullet time on the player it finds, and rolls chances.
 */
#include "kit/characters/PlayerLink.h"

#include "kit/GameSeams.h"
#include "kit/controls/CameraController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

game::FPSPlayer* FindLevelPlayer() {
    if (CameraController* camera = CameraController::Main()) {
        if (game::FPSPlayer* player = camera->FPSPlayerComponent.Get()) return player;
    }
    // TryCurrent lets this return null instead of relying on a running engine.
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindComponent<game::FPSPlayer>() : nullptr;
}

game::FPSPlayer* PlayerOf(engine::SceneObject& user) {
    if (auto* player = user.GetComponentInParent<game::FPSPlayer>()) return player;
    return user.GetComponentInChildren<game::FPSPlayer>();
}

bool StartPlayerBulletTime(float seconds) {
    game::FPSPlayer* player = FindLevelPlayer();
    if (!player) return false;
    player->StartSequence(player->ActivateBulletTime(seconds));
    return true;
}

bool RollChance(float chance) {
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    // The comparison is strict: with a chance of 0.25, a draw of 0.2 succeeds and a draw of 0.25
    // fails.
    return engine::Random::Value() < chance;
}

}  // namespace kit
