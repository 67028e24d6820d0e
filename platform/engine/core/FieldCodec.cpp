/*
 * Converts between JSON and field values where the conversion needs range checks or object types
 * the header only declares. The number readers return false and leave the output unchanged when a
 * value does not fit, and the codecs turn that into a FieldError. The writers give null for a
 * missing object or a number that is not finite.
 */
#include "platform/engine/core/FieldCodec.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Template.h"

namespace engine {

const std::vector<Component*>& ComponentsOfObject(SceneObject& object) {
    return object.Components();
}

Json ObjectPathJson(const SceneObject* object) {
    return object ? Json(object->Path()) : Json();
}

Json ComponentPathJson(const Component* component) {
    return component ? Json(component->Object().Path()) : Json();
}

bool JsonToInt(const Json& j, int& v) {
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64_t range would wrap when read as signed.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        v = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        v = static_cast<int>(i);
        return true;
    }
    // A whole number written as a float is accepted below, so 3.0 gives 3.
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    // Written so that NaN fails too; a double converts to int only within its range.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
        std::floor(d) != d) {
        return false;
    }
    v = static_cast<int>(d);
    return true;
}

bool JsonToFloat(const Json& j, float& v) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The negated test also rejects NaN, for which every comparison is false.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    v = static_cast<float>(d);
    return true;
}

Json ShortestFloat(float value) {
    if (!std::isfinite(value)) return Json();
    // Whole numbers print without a fraction ("1", not "1.0").
    if (value == std::floor(value) && std::abs(value) < 1e15f) return static_cast<int64_t>(value);
    char buf[32];
    // Goes through text because widening the float directly would expose its rounding error. The
    // shortest digits are read back as a double, which then prints just as briefly.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double d = value;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

void FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) throw FieldError(Expected());
    // Checked while loading, so a misspelt template name fails here and v keeps its old value.
    if (!ctx.TemplateExists(j.get<std::string>())) {
        throw FieldError("the name of a template; \"" + j.get<std::string>() + "\" names none");
    }
    v.name = j.get<std::string>();
}

}  // namespace engine
