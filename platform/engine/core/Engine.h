#pragma once
// Engine: owns the scenes, the clocks, the stored settings and the subsystems, and runs frames.
//
// One frame, for a real-time delta dt:
//  1. clocks: real time += dt; frame time = min(dt, 1/3 s) × time scale; game time += frame time
//  2. input for this frame is fixed (subsystems' OnInput; UI pointer routing and clicks)
//  3. first-frame steps of components that have not had theirs
//  4. physics: accumulate frame time; while ≥ the step length (at most 8 times): every
//     component's physics step, then one simulation step with its trigger contacts
//  5. first-frame steps of components created since step 3
//  6. per-frame steps
//  7. due delayed calls and delayed destroys (game time), then sequences whose wait is over
//  8. late steps
//  9. render, audio
// 10. removals, then a pending scene change (the outgoing scene's removal steps, then the new
//     scene becomes active, then its creation steps; its first-frame steps come next frame)
// Per-frame and late steps run at time scale 0 too. First-frame and per-frame steps run by
// class execution order, then scene order.

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Project.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/StoredSettings.h"
#include "platform/engine/core/Template.h"
#include "platform/engine/core/Time.h"

namespace engine {

class Engine;
class SceneBuilder;

/// A platform module that takes part in the frame (physics, render, audio, input, UI...).
/// Created on first use through Engine::Service<T>(); destroyed with the engine, in reverse.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Subsystems run their hooks in ascending priority, then creation order: input fixes the
    /// frame's state (-100) before the UI (-50) and the touch rig (1) read it.
    virtual int Priority() const { return 0; }
    /// Step 2: fix this frame's input.
    virtual void OnInput() {}
    /// Step 4: one simulation step of `step` s of game time, then its contacts.
    virtual void OnSimulate(float step) { (void)step; }
    /// Step 7, after sequences (real-time animation such as tweens).
    virtual void OnAfterSequences() {}
    /// Step 9.
    virtual void OnRender() {}
    virtual void OnAudio() {}
    /// An object is about to be destroyed or unloaded (its removal steps have run).
    virtual void OnObjectRemoved(SceneObject& object) { (void)object; }
    /// A scene has been made active; its creation steps run next (a service may get ready
    /// for what they will ask of it). The scene's objects must not be changed here.
    virtual void OnSceneBuilt(Scene& scene) { (void)scene; }
    /// A scene has been made active and its creation steps have run.
    virtual void OnSceneStarted(Scene& scene) { (void)scene; }
};

/// A scene loading in the background (LoadSceneAsync).
class AsyncLoad {
public:
    /// 0..1; reaches 1 when the scene has been swapped in.
    float Progress() const { return progress_.load(); }
    bool IsDone() const { return done_.load(); }
    bool Failed() const { return failed_.load(); }
    int SceneNumber() const { return number_; }

private:
    friend class Engine;
    int number_ = -1;
    std::atomic<float> progress_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> built_{false};
    std::string error_;
    std::unique_ptr<SceneBuilder> builder_;
    std::thread worker_;
};

struct EngineOptions {
    /// Folder holding project.json.
    std::string contentRoot;
    /// Null: a manual clock with dt 1/60.
    std::unique_ptr<ClockSource> clock;
    /// Settings file, ":memory:" for a throwaway store.
    std::string settingsPath = ":memory:";
    uint64_t seed = Random::kDefaultSeed;
    /// Objects an asynchronous load builds per frame when loading runs on the main thread.
    int asyncObjectsPerFrame = 64;
    /// Build asynchronous loads on a worker thread (playing) or incrementally (headless).
    bool threadedLoading = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; asserts that one exists.
    static Engine& Current();
    static Engine* TryCurrent();

    /// Runs one frame (see the order at the top of this file).
    void Frame();
    void RunFrames(int count);
    /// Runs frames until real time reaches `seconds` more than now.
    void RunSeconds(double seconds);

    TimeState& Clock() { return time_; }
    ClockSource& Source() { return *clock_; }
    StoredSettings& Settings() { return *settings_; }
    /// Puts `store` in the place of the stored settings and returns the store it replaces (a
    /// run re-simulated on a throwaway store takes the player's own store back at its end).
    std::unique_ptr<StoredSettings> ReplaceSettings(std::unique_ptr<StoredSettings> store);
    const Project& GetProject() const { return project_; }

    // --- Scenes ---

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    /// Replaces the active scene at the end of the frame; an unknown name is an error line.
    void LoadScene(std::string_view name);
    void LoadScene(int number);
    /// Starts building a scene in the background; it replaces the active scene when done.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int number);
    /// Loads and starts a scene at once (start-up and tests); throws LoadError.
    void StartScene(int number);
    void StartScene(std::string_view name);
    /// Builds a scene from a JSON document (tests); replaces the active scene at once.
    void StartSceneFromJson(const Json& doc, std::string name = "Test", int number = 0);
    /// The error of the last scene load that failed since the last call (cleared by reading).
    std::optional<std::string> TakeLoadError();

    // --- Objects ---

    /// A new object in the active scene (or under `parent`); live at once.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Instantiates a template; its creation and activation steps run before this returns.
    SceneObject& Instantiate(const TemplateRef& tmpl, Transform* parent = nullptr);
    SceneObject& Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    /// Destroys the object and its descendants at the end of the frame (after `delay` s of
    /// game time when positive).
    void Destroy(SceneObject& object, double delay = 0);
    void Destroy(Component& component);

