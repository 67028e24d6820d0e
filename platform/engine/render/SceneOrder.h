#pragma once
// Scene order: the order Engine::VisitObjects walks objects in (persistent objects first, then
// the active scene, depth first in file order). Used to pick among a few candidates (cameras,
// lights, settings) without walking the whole scene.

#include <vector>

namespace engine {

class SceneObject;

/// Where an object sits among everything loaded: the persistent scene before the active one,
/// then its root's index, then its sibling index at every level down. Keys compare in scene
/// order.
std::vector<int> SceneOrderKey(const SceneObject& object);

/// Whether `a` comes before `b` in scene order. Both must be in the engine's scenes.
bool ComesBeforeInSceneOrder(const SceneObject& a, const SceneObject& b);

}  // namespace engine
