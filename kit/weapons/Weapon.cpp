/*
 * Turns the state of the fire button into shots: drawn and released, fired on the press, cast as a
 * ray or swung in melee. OnFrame runs the rules each frame and either starts a reload, advances
 * the draw through UpdateDraw, or calls Shoot, which stamps both clocks and starts a sequence. The
 * shot steps further down are small pieces that share the weapon's fields, above all fireHoldMult,
 * which has to be set before LaunchImpulse reads it. Ray shots and swings go through CastShot,
 * which passes what it strikes to HitObject. The flags drawing_, shooting, meleeActive and
 * lastReload keep these activities from overlapping.
 */
#include "kit/weapons/Weapon.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "kit/Player.h"
#include "kit/Projectile.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/DamageReceiver.h"
#include "kit/characters/FallingApple.h"
#include "kit/characters/LocationDamage.h"
#include "kit/characters/MineObject.h"
#include "kit/characters/PlayerLink.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/MovementController.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/OneShotAudio.h"
#include "kit/weapons/WeaponEffects.h"
#include "kit/weapons/WeaponHolder.h"
#include "kit/weapons/WeaponPivot.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"

namespace kit {

namespace {

/// Slack in comparisons of clock readings with stored shot times, s.
constexpr double kTimeTolerance = 1e-5;

/// The player's view: the main camera's transform, or null without one.
Transform* ViewTransform() {
    Camera* camera = Camera::Main();
    return camera ? &camera->GetTransform() : nullptr;
}

/// Unit vector, or `fallback` for a zero one.
Vec3 Unit(const Vec3& v, const Vec3& fallback) {
    const float length = glm::length(v);
    // Lengths up to 1e-6 count as zero, which keeps the division from blowing up on a degenerate
    // vector.
    return length > 1e-6f ? v / length : fallback;
}

}  // namespace

void Weapon::Reflect(TypeBuilder<Weapon>& t) {
    // The strings are the names the fields are known by outside the code, so renaming one breaks
    // data that uses it. Run-time state such as shooting and shootStartTime is registered beside
    // the tuning values, while shotsFired and the private draw state are not.
    t.Field("CurrentArrowRef", &Weapon::CurrentArrowRef)
        .Field("ammo", &Weapon::ammo)
        .Field("bulletsLeft", &Weapon::bulletsLeft)
        .Field("doReload", &Weapon::doReload)
        .Field("projectilePoolIndex", &Weapon::projectilePoolIndex)
        .Field("projectileCount", &Weapon::projectileCount)
        .Field("projSpawnForward", &Weapon::projSpawnForward)
        .Field("projectileForce", &Weapon::projectileForce)
        .Field("minimumProjForce", &Weapon::minimumProjForce)
        .Field("pullProjectileForce", &Weapon::pullProjectileForce)
        .Field("projectileSpin", &Weapon::projectileSpin)
        .Field("shotSpread", &Weapon::shotSpread)
        .Field("fireHoldMult", &Weapon::fireHoldMult)
        .Field("projectile", &Weapon::projectile)
        .Field("FPSPlayerComponent", &Weapon::FPSPlayerComponent)
        .Field("shotOrigin", &Weapon::shotOrigin)
        .Field("fireOnRelease", &Weapon::fireOnRelease)
        .Field("maxHoldTime", &Weapon::maxHoldTime)
        .Field("fireRate", &Weapon::fireRate)
        .Field("shootStartTime", &Weapon::shootStartTime)
        .Field("shooting", &Weapon::shooting)
        .Field("drawSound", &Weapon::drawSound)
        .Field("fireSound", &Weapon::fireSound)
        .Field("soundVolume", &Weapon::soundVolume)
        .Field("zoomFOV", &Weapon::zoomFOV)
        .Field("canZoom", &Weapon::canZoom)
        .Field("zoomIsBlock", &Weapon::zoomIsBlock)
        .Field("showZoomedCrosshair", &Weapon::showZoomedCrosshair)
        .Field("showAimingCrosshair", &Weapon::showAimingCrosshair)
        .Field("unarmed", &Weapon::unarmed)
        .Field("blockDefenseAmt", &Weapon::blockDefenseAmt)
        .Field("onlyBlockMelee", &Weapon::onlyBlockMelee)
        .Field("blockCoverage", &Weapon::blockCoverage)
        .Field("blockSound", &Weapon::blockSound)
        .Field("hitCancelsBlock", &Weapon::hitCancelsBlock)
        .Field("damage", &Weapon::damage)
        .Field("force", &Weapon::force)
        .Field("range", &Weapon::range)
        .Field("meleeRange", &Weapon::meleeRange)
        .Field("rayMask", &Weapon::rayMask)
        .Field("meleeSwingDelay", &Weapon::meleeSwingDelay)
        .Field("meleeActive", &Weapon::meleeActive)
        .Field("bulletsPerClip", &Weapon::bulletsPerClip)
        .Field("bulletsToReload", &Weapon::bulletsToReload)
        .Field("reloadLastTime", &Weapon::reloadLastTime)
        .Field("reloadLastStartTime", &Weapon::reloadLastStartTime)
        .Field("lastReload", &Weapon::lastReload)
        .Field("haveWeapon", &Weapon::haveWeapon)
        .Field("dropWillDupe", &Weapon::dropWillDupe)
        .Field("addsToTotalWeaps", &Weapon::addsToTotalWeaps)
        .Method("CancelDraw", &Weapon::CancelDraw);
}

// --- Finding the kit around the weapon ---

void Weapon::FindPlayer() {
    // A player that is already assigned is kept; the level search only fills an empty reference.
    if (!FPSPlayerComponent) FPSPlayerComponent = FindLevelPlayer();
}

// Tries the cached reference, then the player's own link, then a component on the player's object,
// and last the weapon's parents. It is const and does not store what it finds; OnFirstFrame and
// OnFrame do that, so it also works before the first frame.
InputReader* Weapon::Input() const {
    if (InputReader* reader = input_.Get()) return reader;
    if (Player* player = FPSPlayerComponent.Get()) {
        if (InputReader* reader = player->InputComponent.Get()) return reader;
        if (InputReader* reader = player->GetComponent<InputReader>()) return reader;
    }
    return Object().GetComponentInParent<InputReader>();
}

WeaponHolder* Weapon::Holder() const {
    if (WeaponHolder* holder = holder_.Get()) return holder;
    return Object().GetComponentInParent<WeaponHolder>();
}

// Same ladder as Input(), but without a search of the player's object: cache, the player's link,
// then the parents.
WeaponEffects* Weapon::Effects() const {
    if (WeaponEffects* effects = effects_.Get()) return effects;
    if (Player* player = FPSPlayerComponent.Get()) {
        if (WeaponEffects* effects = player->WeaponEffectsComponent.Get()) return effects;
    }
    return Object().GetComponentInParent<WeaponEffects>();
}

WeaponPivot* Weapon::Pivot() const {
    if (WeaponPivot* pivot = pivot_.Get()) return pivot;
    if (Player* player = FPSPlayerComponent.Get()) {
        if (WeaponPivot* pivot = player->WeaponPivotComponent.Get()) return pivot;
    }
    return Object().GetComponentInParent<WeaponPivot>();
}

void Weapon::OnFirstFrame() {
    // The player comes first because Input, Effects and Pivot look through it before they fall
    // back to the parents.
    FindPlayer();
    input_ = Input();
    holder_ = Holder();
    effects_ = Effects();
    pivot_ = Pivot();
}

// --- Firing rules ---

bool Weapon::HasAmmo() const {
    // With doReload only the loaded rounds count: bulletsLeft 0 and ammo 5 means nothing to shoot
    // until a reload has moved rounds over.
    return doReload ? bulletsLeft >= 1 : ammo >= 1;
}

bool Weapon::ReadyToFire() const {
    if (!HasAmmo() || unarmed || lastReload || meleeActive) return false;
    // A weapon without a holder is treated as not switching.
    if (const WeaponHolder* holder = Holder(); holder && holder->switching) return false;
    // The tolerance absorbs the float the last shot's time is kept in.
    if (Time::Game() + kTimeTolerance < shootStartTime + fireRate) return false;
    // The second clock matters when game time runs fast: at a time scale of 5, a fireRate of 0.6 s
    // passes in 0.12 s of real time, and this test still holds the shot back until 0.16 s. The
    // initial value of -1e9 lets the first shot through.
    return Time::Real() - lastShotRealTime_ + kTimeTolerance >= kMinShotInterval;
}

void Weapon::OnFrame() {
    // The lookup is repeated while the reference is empty, so a reader that appears after the
    // first frame is still picked up.
    if (!input_) input_ = Input();
    const InputReader* input = input_.Get();
    const bool hold = input && input->fireHold;
    // Cleared before any branch below, so the button coming up is noticed even in a frame that
    // starts a reload.
    if (!hold) needsNewPress_ = false;

    // The check on shooting keeps a reload from starting in the middle of a draw, and the one on
    // lastReload keeps a running reload from being started again every frame.
    if (doReload && bulletsLeft < 1 && ammo >= 1 && !lastReload && !shooting) {
        StartSequence(Reload());
        return;
    }
    if (fireOnRelease) {
        UpdateDraw();
        return;
    }
    // Weapons that fire on the press: one shot whenever the rules allow while held.
    if (hold && !needsNewPress_ && ReadyToFire()) {
        // These weapons have no draw, so full strength is set here; otherwise LaunchImpulse would
        // use whatever value was left behind.
        fireHoldMult = 1;
        Shoot();
    }
}

void Weapon::UpdateDraw() {
    const InputReader* input = input_.Get();
    const bool hold = input && input->fireHold;
    // drawing_ is private while shooting is public, so a disagreement between the two shows that
    // the draw was ended from outside.
    if (drawing_ && !shooting) {
        // Someone outside cleared the draw (the level ended): it is dropped, and the bow waits
        // for the button to come up before it draws again.
        CancelDraw();
        return;
    }
    if (drawing_) {
        if (hold) {
            const double held = Time::Game() - drawStartTime_;
            // Half of a 1.2 s hold gives 0.5, and anything past 1.2 s stays at 1. A maxHoldTime of
            // 0 counts as a full draw at once, which also avoids dividing by zero.
            fireHoldMult = maxHoldTime > 0 ? Clamp01(static_cast<float>(held / maxHoldTime)) : 1.0f;
        } else if (input && Loosed(*input)) {
            ReleaseDraw();
        } else {
            // The button went off under the finger (a panel, the zoom slider) or the game is
            // paused: the arrow is let down, not shot.
            CancelDraw();
        }
        return;
    }
    if (hold && !needsNewPress_ && ReadyToFire()) StartDraw();
}

bool Weapon::Loosed(const InputReader& input) const {
    // At a time scale of 0 the end of a hold never counts as a release, so UpdateDraw cancels the
    // draw instead of shooting.
    if (Time::Scale() <= 0) return false;
    // Input written by code may leave the edges out: there the end of the hold is the release.
    return input.fireRelease || !input.readFromRig;
}

void Weapon::StartDraw() {
    drawing_ = true;
    shooting = true;
    drawStartTime_ = Time::Game();
    fireHoldMult = 0;
    // A spatial blend of 0 plays the clip in 2D, so the position and the two distances at the end
    // do not change how it sounds.
    OneShotAudio::Play(drawSound, OriginPoint(), soundVolume, 0, 1, 1, 500);
}

void Weapon::ReleaseDraw() {
    const double held = Time::Game() - drawStartTime_;
    // Worked out again because UpdateDraw updates the strength only in frames where the button is
    // held; this adds the time between the last of those and the release.
    fireHoldMult = maxHoldTime > 0 ? Clamp01(static_cast<float>(held / maxHoldTime)) : 1.0f;
    drawing_ = false;
    // Both flags drop before the checks below, so a release that is refused still ends the draw
    // and spends nothing.
    shooting = false;
    // Arrows may have been taken away while the bow was drawn.
    if (!HasAmmo()) return;
    if (const WeaponHolder* holder = Holder(); holder && holder->switching) return;
    Shoot();
}

void Weapon::CancelDraw() {
    // Only a draw that was really under way demands a new press. Calling this on an idle bow
    // leaves a held button free to start a draw.
    if (drawing_ || shooting) needsNewPress_ = true;
    drawing_ = false;
    shooting = false;
    fireHoldMult = 0;
}

// Checks no rules itself: callers must have made sure that there is ammunition and that no weapon
// switch is under way. Both clocks are stamped before the sequence starts, so ReadyToFire counts
// its intervals from this moment.
void Weapon::Shoot() {
    shootStartTime = static_cast<float>(Time::Game());
    lastShotRealTime_ = Time::Real();
    ++shotsFired;
    // A swing delay above 0 makes this a melee weapon, and the fire sequence is then not used.
    if (meleeSwingDelay > 0) {
        StartSequence(MeleeSwing());
        return;
    }
    StartSequence(FireOneShot());
}

void Weapon::OnDeactivate() {
    // Flags left set could keep ReadyToFire refusing shots once the weapon is active again. Unlike
    // CancelDraw, this does not ask for a new press, so a button still held may start a draw right
    // away.
    drawing_ = false;
    shooting = false;
    meleeActive = false;
    lastReload = false;
}

// --- Shot steps ---

void Weapon::PlayShotEffects() {
    OneShotAudio::Play(fireSound, OriginPoint(), soundVolume, 0, 1, 1, 500);
}

// There is no floor at zero here; the count stays valid because HasAmmo is checked before Shoot is
// called.
void Weapon::SpendArrow() {
    if (doReload) {
        bulletsLeft -= 1;
    } else {
        ammo -= 1;
    }
}

Weapon::ShotPlacement Weapon::PlacementNow() const {
    ShotPlacement p;
    const Transform* view = ViewTransform();
    // Without a main camera the shot leaves from the origin point with the weapon's own rotation.
    if (!view) {
        p.position = OriginPoint();
        p.rotation = GetTransform().Rotation();
        p.direction = Spread(LookDirection());
        return p;
    }
    p.rotation = view->Rotation();
    const CameraController* camera = view->Object().GetComponent<CameraController>();
    const Player* player = FPSPlayerComponent.Get();
    if (camera && camera->thirdPersonActive) {
        const Vec3 playerPosition = player ? player->GetTransform().Position() : view->Position();
        const float distance = glm::length(view->Position() - playerPosition);
        // With the camera 4 m from the player, the projectile starts 3.6 m ahead of the camera, so
        // it does not have to fly past the player from behind. Without a player the distance is 0
        // and it starts at the camera.
        p.position = view->Position() + view->Forward() * (kThirdPersonSpawnFraction * distance);
        // Third person uses the camera's forward as it is, with no spread.
        p.direction = view->Forward();
        return p;
    }
    const LookController* look = player ? player->MouseLookComponent.Get() : nullptr;
    const float forward = look && look->dzAiming ? kDeadZoneSpawnDistance : projSpawnForward;
    p.position = view->Position() + view->Forward() * forward;
    p.direction = Spread(LookDirection());
    return p;
}

Vec3 Weapon::Spread(const Vec3& direction) const {
    if (shotSpread <= 0) return direction;
    // A random direction within the cone of half-angle shotSpread around the aim.
    const float angle = Random::Range(0.0f, shotSpread) * kDeg2Rad;
    const float around = Random::Range(0.0f, 360.0f) * kDeg2Rad;
    // The offset is built around the local z axis and then turned onto the aim. With an angle of 1
    // degree and around at 90 degrees, local is about (0, 0.017, 1). Since the angle itself is
    // drawn evenly, shots gather towards the centre of the cone.
    const Quat aim = LookRotation(direction);
    const Vec3 local{std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around),
                     std::cos(angle)};
    return Unit(aim * local, direction);
}