    /// First object by path ("A/B", from a root) or by name, persistent objects first; active
    /// objects are preferred, inactive ones found only with `includeInactive`.
    SceneObject* FindObject(std::string_view nameOrPath, bool includeInactive = false) const;
    /// Visits every object in scene order: persistent first, then the active scene, depth
    /// first in file order, inactive included.
    template <typename F>
    void VisitObjects(F&& visit) const {
        if (!persistent_->VisitAll(visit)) return;
        active_->VisitAll(visit);
    }
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitObjects([&](const SceneObject& o) {
            if (includeInactive || o.ActiveInHierarchy()) {
                for (T* t : o.GetComponents<T>()) out.push_back(t);
            }
            return true;
        });
        return out;
    }
    template <typename T>
    T* FindComponent(bool includeInactive = false) const {
        T* found = nullptr;
        VisitObjects([&](const SceneObject& o) {
            if (includeInactive || o.ActiveInHierarchy()) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    // --- Subsystems ---

    template <typename T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        Subsystem* added = s.get();
        services_.emplace(typeid(T), std::move(s));
        AddToOrder(added);
        return ref;
    }
    template <typename T>
    T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- Used by modules ---

    /// Runs `body` inside the exception guard: an exception becomes one error line naming
    /// the object path, component, callback and message.
    template <typename F>
    void Guard(Component* c, const char* callback, F&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            ReportFault(c, callback, e.what());
        } catch (...) {
            ReportFault(c, callback, "unknown exception");
        }
    }

    /// Live components that have had their first frame (tests and benchmarks).
    size_t ActiveComponentCount() const { return active_components_.size(); }
    /// Sequences running now.
    size_t SequenceCount() const {
        return static_cast<size_t>(
            std::count_if(sequences_.begin(), sequences_.end(),
                          [](const SequenceEntry& e) { return e.handle && !e.cancelled; }));
    }

private:
    struct SequenceEntry {
        Sequence::Handle handle;
        Component* owner;
        ObjectHandle ownerHandle;
        bool cancelled = false;
        bool running = false;
    };
    struct DelayedCall {
        Ref<Component> target;
        const MethodInfo* method;
        double due;
        uint64_t sequence;
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };

    // The engine's own steps, reached by components, objects, the scene builder and the clock
    // through their public calls (friends below), never by game code directly.

    void ReportFault(const Component* c, std::string_view callback, std::string_view message);
    /// Brings a newly built subtree to life in a running scene (creation and activation steps).
    void Awaken(SceneObject& root);
    /// Re-evaluates whether a component is live, running its activation steps.
    void UpdateLiveness(Component& c);
    void StartSequence(Component& owner, Sequence sequence);
    void StopSequences(const Component& owner);
    void CallLater(Component& target, std::string_view method, double delay);
    void CancelCalls(const Component& target, std::string_view method);
    bool IsCallPending(const Component& target, std::string_view method) const;
    void ChangePhysicsStep(float seconds);
    /// The parsed document of a template (cached).
    const Json& TemplateDocument(const std::string& name, std::string& file);

    void AddToOrder(Subsystem* s);
    /// Calls `hook` on every subsystem in order; subsystems created meanwhile join afterwards.
    template <typename F>
    void ForEachService(F&& hook) {
        ++iteratingServices_;
        for (size_t i = 0, n = serviceOrder_.size(); i < n; ++i) hook(*serviceOrder_[i]);
        if (--iteratingServices_ == 0 && !pendingServices_.empty()) {
            std::vector<Subsystem*> pending;
            pending.swap(pendingServices_);
            for (Subsystem* p : pending) AddToOrder(p);
        }
    }
    /// Frame order between components: execution order, then creation order.
    static bool RunsBefore(const Component* a, const Component* b);
    void RunFirstFrames();
    void RunPhysics();
    void RunStepList(uint8_t hook, const char* name);
    void RunDelayed();
    void RunSequences();
    void EndOfFrame();
    void RebuildStepLists();
    void ResumeSequence(size_t index);
    void DestroyEntry(size_t index);
    void DestroyNow(SceneObject& object);
    void RemoveSubtree(SceneObject& root);
    void RemoveSubtreesOf(Scene& scene);
    void ForgetComponents(SceneObject& root);
    SceneObject& InstantiateAt(const TemplateRef& tmpl, Transform* parent, const Vec3* position,
                               const Quat* rotation);
    void SwapScene(std::unique_ptr<Scene> next);
    void PumpAsync();
    std::unique_ptr<Scene> BuildScene(int number);
    void AddActive(Component& c);
    void RemoveActive(Component& c);

    EngineOptions options_;
    Project project_;
    std::unique_ptr<ClockSource> clock_;
    TimeState time_;
    double physicsAccumulator_ = 0;
    std::unique_ptr<StoredSettings> settings_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pendingScene_;
    std::shared_ptr<AsyncLoad> async_;
    std::optional<std::string> loadError_;

    std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> services_;
    std::vector<Subsystem*> serviceOrder_;
    std::vector<Subsystem*> pendingServices_;
    int iteratingServices_ = 0;

    std::vector<Component*> pendingFirstFrame_;
    std::vector<Component*> firstFrameScratch_;
    std::vector<Component*> active_components_;
    std::vector<Component*> frameList_, lateList_, physicsList_;
    bool listsDirty_ = true;
    uint64_t nextOrder_ = 1;

    std::vector<SequenceEntry> sequences_;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> dueScratch_;
    uint64_t nextCallSequence_ = 1;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::mutex templateMutex_;
    std::unordered_map<std::string, std::pair<std::string, Json>> templates_;

    friend class SceneObject;
    friend class Component;
    friend class SceneBuilder;
    friend class Time;
};

/// Shorthands for game code.
inline Engine& Game() {
    return Engine::Current();
}

}  // namespace engine
