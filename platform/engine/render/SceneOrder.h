#pragma once
// Scene order: the order Engine::VisitObjects walks objects in (persistent objects first, then
// the active scene, depth first in file order). Used to pick among a few candidates (cameras,
// lights, settings) without walking the whole scene.

namespace engine {

class SceneObject;

/// Whether `a` comes before `b` in scene order. Both must be in the engine's scenes.
bool ComesBeforeInSceneOrder(const SceneObject& a, const SceneObject& b);

}  // namespace engine
