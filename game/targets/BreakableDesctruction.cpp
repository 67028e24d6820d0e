#include "game/targets/BreakableDesctruction.h"

#include <fmt/format.h>

#include "game/arrow/ArrowObject.h"
#include "game/core/Tags.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/targets/PingPongDistance.h"
#include "kit/weapons/OneShotAudio.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/ui/Rotator.h"

namespace game {

using namespace engine;

namespace {

// The break sound's one-shot settings.
constexpr float kBreakVolume = 0.25f;
// A blend of 1 makes the sound fully positional, and a pitch of 1 plays the clip unchanged.
constexpr float kBreakSpatialBlend = 1;
constexpr float kBreakPitch = 1;
constexpr float kBreakMinDistance = 3;
constexpr float kBreakMaxDistance = 500;

// Bullet time during and after the hold.
constexpr float kHoldSpeed = 0.01f;
constexpr float kReleasedSpeed = 0.3f;

}  // namespace

void BreakableDesctruction::Reflect(TypeBuilder<BreakableDesctruction>& t) {
    t.Field("disableActionCam", &BreakableDesctruction::disableActionCam)
        .Field("Chunks", &BreakableDesctruction::Chunks)
        .Field("HidingObjs", &BreakableDesctruction::HidingObjs)
        .Field("Health", &BreakableDesctruction::Health)
        .Field("ExplosionForce", &BreakableDesctruction::ExplosionForce)
        .Field("ChunksRotation", &BreakableDesctruction::ChunksRotation)
        .Field("strength", &BreakableDesctruction::strength)
        .Field("BreakByClick", &BreakableDesctruction::BreakByClick)
        .Field("DestroyAftertime", &BreakableDesctruction::DestroyAftertime)
        .Field("time", &BreakableDesctruction::time)
        .Field("FX", &BreakableDesctruction::FX)
        .Field("AutoDestroy", &BreakableDesctruction::AutoDestroy)
        .Field("AutoDestTime", &BreakableDesctruction::AutoDestTime)
        .Field("FPSPlayerComponent", &BreakableDesctruction::FPSPlayerComponent)
        .Method("Crushing", &BreakableDesctruction::Crushing)
        .Method("DestructObject", &BreakableDesctruction::DestructObject);
}

void BreakableDesctruction::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
    // CallLater takes the method by the name registered in Reflect, and CancelCalls in Crushing
    // uses the same name to stop this timer.
    if (AutoDestroy) CallLater("Crushing", AutoDestTime);
    if (auto* source = GetComponent<AudioSource>()) source->SetPitch(Random::Range(0.7f, 1.1f));
    for (const Ref<SceneObject>& o : HidingObjs) {
        if (o) o->SetActive(true);
    }
}

void BreakableDesctruction::Crushing() {
    // A target counts once: the self-break timer after an arrow, or a second collider touched
    // in the same step, must not lower the count again.
    if (broken_) return;
    broken_ = true;
    CancelCalls("Crushing");

    Log::Write("Crushing Called");
    FPSPlayer& player = *FPSPlayerComponent;
    --player.targets;
    player.UpdateHUDTargets();
    // A break during a shot is judged when that shot returns the view; one while the player
    // has the view (an arrow still flying after its camera ended, a timed self-break) is
    // judged now, or nothing would ever judge it.
    if (player.HasView()) player.CheckStats();

    for (const Ref<SceneObject>& o : HidingObjs) {
        if (o) o->SetActive(false);
    }
    if (FX) FX->SetActive(true);
    GetComponent<MeshRenderer>()->SetEnabled(false);
    GetComponent<Collider>()->SetEnabled(false);
    GetComponent<RigidBody>()->SetKinematic(true);
    SpinChunks();
    StartSequence(ResetDrag(Chunks));
    if (DestroyAftertime) CallLater("DestructObject", time);
    // The pieces, the effect and the hidden objects stay in the level after the target goes.
    GetTransform().DetachChildren();
    PlayBreakSound();
    StopMotion();
}

