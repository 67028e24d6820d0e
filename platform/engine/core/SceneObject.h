#pragma once
// SceneObject: a node of a scene with a name, a tag, a physics layer, an active flag, a
// transform and components. The scene owns its objects; an object owns its components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer, 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    /// The object's own flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    /// Activating an object for the first time runs the creation (and activation) steps of
    /// what comes to life before it returns; deactivating stops the callbacks and sequences of
    /// its components and its descendants'.
    void SetActive(bool active);

    /// The scene the object belongs to.
    Scene* GetScene() const { return scene_; }
    /// Path from the root object, "/"-separated ("Player/Main Camera").
    std::string Path() const;
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // --- Components ---

    /// Adds a component; on a live object its creation (and activation) steps run at once.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) {
        return Attach(std::move(component));
    }

    const std::vector<Component*>& Components() const { return componentList_; }

    template <typename T>
    T* GetComponent() const {
        for (Component* c : componentList_) {
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : componentList_) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    /// First component of type T on this object or a descendant, depth first; inactive
    /// descendants are searched only with `includeInactive` (this object is always searched).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// First component of type T on this object or its nearest ancestor that has one.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent()) {
            if (T* c = t->Object().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;

    // --- Messages by name ---

    /// Calls `method` on every component of this object that has it (inside the guard).
    /// With `requireReceiver` and no component that has it, writes an error line.
    void SendMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = true);
    /// As SendMessage, on this object and then on each ancestor.
    void SendMessageUpwards(std::string_view method, const Value& arg = {},
                            bool requireReceiver = true);

    /// Keeps this object (a root object) and its descendants alive across scene loads.
    void DontDestroyOnLoad();

    /// Changes whenever any object anywhere is activated or deactivated, re-parented, moved to
    /// the persistent scene, gains or loses a component or goes away. A cache of what lies under an
    /// object (the touch rig's controls) is good for as long as this stays the same.
    static uint64_t StructureVersion();
    /// Changes whenever any object anywhere changes its layer: the physics rescans the layers
    /// of its colliders only then.
    static uint64_t LayerVersion();

    /// Visits this object and its descendants depth first, in child order; the visitor
    /// returns false to stop. Inactive descendants are skipped unless `includeInactive`.
    template <typename F>
    bool VisitDepthFirst(bool includeInactive, F&& visit) const {
        if (!visit(*this)) return false;
        for (const Transform* child : transform_.Children()) {
            const SceneObject& o = child->Object();
            if (!includeInactive && !o.ActiveInHierarchy()) continue;
            if (!o.VisitDepthFirst(includeInactive, visit)) return false;
        }
        return true;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class SceneBuilder;

    Component& Attach(std::unique_ptr<Component> component);
    static void StructureChanged();
    /// Ownership moves with the parent when it lives in another scene.
    void MoveUnder(Transform* parent);
    /// Runs activation changes after a re-parent may have changed the effective activity.
    void OnHierarchyActivityMaybeChanged(bool wasActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool pendingPersistent_ =
        false;  ///< authored "persistent": moves to the persistent scene at start
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> componentList_;
    Scene* scene_ = nullptr;
};

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
