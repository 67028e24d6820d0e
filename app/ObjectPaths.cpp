/*
 * Turns the text by which scripts and watches name an object into that object. ResolveObject takes
 * the `Type#i` form and hands the rest to FindObjectByPath, which checks the path's form, then
 * matches its names from the last one upwards against the objects the engine visits. Nothing is
 * kept between calls, and a failed lookup carries its message in the result.
 */
#include "app/ObjectPaths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "app/Watch.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/SceneObject.h"

namespace app {

namespace {

/// An ambiguous name lists at most this many candidates, then how many more there are.
constexpr size_t kCandidatesShown = 8;

// Splits at each '/' and keeps empty names: "A//B" gives "A", "" and "B", and an empty path gives
// one empty name, which is what ObjectPathError looks for. The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    while (true) {
        const size_t slash = path.find('/');
        names.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return names;
        path.remove_prefix(slash + 1);
    }
}

/// Whether the object's path ends with `names` (and, anchored, starts at a root there too).
bool PathEndsWith(const engine::SceneObject& object, const std::vector<std::string_view>& names,
                  bool anchored) {
    // Climbs one parent for each name, last name first. For an object at A/B/C, "B/C" uses up both
    // names and stops at A: a match when unanchored, but not for "/B/C", since A is still above.
    const engine::Transform* at = &object.GetTransform();
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!at || at->Object().Name() != *name) return false;
        at = at->Parent();
    }
    return !anchored || !at;
}

/// Destroyed this frame, itself or with an ancestor: gone at the end of the frame.
bool BeingDestroyed(const engine::SceneObject& object) {
    for (const engine::Transform* at = &object.GetTransform(); at; at = at->Parent())
        if (at->Object().IsPendingDestroy()) return true;
    return false;
}

std::string Candidates(const std::vector<const engine::SceneObject*>& matches) {
    std::string text;
    const size_t shown = std::min(matches.size(), kCandidatesShown);
    for (size_t i = 0; i < shown; ++i)
        text += fmt::format("{}\"/{}\"", i ? ", " : "", matches[i]->Path());
    if (matches.size() > shown) text += fmt::format(" and {} more", matches.size() - shown);
    return text;
}

// The characters go through unsigned char because isdigit is undefined for negative values.
bool IsNumber(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

}  // namespace

std::string ObjectPathError(std::string_view path) {
    // A lone "/" leaves an empty path after the slash, hence one empty name and an error, just as
    // "" does.
    const bool anchored = !path.empty() && path.front() == '/';
    const std::vector<std::string_view> names = SplitPath(anchored ? path.substr(1) : path);
    if (std::none_of(names.begin(), names.end(), [](std::string_view n) { return n.empty(); }))
        return {};
    return fmt::format("\"{}\" is not a path of object names (A/B, or /A/B from a root)",
                       engine::Excerpt(path));
}

ObjectLookup FindObjectByPath(const engine::Engine& engine, std::string_view path) {
    ObjectLookup result;
    result.error = ObjectPathError(path);
    if (!result.error.empty()) return result;
    // Reading the first character relies on the check above, which has already turned an empty
    // path away.
    const bool anchored = path.front() == '/';
    const std::vector<std::string_view> names = SplitPath(anchored ? path.substr(1) : path);
    // Showing objects first; hidden ones count only when none shows.
    std::vector<const engine::SceneObject*> showing, hidden;
    engine.VisitObjects([&](const engine::SceneObject& o) {
        if (PathEndsWith(o, names, anchored) && !BeingDestroyed(o))
            (o.ActiveInHierarchy() ? showing : hidden).push_back(&o);
        return true;
    });
    // Refers to one of the two lists rather than copying it, so the address comparison below can
    // tell which kind to name in the message.
    const std::vector<const engine::SceneObject*>& matches = showing.empty() ? hidden : showing;
    if (matches.empty()) {
        result.error = fmt::format("no object \"{}\"", engine::Excerpt(path));
    } else if (matches.size() > 1) {
        result.ambiguous = true;
        result.error = fmt::format(
            "\"{}\" is ambiguous: {} {} objects match: {}", engine::Excerpt(path), matches.size(),
            &matches == &showing ? "showing" : "hidden", Candidates(matches));
    } else {
        result.object = const_cast<engine::SceneObject*>(matches.front());
    }
    return result;
}

ObjectLookup ResolveObject(engine::Engine& engine, std::string_view name) {
    const size_t hash = name.find('#');
    // Without a '#', with nothing before it, or with something other than digits after it, the
    // whole text is an ordinary path.
    if (hash == std::string_view::npos || hash == 0 || !IsNumber(name.substr(hash + 1)))
        return FindObjectByPath(engine, name);
    const std::string_view typeName = name.substr(0, hash), digits = name.substr(hash + 1);
    // A registered type wins over an object with the same text as its name: "Door#2" is tried as a
    // path only when Door is no type.
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
    if (!type) {
        // Not a type: perhaps an object of that name.
        ObjectLookup byPath = FindObjectByPath(engine, name);
        if (!byPath.object && !byPath.ambiguous)
            byPath.error = fmt::format("unknown type \"{}\" (and no object \"{}\")",
                                       engine::Excerpt(typeName), engine::Excerpt(name));
        return byPath;
    }
    ObjectLookup result;
    int index = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Digits too large for an int make from_chars report an error, which ends in the same message
    // as an index past the last component.
    engine::Component* c = status == std::errc() ? NthComponent(engine, *type, index) : nullptr;
    if (c) {
        result.object = &c->Object();
    } else {
        result.error =
            fmt::format("no {} number {} in the level", typeName, engine::Excerpt(digits));
    }
    return result;
}

}  // namespace app
