// Engine: loading scenes (at once, at the end of the frame, in the background) and swapping
// the active scene.

#include "platform/engine/core/Engine.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneBuilder.h"

namespace engine {

// Steps the builder until it is done, so the call returns only with a complete scene. A number
// outside the scene list throws LoadError before any file is read, and the active scene is not
// touched here.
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

// Replaces the active scene in a fixed order: old objects are removed, the old scene is freed, the
// new one is installed, services are told, and then its objects wake. There must be an active
// scene already, since it is dereferenced at once.
void Engine::SwapScene(std::unique_ptr<Scene> next) {
    // The outgoing scene's removal steps run before the new scene becomes active.
    RemoveSubtreesOf(*active_);
    active_.reset();
    // Runs after the old scene is freed, so a call whose target went with it now has an empty
    // reference and is dropped. Calls on surviving objects stay queued.
    for (auto it = calls_.begin(); it != calls_.end();)
        it = it->target ? std::next(it) : calls_.erase(it);
    active_ = std::move(next);
    active_->awake_ = true;
    // Authored survivors move to the persistent scene before anything runs.
    const std::vector<SceneObject*> roots = active_->roots_;
    // Walks a copy of the roots, because DontDestroyOnLoad moves an object out of this scene and
    // would change the list during the loop. The copy also lets the later loop wake the moved
    // objects.
    for (SceneObject* r : roots) {
        if (r->pendingPersistent_) r->DontDestroyOnLoad();
    }
    ForEachService([this](Subsystem& s) { s.OnSceneBuilt(*active_); });
    // Creation steps of the whole scene (persistent objects it brought included).
    for (SceneObject* r : roots) {
        if (r->ActiveInHierarchy()) Awaken(*r);
    }
    ForEachService([this](Subsystem& s) { s.OnSceneStarted(*active_); });
}

// Only records the scene number; the swap does not happen in this call, so the calling game code
// can finish in the old scene. An unknown name also sets loadError_, whereas the overload taking a
// number only logs.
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
    // A second request before the swap overwrites the first, so the last one wins.
    pendingScene_ = number;
}

void Engine::LoadScene(int number) {
    if (!project_.SceneAt(number)) {
        ErrorLog::Write(fmt::format("LoadScene: no scene number {} in the scene list", number));
        return;
    }
    pendingScene_ = number;
}

// Swaps at once instead of recording a request. The new scene is fully built before SwapScene is
// entered, so a LoadError during building leaves the current scene active.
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
    // Takes the place of a file path in the builder: the name "demo" gives "<demo>". It must be
    // made before name is moved from on the next line.
    const std::string label = "<" + name + ">";
    SceneBuilder builder(*this, label, doc, std::move(name), number);
    while (!builder.Done()) builder.Step(1 << 20);
    SwapScene(builder.TakeScene());
}

std::optional<std::string> Engine::TakeLoadError() {
    auto e = std::move(loadError_);
    // A moved-from optional still holds a value, so without this reset the same error would be
    // reported again.
    loadError_.reset();
    return e;
}

// Returns a handle the caller can watch while PumpAsync finishes the load. An unknown number
// returns a handle already marked failed, which never becomes async_ and so leaves a load in
// progress alone.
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
    // Replacing async_ may free the earlier load, and destroying a joinable thread ends the
    // process. The join blocks until that worker has finished.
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
                    // Small steps let progress_ move while the worker builds.
                    raw->builder_->Step(16);
                    raw->progress_ = raw->builder_->Progress();
                }
            } catch (const LoadError& e) {
                raw->error_ = e.what();
                raw->failed_ = true;
            }
            // Set last, on success and on LoadError alike, because PumpAsync takes it as the
            // signal to join the worker and use its results.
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
            // The entry is not tested for null because LoadSceneAsync turned away numbers without
            // one.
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
    // Empties async_ before the swap, since objects waking in SwapScene may start another
    // background load. The local pointer keeps this load alive for the lines below.
    std::shared_ptr<AsyncLoad> keep = std::move(async_);
    if (load.failed_) {
        ErrorLog::Write(load.error_);
        loadError_ = load.error_;
        return;
    }
    // The finished background load overrides a scene request made earlier. Clearing it before the
    // swap keeps a request made by the new scene's own waking code.
    pendingScene_.reset();
    SwapScene(load.builder_->TakeScene());
    load.builder_.reset();
    load.progress_ = 1.0f;
    load.done_ = true;
}

}  // namespace engine
