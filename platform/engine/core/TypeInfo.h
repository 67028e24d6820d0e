#pragma once
// The type registry: every component class's name, factory, authored fields (typed get/set by
// name through JSON values) and callable methods by name, and its execution order.
//
// A component class declares itself with ENGINE_COMPONENT(Name, Base) inside its body and
// describes its fields and methods in a static `Reflect(TypeBuilder<Name>&)`. Each module lists
// its classes in one registration function (RegisterPhysicsTypes, RegisterUiTypes, ...; the core
// itself has no component classes), so loading by name never depends on static initialisation
// order or on the linker keeping an object file.

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/core/Value.h"

namespace engine {

class Component;
using Json = nlohmann::json;

struct FieldInfo {
    std::string name;
    std::string expected;  ///< what a value must be, for load errors ("a number")
    std::function<Json(const Component&)> get;
    /// Throws FieldError when the value does not fit.
    std::function<void(Component&, const Json&, LoadContext&)> set;
};

struct MethodInfo {
    std::string name;
    int arity = 0;  ///< 0 or 1
    std::function<void(Component&, const Value&)> invoke;
};

/// Which per-step hooks a class overrides (the engine only lists components that have them).
enum HookBits : uint8_t {
    kHookFrame = 1,
    kHookLateFrame = 2,
    kHookPhysicsStep = 4,
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;  ///< null for abstract classes
    int executionOrder = 0;
    uint8_t hooks = 0;

    /// A field of this class or of a base, or null.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(const TypeInfo& other) const;
    /// Every field of the class and its bases, bases first.
    std::vector<const FieldInfo*> AllFields() const;

    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// Registers a class (idempotent); used through TypeOf<T>().
    TypeInfo& Add(std::type_index type, std::string_view name, bool& created);
    std::vector<const TypeInfo*> All() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

/// The numbers a field accepts from a scene file: low..high, `low` itself excluded when
/// `lowOpen`.
struct FieldRange {
    double low;
    double high;
    bool lowOpen = false;
};
/// Wraps a field's setter so that a number outside `range` fails with FieldError naming the
/// range; extends `expected` with it ("a number above 0").
void LimitField(FieldInfo& field, const FieldRange& range);

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.expected = FieldCodec<F>::Expected();
        f.get = [member](const Component& c) {
            return FieldCodec<F>::Write(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A field read and written through accessors (for values with side effects).
    template <typename F>
    TypeBuilder& Property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
        FieldInfo f;
        f.name = std::move(name);
        f.expected = FieldCodec<std::decay_t<F>>::Expected();
        f.get = [getter](const Component& c) {
            return FieldCodec<std::decay_t<F>>::Write((static_cast<const T&>(c).*getter)());
        };
        f.set = [setter](Component& c, const Json& j, LoadContext& ctx) {
            std::decay_t<F> v{};
            FieldCodec<std::decay_t<F>>::Read(j, v, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Limits the field (or property) added last to numbers from `low` to `high`.
    TypeBuilder& Range(double low, double high) {
        LimitField(info_.fields.back(), {low, high, false});
        return *this;
    }
    /// Limits the field added last to numbers above `low` (finite ones, as every float is).
    TypeBuilder& Above(double low) {
        LimitField(info_.fields.back(), {low, std::numeric_limits<double>::infinity(), true});
        return *this;
    }
    /// Limits the field added last to numbers of at least `low`.
    TypeBuilder& AtLeast(double low) {
        LimitField(info_.fields.back(), {low, std::numeric_limits<double>::infinity(), false});
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*method)()) {
        info_.methods.push_back({std::move(name), 0, [method](Component& c, const Value&) {
                                     (static_cast<T&>(c).*method)();
                                 }});
        return *this;
    }

    template <typename A>
    TypeBuilder& Method(std::string name, void (T::*method)(A)) {
        info_.methods.push_back({std::move(name), 1, [method](Component& c, const Value& v) {
                                     (static_cast<T&>(c).*method)(ValueAs<std::decay_t<A>>(v));
                                 }});
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

private:
    TypeInfo& info_;
};

/// The registry entry of a component class, registering it on first use.
template <typename T>
const TypeInfo& TypeOf() {
    static const TypeInfo& info = []() -> TypeInfo& {
        bool created = false;
        TypeInfo& t = TypeRegistry::Get().Add(typeid(T), T::kTypeName, created);
        if (created) {
            if constexpr (!std::is_same_v<typename T::Super, T>)
                t.base = &TypeOf<typename T::Super>();
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                t.factory = [] { return std::unique_ptr<Component>(new T()); };
            }
            t.hooks = T::template HookMask<T>();
            TypeBuilder<T> builder(t);
            T::Reflect(builder);
        }
        return t;
    }();
    return info;
}

/// Converts a message or click-list argument to a method's parameter type; throws
/// std::invalid_argument naming both types when it does not fit.
template <typename A>
A ValueAs(const Value& v);
template <>
bool ValueAs<bool>(const Value& v);
template <>
int ValueAs<int>(const Value& v);
template <>
float ValueAs<float>(const Value& v);
template <>
std::string ValueAs<std::string>(const Value& v);
template <>
Ref<SceneObject> ValueAs<Ref<SceneObject>>(const Value& v);
template <>
SceneObject* ValueAs<SceneObject*>(const Value& v);

}  // namespace engine

/// Declares a component class: its registered name, its base class and its type hook.
#define ENGINE_COMPONENT(Name, Base)                     \
public:                                                  \
    using Super = Base;                                  \
    static constexpr std::string_view kTypeName = #Name; \
    const ::engine::TypeInfo& Type() const override {    \
        return ::engine::TypeOf<Name>();                 \
    }                                                    \
                                                         \
private:
