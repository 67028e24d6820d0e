#pragma once
// How authored field values read from and write to JSON. FieldCodec<T> is specialised per
// field type; modules add their own (assets, curves) next to the type they describe.
//
// Scene files give: numbers, strings, booleans, vectors [x,y,z], rotations as Euler degrees
// [x,y,z], colours [r,g,b,a] (or [r,g,b]), arrays, enumerations by name, and references to
// objects or components by path within the file ("Player/Main Camera", "." is the template
// root). Writing gives the same forms, which the headless watch prints.

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;
class SceneObject;
class Component;

/// A value that does not fit its field; the loader adds the file and JSON path.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& expected) : std::runtime_error("expected " + expected) {}
};

/// What a field codec may ask of the loader while reading a value.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Resolves an object path once the whole file is built, then calls `assign` with the
    /// object (a path that names nothing fails the load).
    virtual void DeferReference(std::string path, std::function<void(SceneObject&)> assign) = 0;
    /// Whether the project has a template of this name.
    virtual bool TemplateExists(const std::string& name) const = 0;
};

/// The components of an object, in order (for reference fix-ups).
const std::vector<Component*>& ComponentsOfObject(SceneObject& object);
/// A reference written for the watch: the target's path, or null.
Json ObjectPathJson(const SceneObject* object);
Json ComponentPathJson(const Component* component);

/// A JSON number as an int: only whole numbers within int's range (1e30, 2^40 and 2.5 are none).
bool JsonToInt(const Json& j, int& v);
/// A JSON number as a float: only numbers a float holds (1e300 is none).
bool JsonToFloat(const Json& j, float& v);

/// A float printed in its shortest form that reads back to the same float (0.35, not
/// 0.3499999940395355).
Json ShortestFloat(float value);

template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const char* Expected() { return "true or false"; }
    static void Read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) throw FieldError(Expected());
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static const char* Expected() { return "an integer from -2147483648 to 2147483647"; }
    static void Read(const Json& j, int& v, LoadContext&) {
        if (!JsonToInt(j, v)) throw FieldError(Expected());
    }
    static Json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static const char* Expected() { return "a number within ±3.4e38"; }
    static void Read(const Json& j, float& v, LoadContext&) {
        if (!JsonToFloat(j, v)) throw FieldError(Expected());
    }
    static Json Write(float v) { return ShortestFloat(v); }
};

template <>
struct FieldCodec<double> {
    static const char* Expected() { return "a number"; }
    static void Read(const Json& j, double& v, LoadContext&) {
        if (!j.is_number()) throw FieldError(Expected());
        v = j.get<double>();
    }
    static Json Write(double v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static const char* Expected() { return "a string"; }
    static void Read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) throw FieldError(Expected());
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
template <int N>
void ReadFloats(const Json& j, float* out, const char* expected, int minCount = N) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N) {
        throw FieldError(expected);
    }
    for (int i = 0; i < static_cast<int>(j.size()); ++i) {
        if (!JsonToFloat(j[i], out[i])) throw FieldError(expected);
    }
}
template <int N>
Json WriteFloats(const float* in) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(ShortestFloat(in[i]));
    return a;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static const char* Expected() { return "an array of 2 numbers within ±3.4e38"; }
    static void Read(const Json& j, Vec2& v, LoadContext&) {
        detail::ReadFloats<2>(j, &v.x, Expected());
    }
    static Json Write(const Vec2& v) { return detail::WriteFloats<2>(&v.x); }
};

template <>
struct FieldCodec<Vec3> {
    static const char* Expected() { return "an array of 3 numbers within ±3.4e38"; }
    static void Read(const Json& j, Vec3& v, LoadContext&) {
        detail::ReadFloats<3>(j, &v.x, Expected());
    }
    static Json Write(const Vec3& v) { return detail::WriteFloats<3>(&v.x); }
};

template <>
struct FieldCodec<Vec4> {
    static const char* Expected() { return "an array of 4 numbers within ±3.4e38"; }
    static void Read(const Json& j, Vec4& v, LoadContext&) {
        detail::ReadFloats<4>(j, &v.x, Expected());
    }
    static Json Write(const Vec4& v) { return detail::WriteFloats<4>(&v.x); }
};

/// Rotations are authored and printed as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static const char* Expected() { return "Euler degrees [x, y, z]"; }
    static void Read(const Json& j, Quat& v, LoadContext&) {
        Vec3 e;
        detail::ReadFloats<3>(j, &e.x, Expected());
        v = EulerToQuat(e);
    }
    static Json Write(const Quat& v) {
        const Vec3 e = QuatToEuler(v);
        return detail::WriteFloats<3>(&e.x);
    }
};

template <>
struct FieldCodec<Color> {
    static const char* Expected() { return "a colour [r, g, b] or [r, g, b, a], each 0..1"; }
    static void Read(const Json& j, Color& v, LoadContext&) {
        float c[4] = {1, 1, 1, 1};
        detail::ReadFloats<4>(j, c, Expected(), 3);
        v = {c[0], c[1], c[2], c[3]};
    }
    static Json Write(const Color& v) { return detail::WriteFloats<4>(&v.r); }
};

/// Enumerations: specialise EnumNames<E> with a `static constexpr std::array kNames` of
/// {value, "Name"} pairs (ENGINE_ENUM_NAMES does it).
template <typename E>
struct EnumNames;

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Expected() {
        std::string s = "one of";
        for (auto& [value, name] : EnumNames<E>::kNames)
            s += std::string(" \"") + std::string(name) + "\"";
        return s;
    }
    static void Read(const Json& j, E& v, LoadContext&) {
        if (j.is_string()) {
            for (auto& [value, name] : EnumNames<E>::kNames) {
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            }
        }
        throw FieldError(Expected());
    }
    static Json Write(E v) {
        for (auto& [value, name] : EnumNames<E>::kNames) {
            if (value == v) return std::string(name);
        }
        return static_cast<int>(v);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static std::string Expected() {
        return std::string("an array of ") + FieldCodec<T>::Expected();
    }
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError(Expected());
        // Sized first so deferred references into elements keep valid addresses.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], ctx);
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

/// A reference to an object or component by path within the file; null leaves it empty.
template <typename T>
struct FieldCodec<Ref<T>> {
    static const char* Expected() { return "a path to an object in this file, or null"; }
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!j.is_string()) throw FieldError(Expected());
        Ref<T>* target = &v;
        ctx.DeferReference(j.get<std::string>(), [target](SceneObject& object) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(&object);
            } else {
                for (Component* c : ComponentsOfObject(object)) {
                    if (auto* typed = dynamic_cast<T*>(c)) {
                        *target = Ref<T>(typed);
                        return;
                    }
                }
                throw FieldError("an object with a " + TypeName<T>() + " component");
            }
        });
    }
    static Json Write(const Ref<T>& v) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ObjectPathJson(v.Get());
        } else {
            return ComponentPathJson(v.Get());
        }
    }
};

}  // namespace engine

/// Names the values of an enumeration for scene files and the watch:
/// ENGINE_ENUM_NAMES(ZoomMode, {ZoomMode::Hold, "Hold"}, {ZoomMode::Toggle, "Toggle"})
#define ENGINE_ENUM_NAMES(E, ...)                                                   \
    template <>                                                                     \
    struct engine::EnumNames<E> {                                                   \
        static constexpr std::pair<E, std::string_view> kEntries[] = {__VA_ARGS__}; \
        static constexpr auto& kNames = kEntries;                                   \
    }
