/*
 * Sets the girl's pose for the level and, once she is hit, turns her from an animated figure into
 * a falling body. Her rigid bodies carry the state: kinematic from the first frame while the
 * animator drives them, and released by a delayed sequence that Kill starts. Kill relies on the
 * player and animator references taken at the first frame, so it must not run earlier.
 */
#include "game/targets/PlayerObject.h"

#include "game/core/Tags.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/targets/PingPongDistance.h"
#include "game/targets/PoseTable.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/ui/Rotator.h"

namespace game {

using namespace engine;

void PlayerObject::Reflect(TypeBuilder<PlayerObject>& t) {
    t.Field("FX", &PlayerObject::FX)
        .Field("animator", &PlayerObject::animator)
        .Field("FPSPlayerComponent", &PlayerObject::FPSPlayerComponent)
        .Method("Kill", &PlayerObject::Kill);
}

void PlayerObject::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
    FPSPlayerComponent->GirlObject = this;
    animator = GetComponent<Animator>();
    // The limbs follow the animation until she falls.
    for (const Ref<RigidBody>& body : Bodies()) body->SetKinematic(true);

    // The scene's name is the lookup key, so renaming a scene without its table row leaves her in
    // the animator's default state at its own speed.
    const PoseRow* pose = FindPose(Object().GetScene()->Name());
    if (!pose) return;
    animator->SetTrigger(pose->trigger);
    if (pose->speed) animator->SetSpeed(*pose->speed);
}

void PlayerObject::Kill() {
    Log::Write("Killed Called");
    FPSPlayer& player = *FPSPlayerComponent;
    // Set before CheckStats so that the outcome check already sees her as dead.
    player.isGirlDead = true;
    player.CheckStats();
    if (GameOverGUIManager::Instance) GameOverGUIManager::Instance->GirlDied();
    if (auto* spinner = GetComponent<Rotator>()) spinner->SetEnabled(false);
    if (auto* mover = GetComponent<PingPongDistance>()) {
        // The mover's travel runs as a sequence, so its leg loop is stopped explicitly as well as
        // the component being disabled.
        mover->StopAllSequences();
        mover->SetEnabled(false);
    }
    animator->SetEnabled(false);
    if (FX) FX->SetActive(true);
    // The bodies are gathered now, before the wait, so the release works on the limbs she had at
    // the moment of the hit.
    StartSequence(KillForce(Bodies()));
}

std::vector<Ref<RigidBody>> PlayerObject::Bodies() const {
    std::vector<Ref<RigidBody>> bodies;
    for (RigidBody* body : Object().GetComponentsInChildren<RigidBody>()) bodies.emplace_back(body);
    return bodies;
}

// The list is taken by value because the sequence outlives the call in Kill, whose temporary
// vector is gone by the time the wait ends.
Sequence PlayerObject::KillForce(std::vector<Ref<RigidBody>> r) {
    // The pose stays frozen for a real second, however slow time runs.
    co_await WaitReal{1};
    SceneObject& limbs = Game().CreateObject("Ragdoll");
    for (const Ref<RigidBody>& body : r) {
        // A body destroyed during the wait leaves an empty reference, which both loops skip.
        if (!body || !body->Object().CompareTag(tags::kBreakAble)) continue;
        body->GetTransform().SetParent(&limbs.GetTransform(), true);
        body->SetKinematic(false);
    }
    // Frees the bodies without the tag too, which stay under their old parents; for those moved
    // above this changes nothing.
    for (const Ref<RigidBody>& body : r) {
        if (body) body->SetKinematic(false);
    }
}

}  // namespace game
