#include "platform/engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneBuilder.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assert(!gCurrent && "only one Engine may exist at a time: destroy the previous one first");
    // A project that fails to load throws before this engine counts as the running one.
    if (!options_.contentRoot.empty()) project_ = Project::Load(options_.contentRoot);
    gCurrent = this;
    clock_ = options_.clock ? std::move(options_.clock) : std::make_unique<ManualClock>();
    time_.physicsStep = options_.contentRoot.empty() ? 0.02f : project_.PhysicsStep();
    settings_ = std::make_unique<StoredSettings>(options_.settingsPath);
    Random::Seed(options_.seed);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent_->awake_ = true;
    active_ = std::make_unique<Scene>("", -1);
    active_->awake_ = true;
    sequences_.reserve(256);
    calls_.reserve(64);
    dueScratch_.reserve(64);
    CurrentSequenceClock() = {};
}

Engine::~Engine() {
    if (async_ && async_->worker_.joinable()) async_->worker_.join();
    // Removal steps of everything still alive, then the scenes, then the subsystems.
    RemoveSubtreesOf(*active_);
    RemoveSubtreesOf(*persistent_);
    for (SequenceEntry& e : sequences_) {
        if (e.handle) e.handle.destroy();
    }
    sequences_.clear();
    active_.reset();
    persistent_.reset();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
        services_.erase(typeid(**it));
    serviceOrder_.clear();
    services_.clear();
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    assert(gCurrent && "no Engine is running: create one before using scene objects");
    return *gCurrent;
}

Engine* Engine::TryCurrent() {
    return gCurrent;
}

void Engine::AddToOrder(Subsystem* s) {
    if (iteratingServices_ > 0) {
        pendingServices_.push_back(s);
        return;
    }
    const auto at =
        std::upper_bound(serviceOrder_.begin(), serviceOrder_.end(), s,
                         [](Subsystem* a, Subsystem* b) { return a->Priority() < b->Priority(); });
    serviceOrder_.insert(at, s);
}

// ---------------------------------------------------------------------------------------------
// Frame

void Engine::Frame() {
    // 1. Clocks.
    const double dt = std::max(0.0, clock_->NextDelta());
    ++time_.frame;
    time_.real = clock_->RealTimeAt(time_.frame, time_.real + dt);
    time_.realDelta = static_cast<float>(dt);
    time_.delta = std::min(static_cast<float>(dt), TimeState::kMaxDelta) * time_.scale;
    time_.game += time_.delta;
    time_.smoothDelta = time_.frame == 1
                            ? time_.delta
                            : time_.smoothDelta + (time_.delta - time_.smoothDelta) * 0.2f;
    CurrentSequenceClock() = {time_.frame, time_.game, time_.real};

    // 2. Input.
    ForEachService([](Subsystem& s) { s.OnInput(); });
    // 3.
    RunFirstFrames();
    // 4.
    RunPhysics();
    // 5.
    RunFirstFrames();
    // 6.
    RunStepList(kHookFrame, "OnFrame");
    // 7.
    RunDelayed();
    RunSequences();
    ForEachService([](Subsystem& s) { s.OnAfterSequences(); });
    // 8.
    RunStepList(kHookLateFrame, "OnLateFrame");
    // 9.
    ForEachService([](Subsystem& s) { s.OnRender(); });
    ForEachService([](Subsystem& s) { s.OnAudio(); });
    // 10.
    EndOfFrame();
    // Settings writes that another process's lock refused: tried again, never blocking a frame.
    settings_->RetryPendingWrites();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void Engine::RunSeconds(double seconds) {
    const double end = time_.real + seconds - Time::kWaitEpsilon;
    while (time_.real < end) Frame();
}

void Engine::ChangePhysicsStep(float seconds) {
    // Keep the pending time in proportion, so a shorter step does not turn the leftover of
    // normal speed into a burst of tiny steps.
    if (time_.physicsStep > 0) physicsAccumulator_ *= seconds / time_.physicsStep;
    time_.physicsStep = seconds;
}

void Engine::RunFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    firstFrameScratch_.swap(pendingFirstFrame_);
    std::stable_sort(firstFrameScratch_.begin(), firstFrameScratch_.end(),
                     [](Component* a, Component* b) {
                         const int ea = a->Type().executionOrder, eb = b->Type().executionOrder;
                         return ea != eb ? ea < eb : a->order_ < b->order_;
                     });
    for (Component* c : firstFrameScratch_) {
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        Guard(c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
        if (c->live_) AddActive(*c);
    }
    firstFrameScratch_.clear();
}

void Engine::RunPhysics() {
    if (time_.scale <= 0) return;
    physicsAccumulator_ += time_.delta;
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= time_.physicsStep) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            // A frame that needs more steps is one the game could not keep up with: drop it.
            physicsAccumulator_ =
                std::fmod(physicsAccumulator_, static_cast<double>(time_.physicsStep));
            break;
        }
        const float step = time_.physicsStep;
        RunStepList(kHookPhysicsStep, "OnPhysicsStep");
        ForEachService([step](Subsystem& s) { s.OnSimulate(step); });
        physicsAccumulator_ -= step;
        ++steps;
    }
}

