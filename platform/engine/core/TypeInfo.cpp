/*
 * Holds the run-time descriptions of component classes and the conversions for loosely typed
 * method arguments. The registry owns one TypeInfo per class, found by name or by C++ type, and
 * each links to its base, so lookups climb from the derived class upwards. Pointers to these
 * descriptions serve as the identity of a class. Range limits are added to a field by wrapping its
 * setter, so a value is checked before the original setter sees it.
 */
#include "platform/engine/core/TypeInfo.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {

// Rewrites the field's expected text and puts a range check in front of its setter. A range from 0
// to 999 on an integer field reads "an integer from 0 to 999"; an open low end of 0 with no upper
// limit on another field reads "a number above 0". Limiting a field twice keeps both checks, but
// the text of the later one.
void LimitField(FieldInfo& field, const FieldRange& range) {
    std::string text;
    if (std::isinf(range.high)) {
        text = fmt::format("{} {}", range.lowOpen ? "above" : "of at least", range.low);
    } else {
        text = fmt::format("from {} to {}", range.low, range.high);
    }
    // The range says all a number's own bounds would: "an integer from 0 to 999".
    const bool integer = field.expected.rfind("an integer", 0) == 0;
    // Must come before the lambda below, which copies this text for its error message.
    field.expected = (integer ? "an integer " : "a number ") + text;
    field.set = [inner = std::move(field.set), range, expected = field.expected](
                    Component& c, const Json& j, LoadContext& ctx) {
        // Anything but a number skips the range check and is left to the wrapped setter.
        if (j.is_number()) {
            const double v = j.get<double>();
            const bool aboveLow = range.lowOpen ? v > range.low : v >= range.low;
            // Written as a negated comparison so that NaN, for which every comparison is false, is
            // refused too.
            if (!aboveLow || !(v <= range.high)) {
                throw FieldError(fmt::format("{}, not {}", expected, DumpJson(j)));
            }
        }
        inner(c, j, ctx);
    };
}

// The nearest class wins: a field declared in a derived class hides one of the same name in its
// base.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == methodName) return &m;
        }
    }
    return nullptr;
}

// Compares addresses, which works because a class has a single TypeInfo in the registry. A type
// counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

// Recurses first, so fields of the root class come before those of derived ones. Unlike FindField,
// it lists a hidden base field as well.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->AllFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

// Built on the first call, so registration can run during static initialization in any order of
// source files.
TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Registering a type again returns its existing entry with created false and ignores the name
// given. A name already taken by another type throws, leaving the first entry as it was. The
// reference stays valid as more types are added, since each TypeInfo has its own heap allocation.
TypeInfo& TypeRegistry::Add(std::type_index type, std::string_view name, bool& created) {
    if (auto it = byType_.find(type); it != byType_.end()) {
        created = false;
        return *it->second;
    }
    auto [it, inserted] = byName_.emplace(std::string(name), std::make_unique<TypeInfo>());
    if (!inserted) {
        throw std::logic_error("two component classes registered under the name \"" +
                               std::string(name) + "\": give one of them another kTypeName");
    }
    TypeInfo& info = *it->second;
    info.name = std::string(name);
    info.cppType = type;
    // Points at the object owned by byName_, so an entry must never leave that map alone.
    byType_.emplace(type, &info);
    created = true;
    return info;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

namespace {
[[noreturn]] void BadArgument(const char* wanted, const Value& v) {
    // Indexed by the variant's position, so the order must match the alternatives of Value.
    static const char* kNames[] = {"nothing",  "a boolean", "an integer",
                                   "a number", "a string",  "an object"};
    throw std::invalid_argument(std::string("expected ") + wanted + " as the argument, got " +
                                kNames[v.index()]);
}
}  // namespace

template <>
bool ValueAs<bool>(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    BadArgument("a boolean", v);
}
template <>
int ValueAs<int>(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The float must lie within
    // int's range. A boolean is not converted.
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    BadArgument("an integer", v);
}
template <>
float ValueAs<float>(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    BadArgument("a number", v);
}
template <>
std::string ValueAs<std::string>(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    BadArgument("a string", v);
}
template <>
Ref<SceneObject> ValueAs<Ref<SceneObject>>(const Value& v) {
    if (auto* o = std::get_if<Ref<SceneObject>>(&v)) return *o;
    // An argument of nothing is accepted here as an empty reference, while the conversions above
    // refuse it.
    if (std::holds_alternative<std::monostate>(v)) return {};
    BadArgument("an object", v);
}
template <>
SceneObject* ValueAs<SceneObject*>(const Value& v) {
    // Takes the same arguments as the Ref conversion and throws the same error. The result is a
    // plain pointer that does not track the object afterwards.
    return ValueAs<Ref<SceneObject>>(v).Get();
}

}  // namespace engine
