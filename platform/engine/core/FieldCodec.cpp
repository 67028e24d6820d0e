/*
 * Turns object references into path strings, floats into compact JSON numbers and template names
 * into checked references, keeping the full SceneObject type out of the codec header.
 */
#include "platform/engine/core/FieldCodec.h"

#include <charconv>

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

Json ShortestFloat(float value) {
    // JSON has no NaN or infinity, so both become null, which also keeps them from the integer
    // cast below.
    if (!std::isfinite(value)) return Json();
    // Whole numbers print without a fraction ("1", not "1.0").
    if (value == std::floor(value) && std::abs(value) < 1e15f) return static_cast<int64_t>(value);
    char buf[32];
    // Reparsing the float's shortest text as a double drops the widening noise: 0.35f gives
    // "0.35", then the double 0.35.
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
    // Checked before the assignment, so an unknown name throws and leaves v unchanged.
    if (!ctx.TemplateExists(j.get<std::string>())) {
        throw FieldError("the name of a template; \"" + j.get<std::string>() + "\" names none");
    }
    v.name = j.get<std::string>();
}

}  // namespace engine
