// Engine: the frame (clocks, first-frame steps, physics steps, per-frame and late steps in
// class execution order, then scene order), the fault report of the exception guard, and the
// end of the frame (removals, then a pending scene change).

#include "platform/engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxPhysicsStepsPerFrame = 8;

}  // namespace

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

bool Engine::RunsBefore(const Component* a, const Component* b) {
    const int ea = a->Type().executionOrder, eb = b->Type().executionOrder;
    return ea != eb ? ea < eb : a->order_ < b->order_;
}

void Engine::RunFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    firstFrameScratch_.swap(pendingFirstFrame_);
    // Creation orders are unique, so this order is total and needs no stable sort (which
    // takes a buffer from the heap each call).
    std::sort(firstFrameScratch_.begin(), firstFrameScratch_.end(), &Engine::RunsBefore);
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
    std::sort(active_components_.begin(), active_components_.end(), &Engine::RunsBefore);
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
            SceneObject::StructureChanged();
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

}  // namespace engine
