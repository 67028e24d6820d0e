#pragma once
// ArrowObject: one arrow of the arrow pool, from the bow's launch until it goes back to the pool.
//
// The arrow is the kit's Projectile (kit/Projectile.h). The bow's fire sequence takes an idle
// arrow from the pool and hands it the shot (HandOff: InitializeProjectile() among the rest),
// then gives the rigid body its launch impulse. From then on the arrow runs its own life: the
// launch ray picks how slow bullet time gets, every frame the arrow turns along its velocity,
// looks ahead (slowing time further near a target or the girl) and casts a short hit ray; a hit
// sticks it (HitTarget); a flight that lasts too long hands the view back and the arrow returns
// to the pool a little later. The physics moves the arrow: nothing here integrates motion.
//
// States: idle (inactive in the pool); flying (tag "Arrow", simulated body, trigger collider);
// timed out (flying, restoreToPool set, back in the pool 3 s of game time later); stuck (`hit`,
// kinematic, maybe carried by its anchor object, "Untagged" 0.2 s of real time after the hit);
// falling (stuck, with a solid simulated body). A stuck arrow goes back to the pool at the first
// frame after `waitDuration` s of game time since the hit.
//
// Scale: the creation step records the arrow's local scale in the pool's space, and every
// launch sets the local scale to that recorded scale + kFlightScaleAdd, so all launches of all
// arrows have the same scale however often an arrow flies.

#include "kit/Projectile.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/physics/Physics.h"

namespace engine {
class BoxCollider;
class Collider;
class RigidBody;
class SceneObject;
class TrailRenderer;
}  // namespace engine

namespace game {

class FPSPlayer;

class ArrowObject : public kit::Projectile {
    ENGINE_COMPONENT(ArrowObject, kit::Projectile)
public:
    static void Reflect(engine::TypeBuilder<ArrowObject>& t);

    /// Added to the recorded local scale at every launch.
    static constexpr engine::Vec3 kFlightScaleAdd{7, 7, 0};
    /// Launch ray length, m.
    static constexpr float kLaunchRayLength = 150;
    /// Look-ahead ray length, m.
    static constexpr float kLookAheadLength = 1.7f;
    /// Game time from the flight time-out to the return to the pool, s.
    static constexpr double kRestoreDelay = 3;
    /// Real time from sticking to dropping the "Arrow" tag, s.
    static constexpr float kUntagDelay = 0.2f;
    /// Real time from sticking to the view's return to the player, s.
    static constexpr float kViewReturnDelay = 1;
    /// Real time from the launch to the action camera's switch, s.
    static constexpr float kActionCamDelay = 0.15f;
    /// Real time from the action camera's switch to the trail's reappearance, s.
    static constexpr float kTrailDelay = 0.02f;
    /// Distance from a character part's origin a stuck arrow is pulled to, m.
    static constexpr float kBodyPartDepth = 0.15f;

    /// Real time from launch to the flight time-out, s: 5, or 0 when the launch ray found
    /// nothing (set back to 5 by the time-out).
    int bulletActiveTime = 5;
    /// The flight time-out has run for this flight (cleared at launch).
    bool restoreToPool = false;
    /// Real time at launch, s.
    double shotTime = 0;
    /// The arrow's own trail, body and collider (taken at launch).
    engine::Ref<engine::TrailRenderer> arrowTrail;
    engine::Ref<engine::RigidBody> myRigidbody;
    /// The arrow has stuck into something (until the next launch).
    bool hit = false;
    /// The arrow is a free physics body; its orientation no longer follows its velocity.
    bool falling = false;
    /// Base damage handed to the damage receivers.
    float damage = 50;
    /// Read by the hand-off: damageAddAmt = damageAdd × draw strength.
    float damageAdd = 20;
    /// Impulse given to a struck rigid body, N·s.
    float force = 3;
    /// Extra damage of this shot (written by the hand-off).
    float damageAddAmt = 0;
    /// The player whose bullet time and action camera the arrow drives (taken at launch).
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    /// Game time of the hit, s.
    double hitTime = 0;
    /// Game time a stuck arrow stays before it returns to the pool, s.
    float waitDuration = 30;
    /// The arrow's pool index (written by the hand-off).
    int objectPoolIndex = 0;
    /// The shot that launched the arrow (written by the hand-off; 0 for a launch outside
    /// it). Once that shot has returned the view, the arrow no longer ends the action camera or
    /// bullet time: they belong to a newer shot, or to nobody.
    int shot = 0;
    /// The collider the arrow stuck into.
    engine::Ref<engine::Collider> hitCol;
    engine::Ref<engine::BoxCollider> myBoxCol;
    /// The anchor object that carries an arrow stuck into a moving body (owned by the arrow).
    engine::Ref<engine::SceneObject> emptyObject;
    /// Size given to the box collider at every launch, m before scale (authored).
    engine::Vec3 initialColSize{0.0015f, 0.0015f, 0.8f};
    /// Debug drawing switch (authored; drawn only by authoring tools).
    bool drawHelperGizmos = false;
    /// The last hit ray's result (empty collider when it met nothing).
    engine::RaycastHit arrowRayHit;
    /// Base length of the hit ray, m.
    float hitCheckDist = 0.4f;
    /// Layers all three rays test (authored).
    int rayMask = engine::kDefaultRaycastLayers;
    /// Strength of this shot (written by the hand-off); lengthens the hit ray.
    float velFactor = 0;