SceneObject* Weapon::TakeProjectile(const ShotPlacement& placement) {
    // Cleared first, so a missing pool or a failed spawn leaves the reference empty instead of
    // pointing at the previous shot's object.
    projectile.Reset();
    ObjectPool* pool = ObjectPool::Find();
    if (!pool) return nullptr;
    SceneObject* object = pool->Spawn(projectilePoolIndex, placement.position, placement.rotation);
    projectile = object;
    return object;
}

// The capsule comes from the player's movement controller, found by link or on the player's
// object; without one nothing is changed. The pool can replace a destroyed member with a fresh
// instance, so having done this for earlier shots does not cover the object in hand.
void Weapon::IgnorePlayerBody(SceneObject& object) const {
    const Player* player = FPSPlayerComponent.Get();
    const MovementController* movement = player ? player->FPSWalkerComponent.Get() : nullptr;
    if (!movement && player) movement = player->GetComponent<MovementController>();
    CapsuleCollider* capsule = movement ? movement->Capsule() : nullptr;
    if (!capsule) return;
    // Walked in place (every shot does this): no lists of colliders are made.
    object.VisitDepthFirst(true, [capsule](const SceneObject& o) {
        for (Component* c : o.Components()) {
            if (auto* collider = dynamic_cast<Collider*>(c)) {
                Physics::IgnoreCollision(*collider, *capsule, true);
            }
        }
        return true;
    });
}

