#pragma once
// Component: a piece of behaviour on a scene object. The engine calls its steps in the order
// written in Engine.h; a component never calls its own steps.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/core/Object.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/core/TypeInfo.h"
#include "platform/engine/core/Value.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;

class Component : public Object {
public:
    using Super = Component;
    static constexpr std::string_view kTypeName = "Component";
    static void Reflect(TypeBuilder<Component>& t);

    Component() = default;
    ~Component() override;

    /// The registered type of this component's class.
    virtual const TypeInfo& Type() const;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;

    /// A disabled component gets no per-frame, late, physics or trigger steps, and the
    /// sequences it owns end; its delayed calls by name still run.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy, and created.
    bool IsLive() const { return live_; }
    bool HasStarted() const { return started_; }

    // --- Steps (override as public; the engine calls them inside its exception guard) ---

    /// Creation step: once, when the object is first active in a running scene (all creation
    /// steps of a loaded scene or instantiated template run before any first-frame step).
    /// Registers singletons and adjusts the component's own values; never resets a field that
    /// authored data or another component may have set.
    virtual void OnCreate() {}
    /// Every time the component becomes live (after OnCreate the first time).
    virtual void OnActivate() {}
    /// Every time the component stops being live (disabled, object deactivated, removed).
    virtual void OnDeactivate() {}
    /// First-frame step: once, before the component's first physics and per-frame step.
    /// Other components' creation steps have all run; first-frame steps run by execution
    /// order, then scene order.
    virtual void OnFirstFrame() {}
    /// Per-frame step (also at time scale 0).
    virtual void OnFrame() {}
    /// Late step, after the frame's sequences.
    virtual void OnLateFrame() {}
    /// Fixed physics step, before each simulation step (game-time step length).
    virtual void OnPhysicsStep() {}
    /// A trigger contact began with `other` (once per entry, after the step that found it).
    virtual void OnTriggerContact(Collider& other) { (void)other; }
    /// Removal step: the object or component is being destroyed (end of frame or scene unload).
    virtual void OnRemove() {}

    // --- Timed sequences ---

    /// Starts a sequence owned by this component; its body runs at once up to its first wait.
    /// It ends when it returns, when this object is deactivated or removed, when this
    /// component is disabled, or on StopAllSequences().
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    // --- Delayed calls and messages by name ---

    /// Calls the registered method `method` of this component after `delay` s of game time.
    void CallLater(std::string_view method, double delay);
    /// Cancels pending calls of `method` (all pending calls of this component when empty).
    void CancelCalls(std::string_view method = {});
    bool IsCallPending(std::string_view method = {}) const;

    // --- Conveniences on the owning object ---
    template <typename T>
    T* GetComponent() const;
    const std::string& Tag() const;
    std::string Path() const;

    /// Which steps a class overrides: the engine lists only components that have them.
    template <typename T>
    static constexpr uint8_t HookMask() {
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>)
            m |= kHookFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>)
            m |= kHookLateFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
            m |= kHookPhysicsStep;
        }
        return m;
    }

private:
    friend class SceneObject;
    friend class Engine;
    friend class Scene;
    friend class SceneBuilder;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool removed_ = false;
    bool pendingDestroy_ = false;
    uint64_t order_ = 0;  ///< creation sequence, ties execution order in scene order
    int sequences_ = 0;   ///< live sequences this component owns
};

}  // namespace engine

// Component::GetComponent<T> is defined with SceneObject; every user of a component gets it.
#include "platform/engine/core/SceneObject.h"