void Engine::RebuildStepLists() {
    frameList_.clear();
    lateList_.clear();
    physicsList_.clear();
    std::stable_sort(active_components_.begin(), active_components_.end(),
                     [](Component* a, Component* b) {
                         const int ea = a->Type().executionOrder, eb = b->Type().executionOrder;
                         return ea != eb ? ea < eb : a->order_ < b->order_;
                     });
    for (Component* c : active_components_) {
        const uint8_t hooks = c->Type().hooks;
        if (hooks & kHookFrame) frameList_.push_back(c);
        if (hooks & kHookLateFrame) lateList_.push_back(c);
        if (hooks & kHookPhysicsStep) physicsList_.push_back(c);
    }
    listsDirty_ = false;
}

void Engine::RunStepList(uint8_t hook, const char* name) {
    if (listsDirty_) RebuildStepLists();
    const std::vector<Component*>& list = hook == kHookFrame       ? frameList_
                                          : hook == kHookLateFrame ? lateList_
                                                                   : physicsList_;
    // Components that stop being live during the pass are skipped; components that come to
    // life during it join the next pass. The list itself is rebuilt only between passes.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->live_) continue;
        try {
            if (hook == kHookFrame) {
                c->OnFrame();
            } else if (hook == kHookLateFrame) {
                c->OnLateFrame();
            } else {
                c->OnPhysicsStep();
            }
        } catch (const std::exception& e) {
            ReportFault(c, name, e.what());
        } catch (...) {
            ReportFault(c, name, "unknown exception");
        }
        // A rebuild mid-pass would invalidate `list`; the flag waits for the next pass.
    }
}

void Engine::AddActive(Component& c) {
    active_components_.push_back(&c);
    listsDirty_ = true;
}

void Engine::RemoveActive(Component& c) {
    auto it = std::find(active_components_.begin(), active_components_.end(), &c);
    if (it != active_components_.end()) {
        active_components_.erase(it);
        listsDirty_ = true;
    }
}

void Engine::ReportFault(const Component* c, std::string_view callback, std::string_view message) {
    if (c) {
        ErrorLog::Write(
            fmt::format("{}: {}.{}: {}", c->Object().Path(), c->Type().name, callback, message));
    } else {
        ErrorLog::Write(fmt::format("{}: {}", callback, message));
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::Awaken(SceneObject& root) {
    root.VisitDepthFirst(false, [&](const SceneObject& co) {
        SceneObject& o = const_cast<SceneObject&>(co);
        // Copy: a creation step may add components.
        const std::vector<Component*> comps = o.componentList_;
        for (Component* c : comps) {
            if (!o.ActiveInHierarchy()) break;
            if (c->removed_) continue;
            if (!c->created_) {
                c->created_ = true;
                c->order_ = nextOrder_++;
                Guard(c, "OnCreate", [c] { c->OnCreate(); });
            }
            UpdateLiveness(*c);
        }
        return true;
    });
}

void Engine::UpdateLiveness(Component& c) {
    SceneObject& o = *c.object_;
    const bool live = c.enabled_ && c.created_ && !c.removed_ && o.scene_ && o.scene_->Awake() &&
                      o.ActiveInHierarchy();
    if (live == c.live_) return;
    c.live_ = live;
    if (live) {
        Guard(&c, "OnActivate", [&c] { c.OnActivate(); });
        if (!c.live_) return;
        if (c.started_) {
            AddActive(c);
        } else {
            pendingFirstFrame_.push_back(&c);
        }
        return;
    }
    RemoveActive(c);
    StopSequences(c);
    Guard(&c, "OnDeactivate", [&c] { c.OnDeactivate(); });
}

// ---------------------------------------------------------------------------------------------
// Sequences

void Engine::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.Valid()) return;
    if (!owner.live_) {
        // As on a deactivated object: a sequence needs a live owner.
        ErrorLog::Warn(fmt::format(
            "{}: {}: a sequence was started on an inactive or disabled component; it does not run",
            owner.Object().Path(), owner.Type().name));
        return;
    }
    sequences_.push_back({sequence.Release(), &owner, owner.Handle()});
    ++owner.sequences_;
    ResumeSequence(sequences_.size() - 1);
}

