/*
 * Builds a list of indices from the scene down to an object, so that comparing two lists gives
 * their scene order.
 */
#include "platform/engine/render/SceneOrder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/Engine.h"

namespace engine {
std::vector<int> SceneOrderKey(const SceneObject& object) {
    std::vector<int> key;
    const Transform* t = &object.GetTransform();
    // Keys are collected from the object upwards and reversed at the end. The child at index 2 of
    // root 4 in the active scene pushes 2, 4, 1 and becomes {1, 4, 2}; its parent's {1, 4} is a
    // prefix and sorts first.
    while (t->Parent()) {
        key.push_back(t->SiblingIndex());
        t = t->Parent();
    }
    const SceneObject& root = t->Object();
    const Scene* scene = root.GetScene();
    const auto& roots = scene ? scene->Roots() : std::vector<SceneObject*>{};
    const auto it = std::find(roots.begin(), roots.end(), &root);
    key.push_back(static_cast<int>(it - roots.begin()));
    Engine* engine = Engine::TryCurrent();
    key.push_back(engine && scene == &engine->PersistentScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

bool ComesBeforeInSceneOrder(const SceneObject& a, const SceneObject& b) {
    if (&a == &b) return false;
    return SceneOrderKey(a) < SceneOrderKey(b);
}

}  // namespace engine
