/*
 * Parses controller documents into state machines and keeps a process-wide library of them by
 * name. Parsing is strict: an unknown key, a wrong type, a repeated name or a reference to a state
 * that is not there throws a LoadError with the JSON path, so no half-built controller is
 * returned. State names become indices into the states array, which is why states are read before
 * the entry and the triggers. A lookup tries controllers registered in code, then those already
 * read, and only then the disk; one mutex guards both maps, but is not held while a file is read.
 */
#include "platform/engine/animation/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/FieldCodec.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kControllerSuffix = ".controller.json";
constexpr const char* kClipSuffix = ".clip.json";

/// Names are looked up in the animations folder only, never used as paths.
bool ValidAssetName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Null means that the key is absent. A key present with a JSON null still returns a pointer, so
// "loop": null fails the type check instead of taking the default.
const Json* Member(const Json& j, const char* key) {
    return j.contains(key) ? &j[key] : nullptr;
}

std::string RequireString(const Json& j, const char* key, const std::string& file,
                          const std::string& at) {
    const Json* v = Member(j, key);
    // An absent key, a wrong type and an empty string all give the same error. The path is built
    // from `at`: "/states/2" and "name" give "/states/2/name", while an empty `at` gives "/entry".
    if (!v || !v->is_string() || v->get<std::string>().empty()) {
        throw LoadError(file, at + "/" + key, "expected a non-empty string");
    }
    return v->get<std::string>();
}

float OptionalNumber(const Json& j, const char* key, float fallback, const std::string& file,
                     const std::string& at, bool nonNegative) {
    const Json* v = Member(j, key);
    // The fallback stands in for an absent key only; a present but bad value throws.
    if (!v) return fallback;
    float value = 0;
    if (!JsonToFloat(*v, value) || (nonNegative && value < 0)) {
        throw LoadError(file, at + "/" + key,
                        nonNegative ? "expected a number from 0 to 3.4e38"
                                    : "expected a number within ±3.4e38");
    }
    return value;
}

void CheckKeys(const Json& j, std::initializer_list<std::string_view> known,
               const std::string& file, const std::string& at) {
    for (auto& [key, _] : j.items()) {
        // Without this check a misspelt optional key, such as "lop" for "loop", would silently
        // leave the default in force.
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            throw LoadError(file, at + "/" + key, "unknown key \"" + key + "\"");
        }
    }
}

// Reads one state and loads its clip file at once, so a bad clip makes the whole controller fail.
// Two states naming the same clip each load and hold their own copy.
AnimatorState ReadState(const Json& sj, const std::string& file, const std::string& at,
                        const std::string& folder) {
    if (!sj.is_object())
        throw LoadError(file, at, "expected a state {\"name\": NAME, \"clip\": CLIP}");
    CheckKeys(sj, {"name", "clip", "loop", "speed"}, file, at);
    AnimatorState s;
    s.name = RequireString(sj, "name", file, at);
    const std::string clip = RequireString(sj, "clip", file, at);
    // Checked before the name is joined to the folder, so that it cannot lead to a file elsewhere.
    if (!ValidAssetName(clip))
        throw LoadError(file, at + "/clip", "expected a clip name, not a path");
    if (const Json* loop = Member(sj, "loop")) {
        if (!loop->is_boolean()) throw LoadError(file, at + "/loop", "expected true or false");
        s.loop = loop->get<bool>();
    }
    // Negative speeds are accepted here and play the state backwards; a trigger's fade, by
    // contrast, must not be negative.
    s.speed = OptionalNumber(sj, "speed", 1, file, at, false);
    s.clip = std::make_shared<const AnimationClip>(
        AnimationClip::Load((fs::path(folder) / (clip + kClipSuffix)).string(), clip));
    return s;
}

struct LibraryState {
    std::mutex mutex;
    /// Controllers built in code, by name.
    std::unordered_map<std::string, AnimatorControllerHandle> registered;
    /// Controllers read from files, by file path (engines of different content folders may
    /// run one after another in one process).
    std::unordered_map<std::string, AnimatorControllerHandle> loaded;
};

LibraryState& Library() {
    // Built on the first call, which C++ makes thread-safe, so controllers can be registered as
    // early as static initialisation.
    static LibraryState state;
    return state;
}

}  // namespace

// Also used while parsing, on the states read so far, to find repeated names and to resolve
// references.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// The result points into `triggers`, so it is valid only while the controller lives and that
// vector is unchanged.
const AnimatorTrigger* AnimatorController::FindTrigger(std::string_view triggerName) const {
    for (const AnimatorTrigger& t : triggers) {
        if (t.name == triggerName) return &t;
    }
    return nullptr;
}

