/*
 * Keeps the objects of a scene in one owning list, with a second list of bare pointers for those
 * without a parent. Creating under a parent fills only the owning list, and Release and Adopt hand
 * an object from one scene to another. Walks and path searches start from the roots, so that list
 * has to agree with the transforms.
 */
#include "platform/engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {

Scene::~Scene() {
    // Children first is not needed: objects only point at each other through transforms, and
    // nothing runs during this teardown.
    roots_.clear();
    objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& o = *object;
    o.scene_ = this;
    objects_.push_back(std::move(object));
    if (parent) {
        assert(parent->Object().GetScene() == this &&
               "CreateObject: the parent lives in another scene");
        o.GetTransform().AttachTo(parent);
        o.GetTransform().MarkDirty();
    } else {
        roots_.push_back(&o);
    }
    return o;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root;
        // A failed search below this root moves on to the next one, since several roots may share
        // the name.
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->Object();
    }
    return nullptr;
}

// Takes ownership only; an object without a parent also needs AddRoot, or VisitAll and FindPath
// miss it.
void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

// The object must belong to this scene; its scene_ keeps pointing here until Adopt changes it.
std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &object; });
    assert(it != objects_.end() && "Scene::Release: the object is not in this scene");
    // Moved out first, because erasing the entry while it still owns the object would destroy it.
    std::unique_ptr<SceneObject> out = std::move(*it);
    objects_.erase(it);
    RemoveRoot(object);
    return out;
}

void Scene::AddRoot(SceneObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Scene::RemoveRoot(SceneObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

}  // namespace engine
