#pragma once
// BreakableDesctruction: a breakable target. When an arrow's trigger collider touches it (or,
// with AutoDestroy, AutoDestTime seconds of game time after its first frame) it breaks: the
// player's target count drops by one and the HUD shows it, its body vanishes, its pre-cut
// pieces (Chunks) appear and tumble away, FX shows, the break sound plays at its position, and
// its own object is destroyed `time` seconds of game time later. An arrow hit also shapes bullet
// time: it holds bullet time almost still for one real second (or, with disableActionCam, ends
// the action camera and bullet time at once).
//
// A target breaks once: a second Crushing of a broken target (the self-break timer after an
// arrow broke it, or a second collider touched in the same step) changes nothing.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Sequence.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class ArrowObject;
class FPSPlayer;

class BreakableDesctruction : public engine::Component {
    ENGINE_COMPONENT(BreakableDesctruction, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<BreakableDesctruction>& t);

    /// false: an arrow hit starts the bullet-time hold; true: it hides the arrow's trail and
    /// ends the action camera and bullet time at once.
    bool disableActionCam = false;
    /// The pre-cut pieces, inactive while the target is whole; each carries a rigid body.
    std::vector<engine::Ref<engine::SceneObject>> Chunks;
    /// Objects of the whole target: activated at the first frame, deactivated at the break.
    std::vector<engine::Ref<engine::SceneObject>> HidingObjs;
    /// Authored; no behaviour reads them.
    int Health = 100;
    float ExplosionForce = 200;
    /// Scale of the random spin given to each piece at the break.
    float ChunksRotation = 20;
    /// Authored; no behaviour reads them.
    float strength = 5;
    bool BreakByClick = false;
    /// Destroy the target's own object `time` s of game time after the break.
    bool DestroyAftertime = true;
    float time = 15;  ///< s of game time
    /// Effect object activated at the break; may be empty.
    engine::Ref<engine::SceneObject> FX;
    /// Break by itself AutoDestTime s of game time after the first frame.
    bool AutoDestroy = true;
    float AutoDestTime = 2;  ///< s of game time
    /// The level's player (taken at the first frame).
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    /// Set-up: the player, the self-break schedule, a random pitch for the break sound's source,
    /// and the whole target's objects shown.
    void OnFirstFrame() override;
    /// An arrow touched the target: break it and shape bullet time.
    void OnTriggerContact(engine::Collider& other) override;

    /// The break (also called by name by the self-break schedule). Does nothing once broken.
    void Crushing();
    /// Whether the target has broken.
    bool Broken() const { return broken_; }

    /// Linear drag of the pieces during their first game-time second, and afterwards.
    static constexpr float kChunkHoldDrag = 50;
    static constexpr float kChunkFreeDrag = 0.001f;

private:
    /// Destroys the target's own object (called by name after `time`).
    void DestructObject();
    /// After one second of game time, lowers the pieces' linear drag so they fall freely.
    engine::Sequence ResetDrag(std::vector<engine::Ref<engine::SceneObject>> rigidbodies);
    /// Holds bullet time near still for `time` s of real time, then eases it to 0.3. `VAR` is
    /// not read.
    engine::Sequence StayAndSpeedUpBulletTime(engine::Ref<ArrowObject> VAR, float time);

    void SpinChunks();
    void PlayBreakSound();
    void StopMotion();

    bool broken_ = false;
};

}  // namespace game
