#include "game/arrow/ArrowObject.h"

#include <string>

#include "game/arrow/ArrowLinks.h"
#include "game/core/ShotLog.h"
#include "game/core/Tags.h"
#include "game/core/WaitSeconds.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/OneShotAudio.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/TrailRenderer.h"

namespace game {

using engine::Time;

namespace {

/// Shot sound at launch: 2D, a little quieter than the bow.
constexpr float kShotVolume = 0.35f;
/// Launch ray's bullet-time speeds: towards a target or the girl, anything else, nothing.
constexpr float kSpeedTowardsTarget = 0.2f;
constexpr float kSpeedTowardsOther = 0.21f;
constexpr float kSpeedTowardsNothing = 0.5f;
/// A target or the girl just ahead, and the girl struck.
constexpr float kSpeedTargetAhead = 0.01f;
constexpr float kSpeedGirlStruck = 0.005f;
/// Trail start width after a launch into the empty sky, m.
constexpr float kSkyShotTrailWidth = 0.02f;
/// Slowest speed along which a flying arrow still turns, m/s.
constexpr float kMinTurnSpeed = 0.01f;

bool IsTargetOrGirl(const engine::Collider& c) {
    return c.Object().CompareTag(tags::kBreakAble) || c.Object().CompareTag(tags::kPlayerObject);
}

}  // namespace

void ArrowObject::Reflect(engine::TypeBuilder<ArrowObject>& t) {
    t.Field("bulletActiveTime", &ArrowObject::bulletActiveTime)
        .Field("restoreToPool", &ArrowObject::restoreToPool)
        .Field("shotTime", &ArrowObject::shotTime)
        .Field("arrowTrail", &ArrowObject::arrowTrail)
        .Field("myRigidbody", &ArrowObject::myRigidbody)
        .Field("hit", &ArrowObject::hit)
        .Field("falling", &ArrowObject::falling)
        .Field("damage", &ArrowObject::damage)
        .Field("damageAdd", &ArrowObject::damageAdd)
        .Field("force", &ArrowObject::force)
        .Field("damageAddAmt", &ArrowObject::damageAddAmt)
        .Field("FPSPlayerComponent", &ArrowObject::FPSPlayerComponent)
        .Field("hitTime", &ArrowObject::hitTime)
        .Field("waitDuration", &ArrowObject::waitDuration)
        .Field("objectPoolIndex", &ArrowObject::objectPoolIndex)
        .Field("hitCol", &ArrowObject::hitCol)
        .Field("myBoxCol", &ArrowObject::myBoxCol)
        .Field("emptyObject", &ArrowObject::emptyObject)
        .Field("initialColSize", &ArrowObject::initialColSize)
        .Field("drawHelperGizmos", &ArrowObject::drawHelperGizmos)
        .Field("hitCheckDist", &ArrowObject::hitCheckDist)
        .Field("rayMask", &ArrowObject::rayMask)
        .Field("velFactor", &ArrowObject::velFactor)
        .Method("InitializeProjectile", &ArrowObject::InitializeProjectile)
        .Method("DeleteEmptyObj", &ArrowObject::DeleteEmptyObj)
        .Method("RestoreThisArrowToPool", &ArrowObject::RestoreThisArrowToPool);
}

void ArrowObject::OnCreate() {
    // The pool instantiates its members under itself, so this is the scale in the pool's space.
    recordedScale_ = GetTransform().LocalScale();
}

// ---------------------------------------------------------------------------------------------
// Launch

void ArrowObject::InitializeProjectile() {
    engine::Log::Write("Initialized Projectile called");
    Object().SetTag(std::string(tags::kArrow));
    shotTime = Time::Real();
    // While the action camera is the main camera there is no controller to ask; the player of
    // the arrow's last flight is the same.
    if (FPSPlayer* shooter = FindPlayer()) FPSPlayerComponent = shooter;
    // A launch starts a new flight: a return scheduled by an earlier flight's time-out must not
    // pull this one out of the air (the pool may hand out an arrow still waiting for it).
    CancelCalls("RestoreThisArrowToPool");
    StopAllSequences();

    FPSPlayer& player = *FPSPlayerComponent;
    kit::OneShotAudio::Play(player.SloMoShoot, player.GetTransform().Position(), kShotVolume, 0, 1,
                            1, 500);

    arrowTrail = GetComponent<engine::TrailRenderer>();
    arrowTrail->endWidth = 0;
    arrowTrail->SetEnabled(true);

    restoreToPool = false;
    hit = false;
    falling = false;

    myRigidbody = GetComponent<engine::RigidBody>();
    myBoxCol = GetComponent<engine::BoxCollider>();
    myBoxCol->SetSize(initialColSize);
    myRigidbody->SetKinematic(false);
    myBoxCol->SetTrigger(true);

    if (engine::Transform* pool = PoolTransform()) GetTransform().SetParent(pool, true);
    GetTransform().SetLocalScale(FlightScale());
    DeleteEmptyObj();
    CastLaunchRay();
}

void ArrowObject::CastLaunchRay() {
    engine::RaycastHit launchHit;
    const engine::Transform& t = GetTransform();
    FPSPlayer& player = *FPSPlayerComponent;
    if (engine::Physics::Raycast(t.Position(), t.Forward(), launchHit, kLaunchRayLength, rayMask,
                                 engine::QueryTriggers::Collide)) {
        const engine::Collider& c = *launchHit.collider;
        WriteLine("Start Hit Ray Hit ", c.Tag());
        player.bulletTimeSpeed = IsTargetOrGirl(c) ? kSpeedTowardsTarget : kSpeedTowardsOther;
        return;
    }
    engine::Log::Write("Start Hit Ray Hit Did Not Hit anything");
    player.bulletTimeSpeed = kSpeedTowardsNothing;
    bulletActiveTime = 0;
    arrowTrail->startWidth = kSkyShotTrailWidth;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void ArrowObject::OnFrame() {
    if (hit) {
        FrameStuck();
        return;
    }
    FrameInFlight();
}

void ArrowObject::FrameStuck() {
    if (Time::Game() > hitTime + waitDuration) {
        if (engine::Transform* pool = PoolTransform()) GetTransform().SetParent(pool, true);
        if (engine::SceneObject* anchor = emptyObject.Get()) engine::Game().Destroy(*anchor);
        emptyObject.Reset();
        ReturnToPool();
    }
    // The object it stuck into was switched off (a broken target): the arrow drops.
    if (engine::Collider* c = hitCol.Get(); c && !c->IsLive()) {
        if (engine::RigidBody* body = myRigidbody.Get()) body->SetKinematic(false);
        if (engine::BoxCollider* box = myBoxCol.Get()) box->SetTrigger(false);
        falling = true;
    }
}

void ArrowObject::FrameInFlight() {
    engine::Transform& t = GetTransform();
    FPSPlayer& player = *FPSPlayerComponent;

    engine::RaycastHit ahead;
    if (engine::Physics::Raycast(t.Position(), t.Forward(), ahead, kLookAheadLength, rayMask,
                                 engine::QueryTriggers::Collide) &&
        IsTargetOrGirl(*ahead.collider)) {
        player.bulletTimeSpeed = kSpeedTargetAhead;
    }

    arrowRayHit = {};
    if (engine::Physics::Raycast(t.Position(), t.Forward(), arrowRayHit, HitRayLength(), rayMask,
                                 engine::QueryTriggers::Ignore)) {
        engine::Collider& c = *arrowRayHit.collider;
        if (c.Object().CompareTag(tags::kPlayerObject)) {
            player.bulletTimeSpeed = kSpeedGirlStruck;
            KillGirlOf(c);
        }
        HitTarget();
    }

    if (!falling) {
        // A body made kinematic by the hit reports no velocity, so the hit's tilt stays.
        const engine::Vec3 v = myRigidbody->Velocity();
        if (glm::length(v) > kMinTurnSpeed)
            t.SetRotation(engine::LookRotation(v, engine::axes::kUp));
    }

    // Strictly later: a frame that lands exactly on the limit does not count, however the clock
    // rounds it.
    if (!restoreToPool && Time::Real() > shotTime + bulletActiveTime + Time::kWaitEpsilon) {
        engine::Log::Write("Arrow is about to recycle");
        if (player.ShotIsCurrent(shot)) {
            player.DisableCinemaCamPlayer();
            player.DeActivateBulletTime();
            player.RestoreActionCamTransform();
        }
        CallLater("RestoreThisArrowToPool", kRestoreDelay);
        restoreToPool = true;
        bulletActiveTime = 5;
    }
}

void ArrowObject::OnTriggerContact(engine::Collider& other) {
    if (!Object().CompareTag(tags::kArrow) || !other.Object().CompareTag(tags::kBreakAble)) return;
    if (FPSPlayer* player = FPSPlayerComponent.Get()) player->ShotStruck(shot);
}

// ---------------------------------------------------------------------------------------------
// Pool and anchor

engine::Transform* ArrowObject::PoolTransform() const {
    kit::ObjectPool* pool = kit::ObjectPool::Find();
    return pool ? &pool->GetTransform() : nullptr;
}

void ArrowObject::ReturnToPool() {
    if (kit::ObjectPool* pool = kit::ObjectPool::Find()) pool->Return(objectPoolIndex, Object());
}

void ArrowObject::RestoreThisArrowToPool() {
    engine::Log::Write("Arrow Restored");
    if (engine::Transform* pool = PoolTransform()) GetTransform().SetParent(pool, true);
    ReturnToPool();
}

void ArrowObject::DeleteEmptyObj() {
    engine::SceneObject* anchor = emptyObject.Get();
    if (!anchor) return;
    // Leave first, so that the anchor's destruction does not take the arrow with it.
    if (engine::Transform* pool = PoolTransform()) {
        GetTransform().SetParent(pool, true);
    } else {
        GetTransform().SetParent(nullptr, true);
    }
    engine::Game().Destroy(*anchor);
    emptyObject.Reset();
}

// ---------------------------------------------------------------------------------------------
// Sequences

engine::Sequence ArrowObject::EnableTrail(float time) {
    co_await engine::WaitReal{WaitSeconds(time)};
    if (engine::TrailRenderer* trail = arrowTrail.Get()) trail->SetEnabled(true);
}

engine::Sequence ArrowObject::ApproachFOV(float time) {
    for (;;) {
        engine::Camera* cam = engine::Camera::Main();
        if (!cam || cam->fieldOfView > 80) co_return;
        cam->fieldOfView = engine::MoveTowards(cam->fieldOfView, 90, time * Time::RealDelta());
        co_await engine::NextFrame{};
    }
}

engine::Sequence ArrowObject::UntagArrow(float time) {
    co_await engine::WaitReal{WaitSeconds(time)};
    Object().SetTag(std::string(tags::kUntagged));
}

}  // namespace game
