// The bow's fire sequence, as the archery game has it: every shot switches bullet time on, a
// launched arrow is handed to its arrow component (remembered as the current arrow and followed
// by the action camera's rig), and kActionCamDelay s of real time after the launch the arrow's
// trail shows and the view switches to the action camera.

#include "game/arrow/ArrowObject.h"
#include "game/core/WaitSeconds.h"
#include "game/player/FPSPlayer.h"
#include "kit/controls/FollowCamera.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/TrailRenderer.h"

namespace kit {

namespace {

/// Real time from the action camera's switch to the trail's reappearance, s.
constexpr float kTrailDelay = 0.02f;

/// The arrow's part of a shot, between taking it from the pool and the launch impulse.
void HandOff(Weapon& bow, game::ArrowObject& arrow, int shot) {
    arrow.shot = shot;
    arrow.InitializeProjectile();
    bow.CurrentArrowRef = arrow;
    game::FPSPlayer* player = bow.FPSPlayerComponent.Get();
    if (player) {
        if (FollowCamera* rig = player->autoCam.Get()) rig->SetTarget(&arrow.GetTransform());
    }
    if (auto* trail = arrow.GetComponent<TrailRenderer>()) trail->SetEnabled(false);
    bow.StartSequence(bow.EnableCinemaCamAfter(Weapon::kActionCamDelay));
    Log::Write("Current Arrow Ref is set in WeaponBehaviour");

    arrow.damageAddAmt = arrow.damageAdd * bow.fireHoldMult;
    // The strength of the draw as a share of the full-draw force.
    arrow.velFactor = bow.projectileForce != 0
                          ? (bow.projectileForce * bow.fireHoldMult) / bow.projectileForce
                          : bow.fireHoldMult;
    arrow.objectPoolIndex = bow.projectilePoolIndex;
}

}  // namespace

Sequence Weapon::FireOneShot() {
    game::FPSPlayer* player = FPSPlayerComponent.Get();
    if (player && !player->bulletTimeActive) {
        player->bulletTimeActive = true;
        Log::Write("Bullet Time Activated at fire one shot");
    }
    // From the release until it returns the view, the view belongs to this shot.
    const int shot = player ? player->BeginShot() : 0;
    PlayShotEffects();
    SpendArrow();

    if (projectilePoolIndex == 0) {
        CastShot(false);
        co_return;
    }
    for (int i = 0; i < projectileCount; ++i) {
        const ShotPlacement placement = PlacementNow();
        SceneObject* object = TakeProjectile(placement);
        if (!object) continue;
        IgnorePlayerBody(*object);
        if (auto* arrow = object->GetComponent<game::ArrowObject>()) HandOff(*this, *arrow, shot);
        Launch(*object, placement.direction);
    }
}

Sequence Weapon::EnableCinemaCamAfter(float time) {
    // The entry belongs to the shot just fired and to its arrow, whatever is fired meanwhile.
    const Ref<game::ArrowObject> arrowRef = CurrentArrowRef;
    const int shot = arrowRef ? arrowRef->shot : 0;
    co_await WaitReal{game::WaitSeconds(time)};
    game::ArrowObject* arrow = arrowRef.Get();
    // Nothing to follow: the arrow is gone, or a later shot has launched it again.
    if (!arrow || arrow->shot != shot) co_return;
    if (arrow->IsLive()) arrow->StartSequence(arrow->EnableTrail(kTrailDelay));
    game::FPSPlayer* player = FPSPlayerComponent.Get();
    if (!player) co_return;
    // A shot that has already returned the view (a flight into the empty sky times out on its
    // first frame), or that a newer shot replaced, never switches over: switching now would
    // leave the action camera on with nothing left to end it.
    if (shot != 0 ? player->ViewShot() != shot : arrow->restoreToPool) co_return;
    player->EnableCinemaCamPlayer();
}

}  // namespace kit
