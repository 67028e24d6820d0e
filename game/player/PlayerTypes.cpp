#include "game/player/PlayerTypes.h"

#include "game/menus/RatePromptGate.h"
#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "game/player/ZoomManager.h"
#include "platform/engine/core/Engine.h"

namespace game {

namespace {

/// A shot owns the view while any player of the level has handed it to a shot. The scene is
/// searched (inactive objects too): while the action camera is on, the main camera has no
/// controller to ask. The rate prompt asks once as it opens, and every frame only while a shot
/// keeps it waiting.
class PlayerShotGate final : public RatePromptGate {
public:
    bool ShotOwnsView() override {
        for (const FPSPlayer* player : engine::Game().FindComponents<FPSPlayer>(true)) {
            if (!player->HasView()) return true;
        }
        return false;
    }
};

}  // namespace

void RegisterPlayerTypes() {
    engine::TypeOf<FPSPlayer>();
    engine::TypeOf<LevelPrefsManager>();
    engine::TypeOf<ZoomManager>();
    static PlayerShotGate gate;
    SetRatePromptGate(&gate);
}

}  // namespace game
