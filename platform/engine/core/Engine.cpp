// Engine: construction and teardown, the running engine, and the order of the subsystems.
//
// The engine's other sections have files of their own: EngineFrame.cpp (the frame and its end),
// EngineLifecycle.cpp (creation, liveness and removal steps), EngineSequences.cpp (timed
// sequences, delayed calls and destroys), EngineScenes.cpp (scene loading and swapping) and
// EngineObjects.cpp (creating, instantiating, finding and destroying objects).

#include "platform/engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

Engine* gCurrent = nullptr;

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

std::unique_ptr<StoredSettings> Engine::ReplaceSettings(std::unique_ptr<StoredSettings> store) {
    settings_.swap(store);
    return store;
}

Engine::~Engine() {
    // The worker uses this engine while it builds, so it has to finish before anything below is
    // torn down.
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
    // Services go in reverse of their running order, so one with a higher priority number is
    // destroyed before those ahead of it. The map is keyed by the concrete type, hence typeid of
    // the object and not of the pointer.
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

// Keeps services sorted by ascending priority. upper_bound places a newcomer after its equals, so
// adding a 10 to 0, 10, 20 gives 0, 10, new 10, 20. While services are being iterated the newcomer
// is parked, since an insert could invalidate that loop.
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

}  // namespace engine