float Weapon::LaunchImpulse() const {
    // With a force of 40 and a minimum of 10, a half draw gives 40 × 0.5 + 10 = 30 N·s and a full
    // draw gives 50.
    return pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce
                               : projectileForce;
}

void Weapon::Launch(SceneObject& object, const Vec3& direction) const {
    RigidBody* body = object.GetComponent<RigidBody>();
    if (!body) return;
    // A pooled object may still carry motion from its last flight, which would add to the new
    // impulse.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->AddForce(Unit(direction, axes::kForward) * LaunchImpulse(), ForceMode::Impulse);
    if (projectileSpin > 0) {
        // Each axis gets its own random value, so projectileSpin bounds the axes one by one.
        body->SetAngularVelocity({Random::Range(-projectileSpin, projectileSpin),
                                  Random::Range(-projectileSpin, projectileSpin),
                                  Random::Range(-projectileSpin, projectileSpin)});
    }
}

void Weapon::CastShot(bool melee) {
    const Transform* view = ViewTransform();
    // The ray starts at the camera, so it follows the centre of the view; shotOrigin is used only
    // when there is no camera.
    const Vec3 origin = view ? view->Position() : OriginPoint();
    // A swing goes exactly along the aim; only ray shots get spread.
    const Vec3 direction = melee ? LookDirection() : Spread(LookDirection());
    RaycastHit hit;
    if (Physics::Raycast(origin, direction, hit, melee ? meleeRange : range, rayMask,
                         QueryTriggers::Ignore)) {
        HitObject(hit, direction, melee);
    }
}

