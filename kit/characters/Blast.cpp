/*
 * Applies an explosion in two passes: damage to receivers within the radius, then an impulse on
 * non-kinematic rigid bodies. Both measure to the bounds of solid, live colliders, so a large
 * object is reached when its edge is in range even if its origin is not. Both leave out the source
 * with its descendants and weaken with distance through BlastFalloff.
 */
#include "kit/characters/Blast.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/characters/DamageReceiver.h"
#include "kit/characters/LocationDamage.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RigidBody.h"

namespace kit {

namespace {

// Clamping gives the box's nearest point to the given one. For a box from 0 to 2 on each axis, (5,
// 1, 1) clamps to (2, 1, 1), a distance of 3; a point inside clamps to itself and gives 0.
float DistanceToBox(const Vec3& point, const Aabb& box) {
    return glm::length(point - glm::clamp(point, box.min, box.max));
}

// With a null source nothing is left out.
bool InSource(const SceneObject& object, const SceneObject* source) {
    if (!source) return false;
    return &object == source || object.GetTransform().IsChildOf(source->GetTransform());
}

/// From `centre` to the nearest solid shape under `object`, or to its position without one.
float DistanceTo(const Vec3& centre, const SceneObject& object) {
    // A negative value marks that no solid shape has been found yet; real distances are never
    // below 0.
    float nearest = -1;
    for (Collider* c : object.GetComponentsInChildren<Collider>()) {
        if (c->IsTrigger() || !c->IsLive()) continue;
        const float d = DistanceToBox(centre, c->Bounds());
        if (nearest < 0 || d < nearest) nearest = d;
    }
    return nearest < 0 ? glm::length(object.GetTransform().Position() - centre) : nearest;
}

// A point at the centre has no direction, and normalizing a zero vector would give NaN, so it is
// pushed straight up.
Vec3 AwayFrom(const Vec3& centre, const Vec3& point) {
    const Vec3 d = point - centre;
    return glm::length(d) > 1e-5f ? glm::normalize(d) : axes::kUp;
}

void DamageReceivers(const Vec3& centre, const BlastSettings& s, SceneObject* source) {
    struct Target {
        Ref<DamageReceiver> receiver;
        float distance;
    };
    // Gathered first: a hit may break or spawn objects while the list is used.
    std::vector<Target> targets;
    for (DamageReceiver* r : Engine::Current().FindComponents<DamageReceiver>()) {
        // Body parts pass their hits on to their character, which is hit once by itself.
        if (dynamic_cast<LocationDamage*>(r) || !r->IsLive() || !r->Intact()) continue;
        if (InSource(r->Object(), source)) continue;
        const float d = DistanceTo(centre, r->Object());
        if (d <= s.radius) targets.push_back({r, d});
    }
    for (const Target& t : targets) {
        // A hit earlier in this loop may have destroyed this receiver, so the reference is tested
        // again.
        if (!t.receiver) continue;
        DamageHit hit;
        hit.amount = s.damage * BlastFalloff(t.distance, s.radius);
        hit.direction = AwayFrom(centre, t.receiver->GetTransform().Position());
        hit.attackerPosition = centre;
        hit.attacker = source;
        hit.fromPlayer = s.fromPlayer;
        hit.explosion = true;
        t.receiver->ApplyDamage(hit);
    }
}

void PushBodies(const Vec3& centre, const BlastSettings& s, SceneObject* source) {
    // Keeps one entry per body with its smallest distance, so a body with several colliders is
    // pushed once: colliders at 4 and 2.5 count as 2.5.
    std::vector<std::pair<RigidBody*, float>> nearest;
    for (Collider* c : Engine::Current().FindComponents<Collider>()) {
        if (c->IsTrigger() || !c->IsLive()) continue;
        RigidBody* body = c->AttachedRigidbody().Get();
        if (!body || body->IsKinematic() || InSource(body->Object(), source)) continue;
        const float d = DistanceToBox(centre, c->Bounds());
        auto it = std::find_if(nearest.begin(), nearest.end(),
                               [body](const auto& e) { return e.first == body; });
        if (it == nearest.end()) {
            nearest.emplace_back(body, d);
        } else {
            it->second = std::min(it->second, d);
        }
    }
    for (auto& [body, d] : nearest) {
        if (d > s.radius) continue;
        const Vec3 away = AwayFrom(centre, body->WorldCenterOfMass());
        body->WakeUp();
        body->AddForce(away * (s.force * BlastFalloff(d, s.radius)), ForceMode::Impulse);
    }
}

}  // namespace

// Falls linearly from 1 at the centre to 0 at the radius: distance 1 with radius 4 gives 0.75.
// Larger distances clamp to 0, and a radius of 0 or less returns before the division.
float BlastFalloff(float distance, float radius) {
    if (radius <= 0) return 0;
    return Clamp01(1 - distance / radius);
}

// PushBodies searches the scene after the damage is done, so bodies that the hits create or
// release can be pushed by the same blast.
void Blast(const Vec3& centre, const BlastSettings& settings, SceneObject* source) {
    DamageReceivers(centre, settings, source);
    PushBodies(centre, settings, source);
}

}  // namespace kit