AnimatorController AnimatorController::FromJson(const Json& doc, const std::string& file,
                                                const std::string& folder, std::string name) {
    if (!doc.is_object())
        throw LoadError(file, "", "expected a controller object with \"entry\" and \"states\"");
    CheckKeys(doc, {"entry", "states", "triggers"}, file, "");
    AnimatorController c;
    c.name = std::move(name);
    const Json* states = Member(doc, "states");
    if (!states || !states->is_array() || states->empty()) {
        throw LoadError(file, "/states", "expected a non-empty array of states");
    }
    for (size_t i = 0; i < states->size(); ++i) {
        const std::string at = fmt::format("/states/{}", i);
        AnimatorState s = ReadState((*states)[i], file, at, folder);
        // Must come before the push, or the state would be found as its own duplicate.
        if (c.FindState(s.name) >= 0)
            throw LoadError(file, at + "/name",
                            "expected a unique state name; \"" + s.name + "\" repeats");
        c.states.push_back(std::move(s));
    }
    const std::string entry = RequireString(doc, "entry", file, "");
    // With the states "Idle" and "CanCan" in that order, the entry "CanCan" is stored as 1.
    // Reordering `states` later would break this index and those in the triggers.
    c.entry = c.FindState(entry);
    if (c.entry < 0)
        throw LoadError(file, "/entry", "expected the name of a state; \"" + entry + "\" is none");
    if (const Json* triggers = Member(doc, "triggers")) {
        if (!triggers->is_array())
            throw LoadError(file, "/triggers", "expected an array of triggers");
        for (size_t i = 0; i < triggers->size(); ++i) {
            const std::string at = fmt::format("/triggers/{}", i);
            const Json& tj = (*triggers)[i];
            if (!tj.is_object())
                throw LoadError(file, at, "expected a trigger {\"name\": NAME, \"state\": STATE}");
            CheckKeys(tj, {"name", "state", "fade"}, file, at);
            AnimatorTrigger t;
            t.name = RequireString(tj, "name", file, at);
            if (c.FindTrigger(t.name))
                throw LoadError(file, at + "/name",
                                "expected a unique trigger name; \"" + t.name + "\" repeats");
            const std::string target = RequireString(tj, "state", file, at);
            t.state = c.FindState(target);
            if (t.state < 0)
                throw LoadError(file, at + "/state",
                                "expected the name of a state; \"" + target + "\" is none");
            // A missing fade becomes kDefaultFade; an explicit 0 is kept and switches without
            // blending.
            t.fade = OptionalNumber(tj, "fade", kDefaultFade, file, at, true);
            c.triggers.push_back(std::move(t));
        }
    }
    return c;
}

AnimatorControllerHandle AnimationLibrary::Register(const std::string& name,
                                                    AnimatorController controller) {
    // The key overrides any name the controller already had, so writing the field out gives a name
    // this library can find. Handles given out for an earlier controller of that name stay valid
    // and keep the old one.
    controller.name = name;
    auto handle = std::make_shared<const AnimatorController>(std::move(controller));
    LibraryState& lib = Library();
    std::lock_guard lock(lib.mutex);
    lib.registered[name] = handle;
    return handle;
}

AnimatorControllerHandle AnimationLibrary::LoadFile(const std::string& file) {
    const fs::path path(file);
    std::string name = path.filename().string();
    // "Hero.controller.json" has 20 characters and the suffix 16, so the name becomes "Hero". A
    // file without the suffix, or named exactly like it, keeps its full file name.
    if (name.size() > std::string(kControllerSuffix).size() && name.ends_with(kControllerSuffix)) {
        name.resize(name.size() - std::string(kControllerSuffix).size());
    }
    return std::make_shared<const AnimatorController>(
        AnimatorController::FromJson(ReadJsonFile(file), file, path.parent_path().string(), name));
}

AnimatorControllerHandle AnimationLibrary::Controller(const std::string& name) {
    LibraryState& lib = Library();
    {
        std::lock_guard lock(lib.mutex);
        // Registered names come before the name check and the content folder, so they hide a file
        // of the same name and also work with no engine running.
        if (auto it = lib.registered.find(name); it != lib.registered.end()) return it->second;
    }
    if (!ValidAssetName(name)) {
        throw LoadError(name, "", "expected an animation controller name, not a path");
    }
    Engine* engine = Engine::TryCurrent();
    const std::string root = engine ? engine->GetProject().ContentRoot() : std::string();
    if (root.empty())
        throw LoadError(name, "", "expected a content folder to read the controller from");
    const std::string file = (fs::path(root) / "animations" / (name + kControllerSuffix)).string();
    {
        std::lock_guard lock(lib.mutex);
        // Keyed by the full path and not by name, so equal names under two content roots stay
        // apart.
        if (auto it = lib.loaded.find(file); it != lib.loaded.end()) return it->second;
    }
    // Read outside the lock: a slow file never blocks other lookups; the first to finish wins.
    AnimatorControllerHandle read = LoadFile(file);
    std::lock_guard lock(lib.mutex);
    // If another thread stored this file first, emplace keeps that entry and drops the copy just
    // read, so callers share one handle. A load that throws never gets here, so nothing is stored
    // and the next lookup reads the file again.
    return lib.loaded.emplace(file, std::move(read)).first->second;
}

// Handles already held elsewhere stay valid, since ownership is shared. Files are read again on
// the next lookup, but controllers built in code must be registered anew.
void AnimationLibrary::Clear() {
    LibraryState& lib = Library();
    std::lock_guard lock(lib.mutex);
    lib.registered.clear();
    lib.loaded.clear();
}

}  // namespace engine
