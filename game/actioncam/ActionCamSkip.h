#pragma once
// ActionCamSkip: a tap skips the rest of the action camera. Once the shot's arrow has hit or
// broken something (FPSPlayer::ShotSkippable), a tap or click anywhere the interface does not
// take, Space or a controller's A ends the camera as the shot's own endings do
// (FPSPlayer::SkipShot: the view returns, bullet time ends and the level is judged). The press
// is taken: the rig's controls were off for the shot, and a control still held when they come
// back is no new press, so it never starts a draw. Before the arrow hits anything a tap does
// nothing.
//
// One per level, on the level's screens object.

#include "platform/engine/core/Component.h"

namespace game {

class FPSPlayer;

class ActionCamSkip : public engine::Component {
    ENGINE_COMPONENT(ActionCamSkip, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ActionCamSkip>& t);

    /// The level's player (taken at the first frame: during the action camera the main camera
    /// has no controller to ask).
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    void OnFirstFrame() override;
    /// Skips the shot on a press that went down this frame while it may be skipped.
    void OnFrame() override;

private:
    /// Takes every skipping press that went down this frame; true when there was one.
    bool TakePress();
};

}  // namespace game
