// Engine: creating objects, instantiating templates, finding objects, and destroying them.

#include "platform/engine/core/Engine.h"

#include <mutex>
#include <vector>

#include "platform/engine/core/SceneBuilder.h"

namespace engine {

// Creates, instantiates, finds and destroys scene objects. Instantiation builds a template in a
// staging scene of its own, hands the objects over to the target scene and then runs their
// creation steps. Destruction only queues at first: the end of the frame drains the queues and
// calls back into DestroyNow, so references to an object stay usable for the rest of the frame.
SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->Object().scene_ : *active_;
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    return o;
}

// Map elements keep their address when the table grows, so the returned reference outlives the
// lock. An unknown name or a failed read throws before anything is inserted, and the next request
// tries again.
const Json& Engine::TemplateDocument(const std::string& name, std::string& file) {
    std::lock_guard lock(templateMutex_);
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        const std::string path = project_.TemplateFile(name);
        if (path.empty())
            throw LoadError(project_.ContentRoot(), "",
                            "expected a template; \"" + name + "\" names none");
        it = templates_.emplace(name, std::make_pair(path, ReadJsonFile(path))).first;
    }
    file = it->second.first;
    return it->second.second;
}

SceneObject& Engine::Instantiate(const TemplateRef& tmpl, Transform* parent) {
    return InstantiateAt(tmpl, parent, nullptr, nullptr);
}

SceneObject& Engine::Instantiate(const TemplateRef& tmpl, const Vec3& position,
                                 const Quat& rotation, Transform* parent) {
    return InstantiateAt(tmpl, parent, &position, &rotation);
}

// `position` and `rotation` are both null or both set; only `position` is tested before both are
// read.
SceneObject& Engine::InstantiateAt(const TemplateRef& tmpl, Transform* parent, const Vec3* position,
                                   const Quat* rotation) {
    auto builder = SceneBuilder::ForTemplate(*this, tmpl.name);
    while (!builder->Done()) builder->Step(1 << 20);
    SceneObject* root = builder->TemplateRoot();
    std::unique_ptr<Scene> staging = builder->TakeScene();
    Scene& target = parent ? *parent->Object().scene_ : *active_;
    // The subtree is listed in full before the first object changes scene, so the walk never runs
    // over a half-moved tree.
    std::vector<SceneObject*> subtree;
    root->VisitDepthFirst(true, [&](const SceneObject& o) {
        subtree.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    for (SceneObject* o : subtree) target.Adopt(staging->Release(*o));
    if (parent) {
        root->GetTransform().AttachTo(parent);
        root->GetTransform().MarkDirty();
    } else {
        target.AddRoot(*root);
    }
    // Placed before its creation steps run, as authored placement would be.
    if (position) root->GetTransform().SetPositionAndRotation(*position, *rotation);
    if (root->pendingPersistent_) root->DontDestroyOnLoad();
    // A root that is inactive here gets no creation steps from this call.
    if (root->ActiveInHierarchy()) Awaken(*root);
    return *root;
}

SceneObject* Engine::FindObject(std::string_view nameOrPath, bool includeInactive) const {
    SceneObject* inactive = nullptr;
    SceneObject* found = nullptr;
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    auto consider = [&](SceneObject* o) {
        if (!o) return false;
        if (o->ActiveInHierarchy()) {
            found = o;
            return true;
        }
        // Remembers only the first inactive match and lets the search go on, so an active object
        // found later still wins.
        if (!inactive) inactive = o;
        return false;
    };
    if (isPath) {
        if (consider(persistent_->FindPath(nameOrPath))) return found;
        if (consider(active_->FindPath(nameOrPath))) return found;
    } else {
        VisitObjects([&](const SceneObject& o) {
            if (o.Name() != nameOrPath) return true;
            return !consider(const_cast<SceneObject*>(&o));
        });
        if (found) return found;
    }
    return includeInactive ? inactive : nullptr;
}

void Engine::Destroy(SceneObject& object, double delay) {
    if (delay > 0) {
        // The object is not marked as pending here, so an immediate Destroy can still overtake the
        // delayed one. At game time 10 a delay of 2 falls due at 12, and later in real time if the
        // time scale is below 1.
        delayedDestroys_.push_back({Ref<SceneObject>(&object), time_.game + delay});
        return;
    }
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

// Removal steps run while the subtree is still attached and whole; the engine's own lists drop its
// components before their memory goes.
void Engine::DestroyNow(SceneObject& object) {
    RemoveSubtree(object);
    ForgetComponents(object);
    Scene* scene = object.scene_;
    object.GetTransform().AttachTo(nullptr);
    std::vector<SceneObject*> subtree;
    object.VisitDepthFirst(true, [&](const SceneObject& o) {
        subtree.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    // Owned pointers are released bottom-up so a parent outlives its children's teardown.
    std::vector<std::unique_ptr<SceneObject>> doomed;
    // Popping from the back frees the last visited object first, an order that a vector's own
    // destructor does not promise.
    for (SceneObject* o : subtree) doomed.push_back(scene->Release(*o));
    while (!doomed.empty()) doomed.pop_back();
}

}  // namespace engine
