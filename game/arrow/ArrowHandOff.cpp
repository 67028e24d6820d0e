// The arrow's part of the bow's fire sequence: between taking it from the pool and the launch
// impulse, the arrow takes the shot, the bow remembers it, the action camera's rig follows it,
// and kActionCamDelay s of real time after the launch the arrow's trail shows and the view
// switches to the action camera.

#include "game/arrow/ArrowObject.h"
#include "game/core/WaitSeconds.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "kit/controls/FollowCamera.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/TrailRenderer.h"

namespace game {

namespace {

/// The action-camera delay of one shot: after `time` s of real time, shows the arrow's trail
/// and switches the view to the action camera. Run on the bow, so it ends with the bow's object.
engine::Sequence EnableCinemaCamAfter(kit::Weapon* bow, engine::Ref<ArrowObject> arrowRef,
                                      float time) {
    // The entry belongs to the shot just fired and to its arrow, whatever is fired meanwhile.
    const int shot = arrowRef ? arrowRef->shot : 0;
    co_await engine::WaitReal{WaitSeconds(time)};
    ArrowObject* arrow = arrowRef.Get();
    // Nothing to follow: the arrow is gone, or a later shot has launched it again.
    if (!arrow || arrow->shot != shot) co_return;
    if (arrow->IsLive()) arrow->StartSequence(arrow->EnableTrail(ArrowObject::kTrailDelay));
    FPSPlayer* player = AsFPSPlayer(bow->FPSPlayerComponent.Get());
    if (!player) co_return;
    // A shot that has already returned the view (a flight into the empty sky times out on its
    // first frame), or that a newer shot replaced, never switches over: switching now would
    // leave the action camera on with nothing left to end it.
    if (shot != 0 ? player->ViewShot() != shot : arrow->restoreToPool) co_return;
    player->EnableCinemaCamPlayer();
}

}  // namespace

ArrowObject* CurrentArrow(const kit::Weapon& bow) {
    return dynamic_cast<ArrowObject*>(bow.CurrentArrowRef.Get());
}

void ArrowObject::HandOff(kit::Weapon& bow, int shotNumber) {
    shot = shotNumber;
    InitializeProjectile();
    bow.CurrentArrowRef = this;
    if (kit::Player* player = bow.FPSPlayerComponent.Get()) {
        if (kit::FollowCamera* rig = player->autoCam.Get()) rig->SetTarget(&GetTransform());
    }
    if (auto* trail = GetComponent<engine::TrailRenderer>()) trail->SetEnabled(false);
    bow.StartSequence(EnableCinemaCamAfter(&bow, this, kActionCamDelay));
    engine::Log::Write("Current Arrow Ref is set in WeaponBehaviour");

    damageAddAmt = damageAdd * bow.fireHoldMult;
    // The strength of the draw as a share of the full-draw force.
    velFactor = bow.projectileForce != 0
                    ? (bow.projectileForce * bow.fireHoldMult) / bow.projectileForce
                    : bow.fireHoldMult;
    objectPoolIndex = bow.projectilePoolIndex;
}

}  // namespace game
