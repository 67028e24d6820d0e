/*
 * Implements the scene node: activity, component attachment, messages by name and moves between
 * scenes. Activity is worked out by walking up the transform chain, so a change is found by
 * comparing the answer before and after a flag or parent changes, and the engine is told only when
 * it differs in an awake scene. Edits to structure or layers bump process-wide counters that
 * caches compare against. Moving an object to another scene hands over ownership of its whole
 * subtree, one object at a time.
 */
#include "platform/engine/core/SceneObject.h"

#include <atomic>
#include <cassert>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"

namespace engine {

namespace {
// Scenes are built on the loader thread too.
std::atomic<uint64_t> gStructureVersion{1};
std::atomic<uint64_t> gLayerVersion{1};
}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first (they may look at their object while being destroyed).
    components_.clear();
    componentList_.clear();
    // Caches may still hold pointers into this object, so its end counts as a structure change
    // too.
    StructureChanged();
}

uint64_t SceneObject::StructureVersion() {
    return gStructureVersion.load(std::memory_order_relaxed);
}

void SceneObject::StructureChanged() {
    // Relaxed order is enough for a unique new number, but it publishes no other data between
    // threads.
    gStructureVersion.fetch_add(1, std::memory_order_relaxed);
}

uint64_t SceneObject::LayerVersion() {
    return gLayerVersion.load(std::memory_order_relaxed);
}

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "SetLayer: layers are 0..31");
    // Setting the same layer again leaves the version alone, which spares the physics a rescan.
    if (layer == layer_) return;
    layer_ = layer;
    gLayerVersion.fetch_add(1, std::memory_order_relaxed);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (!t->Object().activeSelf_) return false;
    }
    return true;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) {
        // Builds from the leaf up: "C" becomes "B/C", then "A/B/C".
        path = t->Object().name_ + "/" + path;
    }
    return path;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag flips; under an inactive parent it is false both times and
    // nothing is run.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    StructureChanged();
    OnHierarchyActivityMaybeChanged(was);
}

void SceneObject::OnHierarchyActivityMaybeChanged(bool wasActive) {
    if (!scene_ || !scene_->Awake()) return;
    const bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    Engine& engine = Engine::Current();
    if (now) {
        engine.Awaken(*this);
        return;
    }
    // Inactive objects must be included: the descendants already count as inactive here, so a
    // visit without them would stop at this object.
    VisitDepthFirst(true, [&](const SceneObject& o) {
        for (Component* c : o.componentList_) engine.UpdateLiveness(*c);
        return true;
    });
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    componentList_.push_back(&c);
    StructureChanged();
    // On an inactive object nothing runs yet; a later SetActive(true) reaches Awaken instead.
    if (scene_ && scene_->Awake() && ActiveInHierarchy()) Engine::Current().Awaken(*this);
    return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (Component* c : componentList_) {
        if (c->Type().IsA(type)) return c;
    }
    return nullptr;
}

void SceneObject::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
    bool received = false;
    // Copy: a receiver may add or remove components.
    const std::vector<Component*> receivers = componentList_;
    Engine& engine = Engine::Current();
    for (Component* c : receivers) {
        const MethodInfo* m = c->Type().FindMethod(method);
        // An earlier receiver may have removed this component during the same loop.
        if (!m || c->removed_) continue;
        received = true;
        engine.Guard(c, m->name.c_str(), [&] { m->invoke(*c, arg); });
    }
    if (!received && requireReceiver) {
        ErrorLog::Write(fmt::format("{}: SendMessage {} has no receiver", Path(), method));
    }
}

void SceneObject::SendMessageUpwards(std::string_view method, const Value& arg,
                                     bool requireReceiver) {
    bool received = false;
    for (Transform* t = &transform_; t; t = t->Parent()) {
        SceneObject& o = t->Object();
        for (Component* c : o.componentList_) {
            if (c->Type().FindMethod(method)) received = true;
        }
        // Passes false so that a missing receiver is reported once for the whole chain, not once
        // per ancestor.
        o.SendMessage(method, arg, false);
    }
    if (!received && requireReceiver) {
        ErrorLog::Write(fmt::format("{}: SendMessageUpwards {} has no receiver", Path(), method));
    }
}

void SceneObject::DontDestroyOnLoad() {
    Transform* root = transform_.Root();
    if (root != &transform_) {
        ErrorLog::Warn(fmt::format("{}: DontDestroyOnLoad works on root objects only", Path()));
        return;
    }
    Engine& engine = Engine::Current();
    if (scene_ == &engine.PersistentScene()) return;
    transform_.SetParent(nullptr);
    Scene* from = scene_;
    Scene& to = engine.PersistentScene();
    // The subtree is listed in full before any object changes owner.
    std::vector<SceneObject*> subtree;
    VisitDepthFirst(true, [&](const SceneObject& o) {
        subtree.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    from->RemoveRoot(*this);
    for (SceneObject* o : subtree) {
        auto owned = from->Release(*o);
        to.Adopt(std::move(owned));
    }
    to.AddRoot(*this);
    // The persistent scene comes first in scene order: this subtree moved in that order.
    StructureChanged();
}

void SceneObject::MoveUnder(Transform* parent) {
    Scene* from = scene_;
    // A null parent means becoming a root of the current scene, so no ownership moves.
    Scene* to = parent ? parent->Object().scene_ : scene_;
    // Tests the old parent, so this must run before the transform's parent link changes, or the
    // object would stay listed as a root.
    if (!transform_.Parent() && from) from->RemoveRoot(*this);
    if (from && to && to != from) {
        std::vector<SceneObject*> subtree;
        VisitDepthFirst(true, [&](const SceneObject& o) {
            subtree.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
        for (SceneObject* o : subtree) to->Adopt(from->Release(*o));
    }
    if (!parent && to) to->AddRoot(*this);
}

}  // namespace engine