void BreakableDesctruction::SpinChunks() {
    for (const Ref<SceneObject>& chunk : Chunks) {
        // Every entry of Chunks must exist and carry a rigid body. The chunk is activated first,
        // so its body is live when the torque is added.
        chunk->SetActive(true);
        RigidBody& body = *chunk->GetComponent<RigidBody>();
        // Separate draws give the z and x axes different spins. With ChunksRotation at 20 and a
        // draw of 3 the torque is -60, and the range is -100 to 100.
        const float a = Random::Range(-5.0f, 5.0f);
        body.AddRelativeTorque(Vec3(0, 0, 1) * -ChunksRotation * a);
        const float b = Random::Range(-5.0f, 5.0f);
        body.AddRelativeTorque(Vec3(1, 0, 0) * -ChunksRotation * b);
        body.drag = kChunkHoldDrag;
    }
}

void BreakableDesctruction::PlayBreakSound() {
    // The break sound is the target's own audio source's clip; a target authored without one
    // breaks silently (with an error line) rather than taking the rest of the break down.
    const AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        ErrorLog::Write(Object().Path() +
                        ": BreakableDesctruction has no AudioSource for its break sound");
        return;
    }
    // Played at the target's position through OneShotAudio rather than on the target's own source,
    // which goes away when DestructObject destroys the target.
    kit::OneShotAudio::Play(source->clip, GetTransform().Position(), kBreakVolume,
                            kBreakSpatialBlend, kBreakPitch, kBreakMinDistance, kBreakMaxDistance);
}

void BreakableDesctruction::StopMotion() {
    if (auto* spinner = GetComponent<Rotator>()) spinner->SetEnabled(false);
    if (auto* mover = GetComponent<PingPongDistance>()) mover->SetEnabled(false);
}

// Destroys just the target: Crushing detached the children before this delayed call could run.
void BreakableDesctruction::DestructObject() {
    Game().Destroy(Object());
}

// Takes the list by value, because the sequence outlives the call that starts it and a reference
// could dangle across the wait.
Sequence BreakableDesctruction::ResetDrag(std::vector<Ref<SceneObject>> rigidbodies) {
    // This is one second of game time, unlike the real-time wait in StayAndSpeedUpBulletTime.
    co_await WaitGame{1};
    for (const Ref<SceneObject>& o : rigidbodies) {
        // A chunk may have been destroyed during the wait.
        if (!o) continue;
        if (auto* body = o->GetComponent<RigidBody>()) body->drag = kChunkFreeDrag;
    }
}

void BreakableDesctruction::OnTriggerContact(Collider& other) {
    if (broken_) return;
    Log::Write(other.Tag());
    if (!other.Object().CompareTag(tags::kArrow)) return;
    ArrowObject* arrow = other.GetComponent<ArrowObject>();
    Crushing();
    if (!disableActionCam) {
        StartSequence(StayAndSpeedUpBulletTime(nullptr, 1));
        return;
    }
    Ref<ArrowObject>(arrow)->arrowTrail->SetEnabled(false);
    FPSPlayer& player = *FPSPlayerComponent;
    if (!player.ShotIsCurrent(arrow->shot)) return;
    player.DisableCinemaCamPlayer();
    player.DeActivateBulletTime();
    player.RestoreActionCamTransform();
}

// The parameter time hides the member of the same name, which is the delay before DestructObject.
// Waiting in real time keeps the hold at the given length whatever the game speed: the speed is
// 0.01 for that second and 0.3 afterwards.
Sequence BreakableDesctruction::StayAndSpeedUpBulletTime(Ref<ArrowObject> VAR, float time) {
    (void)VAR;
    FPSPlayerComponent->bulletTimeSpeed = kHoldSpeed;
    Log::Write(fmt::format("StayAndSpeedUpBulletTime waiting for {} and speed now is 0.002", time));
    co_await WaitReal{time};
    FPSPlayerComponent->bulletTimeSpeed = kReleasedSpeed;
    Log::Write(
        fmt::format("StayAndSpeedUpBulletTime wait completed {} and speed now is 0.2", time));
}

}  // namespace game
