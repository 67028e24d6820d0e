#pragma once
// PlayerObject: the girl every level holds, who must not be hit. At her first frame she takes
// the pose of the level (PoseTable.h) and keeps her limbs' rigid bodies kinematic so they follow
// the animation. When an arrow's ray hits one of her colliders (tagged "PlayerObject") the arrow
// calls Kill(): the level is lost, her animation freezes where it is, an optional effect shows,
// and one second of real time later her body falls as a ragdoll (limbs tagged "BreakAble" move
// to a new root object first, keeping their world placement).

#include <vector>

#include "game/arrow/Girl.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Sequence.h"

namespace engine {
class Animator;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class FPSPlayer;

class PlayerObject : public Girl {
    ENGINE_COMPONENT(PlayerObject, Girl)
public:
    static void Reflect(engine::TypeBuilder<PlayerObject>& t);

    /// Effect object activated at the hit; may be empty (authored).
    engine::Ref<engine::SceneObject> FX;
    /// The state machine on this object (taken at the first frame): pose trigger and speed.
    engine::Ref<engine::Animator> animator;
    /// The level's player (taken at the first frame).
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    /// Wiring and pose: registers with the player as its GirlObject, takes the animator, makes
    /// every rigid body of this object and its active descendants kinematic, and sets the pose
    /// row of the scene's name (trigger, then speed when the row has one).
    void OnFirstFrame() override;

    /// The hit, called by the arrow: sets the player's isGirlDead and runs CheckStats, hides the
    /// controls through the game-over panel (when present), stops her spinner and mover,
    /// freezes her animation, shows FX, and starts the ragdoll release. Not guarded against a
    /// second call: each call repeats every step.
    void Kill() override;

private:
    /// Waits one second of real time, moves the "BreakAble" limbs under a new root object
    /// (keeping their world placement), then makes every body of `r` non-kinematic.
    engine::Sequence KillForce(std::vector<engine::Ref<engine::RigidBody>> r);
    /// Every rigid body of this object and its active descendants.
    std::vector<engine::Ref<engine::RigidBody>> Bodies() const;
};

}  // namespace game
