#pragma once
// LevelPrefsManager: the level's tuning, one per level scene. It holds the level's allowances as
// authored values (arrows, zoom strength, targets, look limits, the action camera's field of
// view) and writes them into the player and the kit's components at the level's first frame,
// showing the starting counts on the heads-up display.

#include "platform/engine/core/Component.h"

namespace game {

class FPSPlayer;

class LevelPrefsManager : public engine::Component {
    ENGINE_COMPONENT(LevelPrefsManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<LevelPrefsManager>& t);

    /// The level's tuning; set by its creation step (the next level's replaces it).
    static inline engine::Ref<LevelPrefsManager> Instance;

    /// The player, found at the first frame.
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    /// Arrow allowance; the creation step adds 5, so a level gets the authored value + 5.
    int ThisMaxArrow = 20;
    /// The smallest zoomed field of view the zoom slider reaches, degrees.
    float ThisMaxZoomFov = 40;
    /// Targets to break in this level.
    int ThisMaxTargets = 1;
    /// The look component's turn and tilt limits, degrees.
    float ThisMinX = -45;
    float ThisMaxX = 45;
    float ThisMinY = -45;
    float ThisMaxY = 60;
    /// The action camera's field of view, degrees (the camera mover uses at least 80).
    float ActionCamFov = 90;

    /// Adds `val` arrows to the bow; the labels are left as they are.
    void AddArrowsToBow(int val);

    /// Registers the instance and grants the 5 extra arrows.
    void OnCreate() override;
    /// Writes the arrow count, look limits and target count, and the HUD's two labels.
    void OnFirstFrame() override;
};

}  // namespace game