Sequence Weapon::MeleeSwing() {
    meleeActive = true;
    PlayShotEffects();
    co_await WaitGame{meleeSwingDelay};
    // The ray is cast after the delay, so the swing lands where the player is looking then, not
    // where it began.
    CastShot(true);
    meleeActive = false;
}

Sequence Weapon::Reload() {
    lastReload = true;
    reloadLastStartTime = static_cast<float>(Time::Game());
    Player* player = FPSPlayerComponent.Get();
    if (AimingView* view = player ? player->IronsightsComponent.Get() : nullptr)
        view->reloading = true;
    co_await WaitGame{reloadLastTime};
    // Counts are read after the wait, so rounds gained or lost meanwhile are included. The floor
    // of 0 covers a magazine holding more than its size.
    const int room = std::max(bulletsPerClip - bulletsLeft, 0);
    // The smallest of the three wins: with 4 per reload, room for 6 and 3 in reserve, 3 are loaded
    // and the reserve drops to 0.
    const int loaded = std::min({bulletsToReload, room, ammo});
    bulletsLeft += loaded;
    ammo -= loaded;
    lastReload = false;
    if (AimingView* view = player ? player->IronsightsComponent.Get() : nullptr)
        view->reloading = false;
}

// --- Hits by ray ---

void Weapon::HitObject(const RaycastHit& hit, const Vec3& direction, bool melee) {
    Collider* collider = hit.collider.Get();
    if (!collider) return;
    const Vec3 dir = Unit(direction, axes::kForward);
    // Kinematic bodies are not moved by forces, so they get no push.
    if (RigidBody* body = hit.rigidbody.Get(); body && !body->IsKinematic()) {
        body->AddForceAtPosition(dir * force, hit.point, ForceMode::Impulse);
    }
    Player* player = FPSPlayerComponent.Get();
    const Transform* view = ViewTransform();
    SceneObject& struck = collider->Object();
    // Only the struck collider's own object is searched, so a receiver on a parent is not found
    // from here.
    if (DamageReceiver* receiver = struck.GetComponent<DamageReceiver>()) {
        DamageHit damageHit;
        damageHit.amount = damage;
        damageHit.direction = dir;
        damageHit.attackerPosition = view ? view->Position() : OriginPoint();
        damageHit.attacker = player ? &player->Object() : &Object();
        damageHit.fromPlayer = true;
        damageHit.melee = melee;
        receiver->ApplyDamage(damageHit);
        // The hit marker shows for living things and the few targets that react to any hit.
        const bool marks =
            dynamic_cast<CharacterDamage*>(receiver) || dynamic_cast<LocationDamage*>(receiver) ||
            dynamic_cast<FallingApple*>(receiver) || dynamic_cast<MineObject*>(receiver);
        if (marks && player) player->UpdateHitTime();
    }
    // Impact effects are shown for every hit with a collider, whether or not something took
    // damage.
    if (WeaponEffects* effects = Effects())
        effects->ImpactEffects(*collider, hit.point, false, melee, hit.normal);
}

// --- Aim ---

Vec3 Weapon::LookDirection() const {
    // The pivot comes first because its aim can differ from the camera's forward; the weapon's own
    // forward is the last resort.
    if (const WeaponPivot* pivot = Pivot()) return pivot->AimForward();
    if (const Transform* view = ViewTransform()) return view->Forward();
    return GetTransform().Forward();
}

Vec3 Weapon::OriginPoint() const {
    if (const SceneObject* origin = shotOrigin.Get()) return origin->GetTransform().Position();
    if (const Transform* view = ViewTransform()) return view->Position();
    return GetTransform().Position();
}

}  // namespace kit