    /// The bow's hand-off (ArrowHandOff.cpp), after the pool and before the launch impulse: the
    /// arrow takes the shot's number and its launch (InitializeProjectile), the bow keeps it as
    /// its CurrentArrowRef, the action camera's follow rig targets it, its trail hides, the draw
    /// sets its extra damage, its strength and its pool index, and the bow starts the action
    /// camera's delay: kActionCamDelay s of real time later, unless the arrow has been launched
    /// again or the shot no longer owns the view, the trail shows again (kTrailDelay s on) and
    /// the view switches to the action camera.
    void HandOff(kit::Weapon& bow, int shotNumber) override;
    /// The stuck-arrow release (ArrowHit.cpp): detached to the top of the scene where it is, its
    /// body dynamic and awake, its box solid, tagged "Usable", `falling` set.
    void FallFree() override;
    /// The launch: called by the hand-off right after the arrow is taken from the pool and
    /// before the launch impulse. Tags the arrow "Arrow", plays the shot sound, resets the
    /// flight and sets the player's bullet-time speed from the launch ray.
    void InitializeProjectile();
    /// Leaves the anchor object (re-parented under the pool) and destroys it, if there is one.
    void DeleteEmptyObj();
    /// Shows the trail after `time` s of real time. Start it on this arrow.
    engine::Sequence EnableTrail(float time);
    /// Widens the main camera's view by at most `time` × real frame time degrees per frame,
    /// towards 90, until it is above 80 degrees. Start it on this arrow.
    engine::Sequence ApproachFOV(float time);

    /// Length of the hit ray for this shot, m.
    float HitRayLength() const { return hitCheckDist + hitCheckDist * 3 * velFactor; }
    /// The local scale every launch gives the arrow (recorded scale + kFlightScaleAdd).
    engine::Vec3 FlightScale() const { return recordedScale_ + kFlightScaleAdd; }

    void OnCreate() override;
    void OnFrame() override;
    /// A flying arrow that passes through a target (which breaks on it) tells the player its
    /// shot has broken something.
    void OnTriggerContact(engine::Collider& other) override;

private:
    /// Returns the arrow to the pool; called by name kRestoreDelay after the flight time-out.
    void RestoreThisArrowToPool();
    /// The hit resolution of the hit ray's hit in arrowRayHit.
    void HitTarget();
    /// Sets the tag "Untagged" after `time` s of real time.
    engine::Sequence UntagArrow(float time);

    void CastLaunchRay();
    void FrameStuck();
    void FrameInFlight();
    void StickAt(engine::Collider& collider);
    void AnchorTo(engine::Collider& collider);
    void DamageByLayer(engine::Collider& collider);
    /// The pool's transform (null when the level has no pool).
    engine::Transform* PoolTransform() const;
    void ReturnToPool();

    engine::Vec3 recordedScale_{1, 1, 1};
};

/// The arrow `bow` launched last (its CurrentArrowRef, which the kit knows as a Projectile), or
/// null before its first shot or once that arrow is gone.
ArrowObject* CurrentArrow(const kit::Weapon& bow);

}  // namespace game