void Engine::ResumeSequence(size_t index) {
    // The entry may move while the body runs (it can start sequences): keep the handle.
    const Sequence::Handle h = sequences_[index].handle;
    Component* owner = sequences_[index].owner;
    sequences_[index].running = true;
    Sequence view(h);
    try {
        view.Resume(time_.frame, time_.game, time_.real);
    } catch (...) {
        // Resume never throws itself; bodies' exceptions land in the promise.
    }
    view.Release();
    auto it = std::find_if(sequences_.begin(), sequences_.end(),
                           [h](const SequenceEntry& e) { return e.handle == h; });
    if (it == sequences_.end()) return;
    it->running = false;
    if (h.promise().done && h.promise().exception) {
        try {
            std::rethrow_exception(h.promise().exception);
        } catch (const std::exception& e) {
            ReportFault(Object::Resolve(it->ownerHandle) ? owner : nullptr, "sequence", e.what());
        } catch (...) {
            ReportFault(Object::Resolve(it->ownerHandle) ? owner : nullptr, "sequence",
                        "unknown exception");
        }
    }
    if (h.promise().done || it->cancelled)
        DestroyEntry(static_cast<size_t>(it - sequences_.begin()));
}

void Engine::DestroyEntry(size_t index) {
    SequenceEntry& e = sequences_[index];
    if (!e.handle) return;
    if (Object::Resolve(e.ownerHandle)) --e.owner->sequences_;
    e.handle.destroy();
    e.handle = {};
    e.cancelled = true;
}

void Engine::StopSequences(const Component& owner) {
    if (owner.sequences_ == 0) return;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceEntry& e = sequences_[i];
        if (e.owner != &owner || !e.handle || e.cancelled) continue;
        e.cancelled = true;
        // A running sequence stops itself: it is destroyed when it next suspends.
        if (!e.running) DestroyEntry(i);
    }
}

void Engine::RunSequences() {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        SequenceEntry& e = sequences_[i];
        if (!e.handle || e.cancelled || e.running) continue;
        Sequence view(e.handle);
        const bool ready = view.Ready(time_.frame, time_.game, time_.real);
        view.Release();
        if (ready) ResumeSequence(i);
    }
    // Reap finished entries, keeping the order of the rest.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const SequenceEntry& e) { return !e.handle && !e.running; }),
                     sequences_.end());
}

// ---------------------------------------------------------------------------------------------
// Delayed calls and destroys

void Engine::CallLater(Component& target, std::string_view method, double delay) {
    const MethodInfo* m = target.Type().FindMethod(method);
    if (!m) {
        ErrorLog::Write(fmt::format("{}: {}: CallLater of \"{}\", which is not a callable method",
                                    target.Object().Path(), target.Type().name, method));
        return;
    }
    calls_.push_back(
        {Ref<Component>(&target), m, time_.game + std::max(0.0, delay), nextCallSequence_++});
}

void Engine::CancelCalls(const Component& target, std::string_view method) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const DelayedCall& c) {
                                    return c.target.Get() == &target &&
                                           (method.empty() || c.method->name == method);
                                }),
                 calls_.end());
}

bool Engine::IsCallPending(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return c.target.Get() == &target && (method.empty() || c.method->name == method);
    });
}

void Engine::RunDelayed() {
    const double now = time_.game + Time::kWaitEpsilon;
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= now) {
            if (SceneObject* o = delayedDestroys_[i].object.Get()) Destroy(*o);
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    if (calls_.empty()) return;
    dueScratch_.clear();
    auto firstLater = std::stable_partition(calls_.begin(), calls_.end(),
                                            [now](const DelayedCall& c) { return c.due <= now; });
    std::move(calls_.begin(), firstLater, std::back_inserter(dueScratch_));
    calls_.erase(calls_.begin(), firstLater);
    std::sort(dueScratch_.begin(), dueScratch_.end(),
              [](const DelayedCall& a, const DelayedCall& b) {
                  return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
              });
    for (DelayedCall& call : dueScratch_) {
        Component* c = call.target.Get();
        if (!c || c->removed_) continue;
        Guard(c, call.method->name.c_str(), [&] { call.method->invoke(*c, Value{}); });
    }
    dueScratch_.clear();
}

