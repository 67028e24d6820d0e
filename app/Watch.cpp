/*
 * Compiles the text of a watch path once into a kind plus the key, type, field or index it needs,
 * then reads the live value from the engine at each sample. Parse does all the text checks, so
 * Sample only switches on the kind. Objects and components are looked up afresh at each sample and
 * not kept, which lets a path outlive what it watches: a missing one gives null, while an
 * ambiguous object name throws.
 */
#include "app/Watch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "app/ObjectPaths.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/core/JsonText.h"

namespace app {

using engine::Engine;
using nlohmann::json;

namespace {

/// The `i` of "Type#i": digits only, within int.
bool ParseIndex(const std::string& s, int& index) {
    const char* end = s.data() + s.size();
    const auto [stop, ec] = std::from_chars(s.data(), end, index);
    // The digit test is needed as well as from_chars, which accepts a minus sign: "-1" parses but
    // is refused here. "1x" fails because parsing stops before the end, and 2147483648 because it
    // overflows a 32-bit int.
    return !s.empty() && ec == std::errc() && stop == end &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

/// How an error names the path it refuses.
std::string Named(const std::string& text) {
    return "watch path \"" + engine::Excerpt(text) + "\"";
}

}  // namespace

// The order of the tests decides what a text means: fixed names, then settings, then leftover time
// and scene names, then an object prefix, then a type and field. On false, `out` may be partly
// filled and must not be sampled.
bool WatchPath::Parse(const std::string& text, WatchPath& out, std::string& error) {
    out = WatchPath();
    out.text_ = text;
    static const std::pair<const char*, Kind> kFixed[] = {
        {"time.scale", Kind::TimeScale}, {"time.game", Kind::TimeGame},
        {"time.real", Kind::TimeReal},   {"time.physicsStep", Kind::PhysicsStep},
        {"scene.name", Kind::SceneName}, {"scene.number", Kind::SceneNumber},
    };
    for (auto& [name, kind] : kFixed) {
        if (text == name) {
            out.kind_ = kind;
            return true;
        }
    }
    // Tested before the colon split, so the key is all that follows the nine characters of the
    // prefix: "settings.a:b" watches the key "a:b".
    if (text.rfind("settings.", 0) == 0) {
        out.kind_ = Kind::Setting;
        out.key_ = text.substr(9);
        if (out.key_.empty()) {
            error = Named(text) + ": expected settings.KEY";
            return false;
        }
        return true;
    }
    // The valid names have returned by now, so what still has these prefixes is a mistake. Without
    // this test "time.foo" would be reported as an unknown type "time".
    if (text.rfind("time.", 0) == 0 || text.rfind("scene.", 0) == 0) {
        error = Named(text) +
                ": unknown value (time.scale, time.game, time.real, time.physicsStep, "
                "scene.name, scene.number)";
        return false;
    }
    std::string rest = text;
    // Splits at the last colon, which leaves earlier ones to the object's part: "A:B:active" gives
    // the key "A:B" and the rest "active".
    if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        out.key_ = text.substr(0, colon);
        rest = text.substr(colon + 1);
        out.onObject_ = true;
        if (out.key_.empty()) {
            error = Named(text) +
                    ": expected OBJECT:Type.field, OBJECT:active, OBJECT:position or "
                    "OBJECT:rotation";
            return false;
        }
        if (const std::string bad = ObjectPathError(out.key_); !bad.empty()) {
            error = "watch path \"" + text + "\": " + bad;
            return false;
        }
        static const std::pair<const char*, Kind> kPlacement[] = {
            {"active", Kind::Active}, {"position", Kind::Position}, {"rotation", Kind::Rotation}};
        for (auto& [name, kind] : kPlacement) {
            if (rest == name) {
                out.kind_ = kind;
                return true;
            }
        }
    }
    // The first dot ends the type, so the field name may hold further dots. An empty name on
    // either side is refused.
    const auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        error = Named(text) +
                ": expected Type.field, Type#i.field, OBJECT:Type.field, OBJECT:active, "
                "OBJECT:position or OBJECT:rotation";
        return false;
    }
    std::string typeName = rest.substr(0, dot);
    const std::string fieldName = rest.substr(dot + 1);
    if (const auto hash = typeName.find('#'); hash != std::string::npos) {
        const std::string digits = typeName.substr(hash + 1);
        // The index counts components over the whole scene, so it has no meaning once an object is
        // named. Without a '#' it stays 0, the first match.
        if (out.onObject_ || !ParseIndex(digits, out.index_)) {
            error =
                Named(text) + fmt::format(": expected Type#i with i from 0 to {} (and no OBJECT:)",
                                          std::numeric_limits<int>::max());
            return false;
        }
        // Cuts "Weapon#1" back to "Weapon" for the registry lookup.
        typeName.resize(hash);
    }
    // Types must be registered before a path is parsed, or the lookup finds nothing. The type and
    // field are kept as plain pointers that Sample uses later.
    out.type_ = engine::TypeRegistry::Get().Find(typeName);
    if (!out.type_) {
        error = Named(text) + ": unknown type \"" + engine::Excerpt(typeName) + "\"";
        return false;
    }
    out.field_ = out.type_->FindField(fieldName);
    if (!out.field_) {
        error =
            Named(text) + ": unknown field \"" + engine::Excerpt(fieldName) + "\" of " + typeName;
        return false;
    }
    out.kind_ = Kind::Field;
    return true;
}

