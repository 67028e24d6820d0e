/*
 * Turns authored handler entries into method calls and back into JSON. Read checks the keys and
 * resolves the type and method at once, but leaves the target and an object argument to callbacks
 * handed to the load context, so an entry is ready to call once those have run. Bind fills the
 * same fields from a live component instead. InvokeAll passes each entry to Invoke, which calls
 * the resolved method inside the engine's guard, and Write gives the JSON form that Read takes.
 */
#include "platform/engine/ui/ClickEntry.h"

#include <fmt/format.h>

#include <cassert>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/TypeInfo.h"

namespace engine {
namespace {

// The result refers into `j`, so it is valid while that JSON lives. A missing key and a value of
// another type give the same error.
const std::string& RequiredString(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        throw FieldError(fmt::format("a handler with a string \"{}\"", key));
    }
    return it->get_ref<const std::string&>();
}

/// The authored argument: a scalar, or {"object": path} resolved with the file's references.
void ReadArgument(const Json& j, ClickEntry& entry, LoadContext& ctx) {
    if (j.is_null()) {
        entry.arg = std::monostate{};
    } else if (j.is_boolean()) {
        entry.arg = j.get<bool>();
    } else if (int i = 0; j.is_number_integer() && JsonToInt(j, i)) {
        // Integers are tried before floats, so 3 is stored as an int and 3.5 as a float. An
        // integer that JsonToInt refuses falls through to the float test.
        entry.arg = i;
    } else if (float f = 0; j.is_number() && JsonToFloat(j, f)) {
        entry.arg = f;
    } else if (j.is_string()) {
        entry.arg = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string()) {
        // The callback keeps the entry's address, so the entry must stay where it is until the
        // reference is resolved.
        ClickEntry* target = &entry;
        ctx.DeferReference(j["object"].get<std::string>(), [target](SceneObject& object) {
            target->arg = Ref<SceneObject>(&object);
        });
    } else {
        throw FieldError(
            "an \"arg\" that is a boolean, a number, a string, null or {\"object\": path}");
    }
}

Json ArgumentJson(const Value& v) {
    struct Visitor {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int i) const { return i; }
        Json operator()(float f) const { return ShortestFloat(f); }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(const Ref<SceneObject>& o) const {
            return Json{{"object", ObjectPathJson(o.Get())}};
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace

ClickEntry ClickEntry::Bind(Component& target, std::string_view method, Value arg) {
    ClickEntry entry;
    entry.target = Ref<Component>(&target);
    entry.type = target.Type().name;
    entry.method = std::string(method);
    entry.arg = std::move(arg);
    entry.methodInfo = target.Type().FindMethod(method);
    assert(entry.methodInfo &&
           "ClickEntry::Bind: the target's class registers no method of that name");
    return entry;
}

void ClickEntry::Invoke(Component& owner, std::string_view listName, const Value* value) const {
    assert(methodInfo && "a ClickEntry must be loaded or made with ClickEntry::Bind");
    const std::string callback = fmt::format("{} {}.{}", listName, type, method);
    Engine::Current().Guard(&owner, callback.c_str(), [&] {
        // Looked up inside the guard, so a destroyed target is reported as an error of this
        // callback.
        Component* component = target.Get();
        if (!component) throw MissingReference(type);
        // The caller's value fills in for an absent argument: an authored 3 is passed even if a
        // slider gives 0.5. An authored null counts as absent, because ReadArgument stores it as
        // the empty state.
        const bool useValue =
            value && methodInfo->arity == 1 && std::holds_alternative<std::monostate>(arg);
        methodInfo->invoke(*component, useValue ? *value : arg);
    });
}

void InvokeAll(const std::vector<ClickEntry>& entries, Component& owner, std::string_view listName,
               const Value* value) {
    // By index: a handler may not change this list, but it may add to other lists.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].Invoke(owner, listName, value);
}

void FieldCodec<ClickEntry>::Read(const Json& j, ClickEntry& v, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError(Expected());
    // Unknown keys are refused, so a misspelt optional "arg" fails the load instead of being
    // ignored.
    for (auto& [key, value] : j.items()) {
        if (key != "target" && key != "type" && key != "method" && key != "arg") {
            throw FieldError(
                fmt::format("a handler with only \"target\", \"type\", \"method\" and \"arg\"; "
                            "\"{}\" is not one",
                            key));
        }
    }
    v.targetPath = RequiredString(j, "target");
    v.type = RequiredString(j, "type");
    v.method = RequiredString(j, "method");
    const TypeInfo* type = TypeRegistry::Get().Find(v.type);
    if (!type) {
        throw FieldError(
            fmt::format("a registered component type in \"type\"; \"{}\" is none", v.type));
    }
    v.methodInfo = type->FindMethod(v.method);
    if (!v.methodInfo) {
        throw FieldError(fmt::format("a method of {} in \"method\"; {} has no method \"{}\"",
                                     v.type, v.type, v.method));
    }
    if (auto arg = j.find("arg"); arg != j.end()) {
        if (v.methodInfo->arity == 0) {
            throw FieldError(fmt::format("no \"arg\": {}.{} takes no argument", v.type, v.method));
        }
        ReadArgument(*arg, v, ctx);
    }
    ClickEntry* entry = &v;
    ctx.DeferReference(v.targetPath, [entry, type](SceneObject& object) {
        for (Component* c : ComponentsOfObject(object)) {
            // The first component of the authored type, or of a type derived from it, becomes the
            // target.
            if (c->Type().IsA(*type)) {
                entry->target = Ref<Component>(c);
                return;
            }
        }
        throw FieldError(fmt::format("a {} component on the handler's target \"{}\"", type->name,
                                     entry->targetPath));
    });
}

Json FieldCodec<ClickEntry>::Write(const ClickEntry& v) {
    // A live target is written by its present path; the authored path serves when the target is
    // empty.
    Json j{{"target", v.target ? ComponentPathJson(v.target.Get()) : Json(v.targetPath)},
           {"type", v.type},
           {"method", v.method}};
    // An empty argument is left out: Read refuses even a null "arg" for a method of arity 0.
    if (!std::holds_alternative<std::monostate>(v.arg)) j["arg"] = ArgumentJson(v.arg);
    return j;
}

}  // namespace engine
