// The arrow's hit resolution: what a hit ray's hit does. The view's return and the end of bullet
// time come first and always; then the arrow sticks (once per flight), pushes and rides a
// movable object, damages the kit's receivers chosen by the struck object's layer, shows the
// impact and, a moment later, stops being an "Arrow". Also the release of a stuck arrow whose
// object goes away (FallFree).

#include <string>

#include "game/arrow/ArrowLinks.h"
#include "game/arrow/ArrowObject.h"
#include "game/core/Layers.h"
#include "game/core/ShotLog.h"
#include "game/core/Tags.h"
#include "game/player/FPSPlayer.h"
#include "kit/characters/BreakableObject.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/ExplosiveObject.h"
#include "kit/characters/FallingApple.h"
#include "kit/characters/LocationDamage.h"
#include "kit/weapons/WeaponEffects.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/TrailRenderer.h"

namespace game {

namespace {

/// The tilt of a stuck arrow about its own X axis draws from [10, 20) degrees.
constexpr int kTiltMin = 10;
constexpr int kTiltEnd = 20;

/// The body a stuck arrow pushes and rides: the struck collider's own, else its parent's.
engine::RigidBody* BodyToRide(const engine::Collider& c) {
    if (auto* own = c.Object().GetComponent<engine::RigidBody>()) return own;
    const engine::Transform* parent = c.GetTransform().Parent();
    return parent ? parent->Object().GetComponent<engine::RigidBody>() : nullptr;
}

void StampHitMarker(FPSPlayer& player) {
    player.hitTime = static_cast<float>(engine::Time::Game());
    player.hitMarkerState = false;
}

engine::Vec3 AttackerPosition() {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->GetTransform().Position() : engine::Vec3(0);
}

}  // namespace

void ArrowObject::HitTarget() {
    engine::Collider& c = *arrowRayHit.collider;
    WriteLine("Tickeeeedddddddddddddddddd with ", c.Tag());

    FPSPlayer& player = *FPSPlayerComponent;
    player.ShotStruck(shot);
    // An arrow of a shot that has already returned the view leaves the view to whoever has it.
    if (player.ShotIsCurrent(shot)) {
        player.DisableCinemaCamPlayer(kViewReturnDelay);
        player.DeActivateBulletTime();
        player.RestoreActionCamTransform();
    }

    if (hit) return;
    if (IsPlayerBody(player, c)) return;
    // Arrows do not stick into arrows.
    if (c.Object().GetComponent<ArrowObject>()) return;

    StickAt(c);
    if (BodyToRide(c)) AnchorTo(c);
    DamageByLayer(c);
    if (kit::WeaponEffects* effects = player.WeaponEffectsComponent.Get())
        effects->ImpactEffects(c, arrowRayHit.point, false, true, arrowRayHit.normal);

    hitTime = engine::Time::Game();
    hit = true;
    StartSequence(UntagArrow(kUntagDelay));
}

void ArrowObject::StickAt(engine::Collider& c) {
    hitCol = c;
    myRigidbody->SetKinematic(true);
    engine::Transform& t = GetTransform();
    t.SetPosition(arrowRayHit.point);
    // The quaternion's components, read as degrees, give the tilt a small wobble about all three
    // axes on top of the drawn angle about the arrow's own X axis.
    const engine::Quat q = t.Rotation();
    const int r = engine::Random::Range(kTiltMin, kTiltEnd);
    t.Rotate(engine::Vec3(q.x + static_cast<float>(r), q.y, q.z));
    if (engine::TrailRenderer* trail = arrowTrail.Get()) trail->SetEnabled(false);
}

void ArrowObject::AnchorTo(engine::Collider& c) {
    engine::RigidBody& body = *BodyToRide(c);
    body.WakeUp();
    body.AddForce(GetTransform().Forward() * force, engine::ForceMode::Impulse);

    engine::SceneObject& anchor = engine::Game().CreateObject("Arrow Anchor");
    anchor.GetTransform().SetPositionAndRotation(arrowRayHit.point, c.GetTransform().Rotation());
    anchor.GetTransform().SetParent(&c.GetTransform(), true);
    emptyObject = anchor;
    GetTransform().SetParent(&anchor.GetTransform(), true);
    engine::Game().Destroy(anchor, waitDuration + 1.0);
}

void ArrowObject::DamageByLayer(engine::Collider& c) {
    engine::SceneObject& struck = c.Object();
    FPSPlayer& player = *FPSPlayerComponent;
    const float amount = damage + damageAddAmt;
    engine::Transform& t = GetTransform();

    switch (struck.Layer()) {
        case layers::kCharacters: {
            auto* ai = struck.GetComponent<kit::CharacterAI>();
            if (auto* character = struck.GetComponent<kit::CharacterDamage>();
                character && ai && ai->Enabled()) {
                character->ApplyDamage(amount, t.Forward(), AttackerPosition(), &t, true, false,
                                       nullptr, 0);
                StampHitMarker(player);
            }
            if (auto* part = struck.GetComponent<kit::LocationDamage>()) {
                kit::CharacterAI* partAi = part->AIComponent();
                if (partAi && partAi->Enabled()) {
                    part->ApplyDamage(amount, t.Forward(), AttackerPosition(), &t, true, false);
                    StampHitMarker(player);
                }
            }
            // Deep into the body part, near its pivot.
            const engine::Vec3 origin = c.GetTransform().Position();
            const engine::Vec3 towardsOrigin = origin - arrowRayHit.point;
            if (glm::length(towardsOrigin) > 0) {
                t.SetPosition(origin - glm::normalize(towardsOrigin) * kBodyPartDepth);
            }
            break;
        }
        case layers::kBreakable:
            if (auto* breakable = struck.GetComponent<kit::BreakableObject>()) {
                breakable->ApplyDamage(amount);
                StampHitMarker(player);
            }
            break;
        case layers::kDefault:
            if (auto* apple = struck.GetComponent<kit::FallingApple>()) {
                apple->ApplyDamage();
            } else if (auto* breakable = struck.GetComponent<kit::BreakableObject>()) {
                breakable->ApplyDamage(amount);
            } else if (auto* explosive = struck.GetComponent<kit::ExplosiveObject>()) {
                // Mines are explosive objects too.
                explosive->ApplyDamage(amount);
            } else {
                break;
            }
            StampHitMarker(player);
            break;
        default:
            break;
    }
}

void ArrowObject::FallFree() {
    engine::SceneObject& object = Object();
    object.GetTransform().SetParent(nullptr, true);
    // The arrow takes its body and box at launch; an arrow never launched has them unset.
    engine::RigidBody* body =
        myRigidbody ? myRigidbody.Get() : object.GetComponent<engine::RigidBody>();
    if (body) {
        body->SetKinematic(false);
        body->WakeUp();
    }
    engine::BoxCollider* box =
        myBoxCol ? myBoxCol.Get() : object.GetComponent<engine::BoxCollider>();
    if (box) box->SetTrigger(false);
    object.SetTag(std::string(tags::kUsable));
    falling = true;
}

}  // namespace game