engine::SceneObject* WatchPath::WatchedObject(Engine& e) const {
    ObjectLookup named = ResolveObject(e, key_);
    // An unknown name is not an error here: it falls through to the null object below, and the
    // sample becomes null.
    if (named.ambiguous) throw WatchError("watch path \"" + text_ + "\": " + named.error);
    return named.object;
}

json WatchPath::Sample(Engine& e) const {
    const engine::TimeState& t = e.Clock();
    switch (kind_) {
        case Kind::TimeScale:
            return engine::ShortestFloat(t.scale);
        case Kind::TimeGame:
            return t.game;
        case Kind::TimeReal:
            return t.real;
        case Kind::PhysicsStep:
            return engine::ShortestFloat(t.physicsStep);
        case Kind::SceneName:
            return e.ActiveScene().Name();
        case Kind::SceneNumber:
            return e.ActiveScene().Number();
        case Kind::Setting: {
            auto entry = e.Settings().Find(key_);
            if (!entry) return nullptr;
            switch (entry->kind) {
                case engine::StoredSettings::Kind::Int:
                    return entry->i;
                case engine::StoredSettings::Kind::Float:
                    return engine::ShortestFloat(entry->f);
                case engine::StoredSettings::Kind::String:
                    return entry->s;
            }
            return nullptr;
        }
        case Kind::Active: {
            engine::SceneObject* o = WatchedObject(e);
            return o ? json(o->ActiveInHierarchy()) : json();
        }
        case Kind::Position: {
            engine::SceneObject* o = WatchedObject(e);
            return o ? engine::FieldCodec<engine::Vec3>::Write(o->GetTransform().Position())
                     : json();
        }
        case Kind::Rotation: {
            engine::SceneObject* o = WatchedObject(e);
            return o ? engine::FieldCodec<engine::Quat>::Write(o->GetTransform().Rotation())
                     : json();
        }
        // Leaves the switch for the component lookup below: on the named object, or by index over
        // the scene.
        case Kind::Field:
            break;
    }
    engine::Component* found = nullptr;
    if (onObject_) {
        if (engine::SceneObject* o = WatchedObject(e)) found = o->GetComponent(*type_);
    } else {
        found = NthComponent(e, *type_, index_);
    }
    return found ? field_->get(*found) : json();
}

engine::Component* NthComponent(engine::Engine& engine, const engine::TypeInfo& type, int index) {
    engine::Component* found = nullptr;
    int remaining = index;
    engine.VisitObjects([&](const engine::SceneObject& o) {
        for (engine::Component* c : o.Components()) {
            // The countdown runs only for components that pass the type test, as && stops early.
            // With index 1, the first match takes `remaining` from 1 to 0 and the second finds 0
            // and is taken.
            if (c->Type().IsA(type) && remaining-- == 0) {
                found = c;
                return false;
            }
        }
        return true;
    });
    return found;
}

nlohmann::ordered_json SampleAll(Engine& engine, const std::vector<WatchPath>& paths) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // Converted, not printed and parsed again: a watched string need not be valid UTF-8.
    for (const WatchPath& p : paths) values[p.Text()] = nlohmann::ordered_json(p.Sample(engine));
    return values;
}

}  // namespace app
