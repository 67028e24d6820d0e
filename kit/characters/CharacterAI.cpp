/*
 * Steers a character from a few flags that OnFrame reads. Use, GoTo and Die change those flags,
 * while the moving and turning happen later, in OnFrame through WalkTowards. A commanded point
 * takes precedence over the player, and `dead` stops both the walking and the behind test.
 * Distances are measured on the ground plane, so height differences do not count.
 */
#include "kit/characters/CharacterAI.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "kit/Player.h"
#include "kit/characters/NpcRegistry.h"
#include "kit/characters/PlayerLink.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace kit {

namespace {

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

void CharacterAI::Reflect(TypeBuilder<CharacterAI>& t) {
    t.Field("factionNum", &CharacterAI::factionNum)
        .Field("followOnUse", &CharacterAI::followOnUse)
        .Field("followPlayer", &CharacterAI::followPlayer)
        .Field("playerIsBehind", &CharacterAI::playerIsBehind)
        .Field("behindAngle", &CharacterAI::behindAngle)
        .Field("behindRange", &CharacterAI::behindRange)
        .Field("walkSpeed", &CharacterAI::walkSpeed)
        .Field("turnSpeed", &CharacterAI::turnSpeed)
        .Field("stopDistance", &CharacterAI::stopDistance)
        .Field("followDistance", &CharacterAI::followDistance)
        .Field("dead", &CharacterAI::dead)
        .Method("Use", &CharacterAI::Use)
        .Method("Die", &CharacterAI::Die);
}

void CharacterAI::OnFirstFrame() {
    if (dead) return;
    if (NpcRegistry* registry = NpcRegistry::Find()) {
        registry->Register(*this);
        registry_ = registry;
    }
}

void CharacterAI::OnRemove() {
    LeaveRegistry();
}

// Death and removal both end here; resetting the reference leaves the later call nothing to do.
void CharacterAI::LeaveRegistry() {
    if (NpcRegistry* registry = registry_.Get()) registry->Unregister(*this);
    registry_.Reset();
}

void CharacterAI::Use() {
    if (dead) return;
    // Cleared before the switch, so a character that starts following again heads for the player,
    // not for an old point.
    hasTarget_ = false;
    if (followPlayer) {
        followPlayer = false;
    } else if (followOnUse) {
        followPlayer = true;
    }
}

bool CharacterAI::GoTo(const Vec3& point) {
    if (dead || !followPlayer || !IsLive()) return false;
    target_ = point;
    hasTarget_ = true;
    return true;
}

void CharacterAI::Die() {
    dead = true;
    followPlayer = false;
    hasTarget_ = false;
    playerIsBehind = false;
    LeaveRegistry();
}

void CharacterAI::UpdatePlayerIsBehind(const Vec3& playerPosition) {
    const Vec3 toPlayer = Flat(playerPosition - GetTransform().Position());
    const float distance = glm::length(toPlayer);
    // The lower bound guards the division by `distance` below: a player straight overhead gives no
    // direction.
    if (distance > behindRange || distance < 1e-4f) {
        playerIsBehind = false;
        return;
    }
    const Vec3 back = -Flat(GetTransform().Forward());
    if (glm::length(back) < 1e-4f) {
        playerIsBehind = false;
        return;
    }
    const float cosine = glm::dot(glm::normalize(back), toPlayer / distance);
    // At a `behindAngle` of 60 the limit is 0.5, so a player straight behind (cosine 1) counts and
    // one at its side (0) does not.
    playerIsBehind = cosine >= std::cos(behindAngle * kDeg2Rad);
}

bool CharacterAI::WalkTowards(const Vec3& point, float reach) {
    Transform& t = GetTransform();
    const Vec3 to = Flat(point - t.Position());
    const float distance = glm::length(to);
    if (distance <= reach) return true;
    const float dt = Time::Delta();
    const Vec3 dir = to / distance;
    // Face the way it walks, turning at its own rate.
    const Quat facing = LookRotation(dir);
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its domain.
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(t.Rotation(), facing)));
    const float angle = 2 * std::acos(cosHalf) * kRad2Deg;
    // The share of the remaining angle to turn now: 360 degrees/s over 0.02 s is 7.2 degrees, so
    // 0.08 of a 90-degree turn.
    const float turn = angle > 1e-3f ? Clamp01(turnSpeed * dt / angle) : 1.0f;
    t.SetRotation(Slerp(t.Rotation(), facing, turn));
    const float step = std::min(walkSpeed * dt, distance - reach);
    t.SetPosition(t.Position() + dir * step);
    return distance - step <= reach + 1e-4f;
}

void CharacterAI::OnFrame() {
    if (dead) return;
    const Player* player = FindLevelPlayer();
    if (player) UpdatePlayerIsBehind(player->GetTransform().Position());
    if (!followPlayer) return;
    if (hasTarget_) {
        // Arrival drops the point, so from the next frame it keeps near the player again.
        if (WalkTowards(target_, stopDistance)) hasTarget_ = false;
        return;
    }
    if (player) WalkTowards(player->GetTransform().Position(), followDistance);
}

}  // namespace kit