void Engine::Destroy(SceneObject& object, double delay) {
    if (delay > 0) {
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

void Engine::RemoveSubtree(SceneObject& root) {
    // Removal steps for the whole subtree first; then the objects go.
    root.VisitDepthFirst(true, [&](const SceneObject& co) {
        SceneObject& o = const_cast<SceneObject&>(co);
        for (Component* c : o.componentList_) {
            if (c->removed_) continue;
            const bool wasCreated = c->created_;
            c->removed_ = true;
            UpdateLiveness(*c);
            StopSequences(*c);
            if (wasCreated) Guard(c, "OnRemove", [c] { c->OnRemove(); });
        }
        return true;
    });
    root.VisitDepthFirst(true, [&](const SceneObject& co) {
        ForEachService([&co](Subsystem& s) { s.OnObjectRemoved(const_cast<SceneObject&>(co)); });
        return true;
    });
}

void Engine::ForgetComponents(SceneObject& root) {
    root.VisitDepthFirst(true, [&](const SceneObject& o) {
        for (Component* c : o.componentList_) {
            RemoveActive(*c);
            pendingFirstFrame_.erase(
                std::remove(pendingFirstFrame_.begin(), pendingFirstFrame_.end(), c),
                pendingFirstFrame_.end());
            for (SequenceEntry& e : sequences_) {
                if (e.owner == c && e.handle && !e.running) {
                    e.handle.destroy();
                    e.handle = {};
                }
            }
        }
        return true;
    });
}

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
    for (SceneObject* o : subtree) doomed.push_back(scene->Release(*o));
    while (!doomed.empty()) doomed.pop_back();
}

void Engine::RemoveSubtreesOf(Scene& scene) {
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* r : roots) RemoveSubtree(*r);
    for (SceneObject* r : roots) ForgetComponents(*r);
}

