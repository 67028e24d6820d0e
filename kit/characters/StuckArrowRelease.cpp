#include "kit/characters/StuckArrowRelease.h"

#include <vector>

#include "kit/GameSeams.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"

namespace kit {

using namespace engine;

namespace {

void FreeArrow(game::ArrowObject& arrow) {
    SceneObject& object = arrow.Object();
    object.GetTransform().SetParent(nullptr, true);
    // The arrow takes its body and box at launch; an arrow never launched has them unset.
    RigidBody* body =
        arrow.myRigidbody ? arrow.myRigidbody.Get() : object.GetComponent<RigidBody>();
    if (body) {
        body->SetKinematic(false);
        body->WakeUp();
    }
    BoxCollider* box = arrow.myBoxCol ? arrow.myBoxCol.Get() : object.GetComponent<BoxCollider>();
    if (box) box->SetTrigger(false);
    object.SetTag(kUsableTag);
    arrow.falling = true;
}

}  // namespace

int ReleaseStuckArrows(SceneObject& object) {
    // Collected first: freeing an arrow changes the hierarchy being walked.
    std::vector<Ref<game::ArrowObject>> arrows;
    object.VisitDepthFirst(false, [&](const SceneObject& o) {
        if (&o == &object) return true;
        if (auto* arrow = o.GetComponent<game::ArrowObject>()) arrows.emplace_back(arrow);
        return true;
    });
    int freed = 0;
    for (const Ref<game::ArrowObject>& arrow : arrows) {
        if (!arrow) continue;
        FreeArrow(*arrow);
        ++freed;
    }
    return freed;
}

}  // namespace kit
