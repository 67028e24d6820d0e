/*
 * Gathers the projectiles below an object in one walk of its hierarchy, then frees them in a
 * second pass.
 */
#include "kit/characters/StuckArrowRelease.h"

#include <vector>

#include "kit/Projectile.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

using namespace engine;

int ReleaseStuckArrows(SceneObject& object) {
    // Collected first: freeing an arrow changes the hierarchy being walked.
    std::vector<Ref<Projectile>> arrows;
    object.VisitDepthFirst(false, [&](const SceneObject& o) {
        // Returning true here skips only the object's own projectile; the walk still goes on to
        // its children.
        if (&o == &object) return true;
        if (auto* arrow = o.GetComponent<Projectile>()) arrows.emplace_back(arrow);
        return true;
    });
    int freed = 0;
    for (const Ref<Projectile>& arrow : arrows) {
        // A reference that has become empty since the walk is skipped and not counted.
        if (!arrow) continue;
        arrow->FallFree();
        ++freed;
    }
    return freed;
}

}  // namespace kit