void Engine::EndOfFrame() {
    // Removals: components first, then objects (queued during this frame, in order).
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (Ref<Component>& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            SceneObject& o = *c->object_;
            if (!c->removed_) {
                const bool wasCreated = c->created_;
                c->removed_ = true;
                UpdateLiveness(*c);
                if (wasCreated) Guard(c, "OnRemove", [c] { c->OnRemove(); });
            }
            RemoveActive(*c);
            pendingFirstFrame_.erase(
                std::remove(pendingFirstFrame_.begin(), pendingFirstFrame_.end(), c),
                pendingFirstFrame_.end());
            auto& owned = o.components_;
            auto it =
                std::find_if(owned.begin(), owned.end(), [c](auto& p) { return p.get() == c; });
            o.componentList_.erase(std::remove(o.componentList_.begin(), o.componentList_.end(), c),
                                   o.componentList_.end());
            if (it != owned.end()) owned.erase(it);
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyQueue_);
        for (Ref<SceneObject>& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
        }
    }
    PumpAsync();
    if (pendingScene_) {
        const int number = *pendingScene_;
        pendingScene_.reset();
        try {
            SwapScene(BuildScene(number));
        } catch (const LoadError& e) {
            ErrorLog::Write(e.what());
            loadError_ = e.what();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

std::unique_ptr<Scene> Engine::BuildScene(int number) {
    const SceneEntry* entry = project_.SceneAt(number);
    if (!entry)
        throw LoadError("content/project.json", "/scenes",
                        fmt::format("expected a scene number 0..{}; {} is none",
                                    project_.Scenes().size() - 1, number));
    SceneBuilder builder(*this, entry->file, ReadJsonFile(entry->file), entry->name, number);
    while (!builder.Done()) builder.Step(1 << 20);
    return builder.TakeScene();
}

void Engine::SwapScene(std::unique_ptr<Scene> next) {
    // The outgoing scene's removal steps run before the new scene becomes active.
    RemoveSubtreesOf(*active_);
    active_.reset();
    for (auto it = calls_.begin(); it != calls_.end();)
        it = it->target ? std::next(it) : calls_.erase(it);
    active_ = std::move(next);
    active_->awake_ = true;
    // Authored survivors move to the persistent scene before anything runs.
    const std::vector<SceneObject*> roots = active_->roots_;
    for (SceneObject* r : roots) {
        if (r->pendingPersistent_) r->DontDestroyOnLoad();
    }
    // Creation steps of the whole scene (persistent objects it brought included).
    for (SceneObject* r : roots) {
        if (r->ActiveInHierarchy()) Awaken(*r);
    }
    ForEachService([this](Subsystem& s) { s.OnSceneStarted(*active_); });
}

void Engine::LoadScene(std::string_view name) {
    const int number = project_.SceneNumber(name);
    if (number < 0) {
        // The game asks for a scene the content lacks (a list without "Menu"): bad content, not a
        // game stuck where it is.
        const LoadError missing(
            project_.ContentRoot() + "/project.json", "/scenes",
            fmt::format("expected a scene named \"{}\" (LoadScene asks for it); "
                        "the scene list has none",
                        Excerpt(name)));
        ErrorLog::Write(missing.what());
        loadError_ = missing.what();
        return;
    }
    pendingScene_ = number;
}

void Engine::LoadScene(int number) {
    if (!project_.SceneAt(number)) {
        ErrorLog::Write(fmt::format("LoadScene: no scene number {} in the scene list", number));
        return;
    }
    pendingScene_ = number;
}

void Engine::StartScene(int number) {
    if (!project_.SceneAt(number)) {
        throw LoadError(project_.ContentRoot() + "/project.json", "/scenes",
                        fmt::format("expected a scene number; {} is none", number));
    }
    SwapScene(BuildScene(number));
}

void Engine::StartScene(std::string_view name) {
    const int number = project_.SceneNumber(name);
    if (number < 0) {
        throw LoadError(project_.ContentRoot() + "/project.json", "/scenes",
                        fmt::format("expected a scene name; \"{}\" is none", name));
    }
    StartScene(number);
}

void Engine::StartSceneFromJson(const Json& doc, std::string name, int number) {
    const std::string label = "<" + name + ">";
    SceneBuilder builder(*this, label, doc, std::move(name), number);
    while (!builder.Done()) builder.Step(1 << 20);
    SwapScene(builder.TakeScene());
}

std::optional<std::string> Engine::TakeLoadError() {
    auto e = std::move(loadError_);
    loadError_.reset();
    return e;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int number) {
    auto load = std::make_shared<AsyncLoad>();
    load->number_ = number;
    const SceneEntry* entry = project_.SceneAt(number);
    if (!entry) {
        ErrorLog::Write(
            fmt::format("LoadSceneAsync: no scene number {} in the scene list", number));
        load->failed_ = true;
        return load;
    }
    if (async_ && async_->worker_.joinable()) async_->worker_.join();
    async_ = load;
    if (options_.threadedLoading) {
        const std::string file = entry->file;
        const std::string name = entry->name;
        AsyncLoad* raw = load.get();
        load->worker_ = std::thread([this, raw, file, name, number] {
            try {
                raw->builder_ =
                    std::make_unique<SceneBuilder>(*this, file, ReadJsonFile(file), name, number);
                while (!raw->builder_->Done()) {
                    raw->builder_->Step(16);
                    raw->progress_ = raw->builder_->Progress();
                }
            } catch (const LoadError& e) {
                raw->error_ = e.what();
                raw->failed_ = true;
            }
            raw->built_ = true;
        });
    }
    return load;
}

void Engine::PumpAsync() {
    if (!async_) return;
    AsyncLoad& load = *async_;
    if (!options_.threadedLoading && !load.built_) {
        // Incremental work on the main thread: parse in the first frame, then a fixed number
        // of objects per frame, so headless runs stay deterministic.
        try {
            const SceneEntry* entry = project_.SceneAt(load.number_);
            if (!load.builder_) {
                load.builder_ = std::make_unique<SceneBuilder>(
                    *this, entry->file, ReadJsonFile(entry->file), entry->name, load.number_);
            } else {
                load.builder_->Step(options_.asyncObjectsPerFrame);
            }
            load.progress_ = load.builder_->Progress();
            if (load.builder_->Done()) load.built_ = true;
        } catch (const LoadError& e) {
            load.error_ = e.what();
            load.failed_ = true;
            load.built_ = true;
        }
    }
    if (!load.built_) return;
    if (load.worker_.joinable()) load.worker_.join();
    std::shared_ptr<AsyncLoad> keep = std::move(async_);
    if (load.failed_) {
        ErrorLog::Write(load.error_);
        loadError_ = load.error_;
        return;
    }
    pendingScene_.reset();
    SwapScene(load.builder_->TakeScene());
    load.builder_.reset();
    load.progress_ = 1.0f;
    load.done_ = true;
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->Object().scene_ : *active_;
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    return o;
}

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

SceneObject& Engine::InstantiateAt(const TemplateRef& tmpl, Transform* parent, const Vec3* position,
                                   const Quat* rotation) {
    auto builder = SceneBuilder::ForTemplate(*this, tmpl.name);
    while (!builder->Done()) builder->Step(1 << 20);
    SceneObject* root = builder->TemplateRoot();
    std::unique_ptr<Scene> staging = builder->TakeScene();
    Scene& target = parent ? *parent->Object().scene_ : *active_;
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

}  // namespace engine
