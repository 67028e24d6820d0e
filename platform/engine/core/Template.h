#pragma once
// TemplateRef: a template (an authored object to instantiate at run time) by name. Authored
// as a string naming a template of the project's templates folder.

#include <string>

#include "platform/engine/core/FieldCodec.h"

namespace engine {

struct TemplateRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
    static const char* Expected() { return "a template name, or null"; }
    static void Read(const Json& j, TemplateRef& v, LoadContext& ctx);
    static Json Write(const TemplateRef& v) { return v.name.empty() ? Json() : Json(v.name); }
};

}  // namespace engine
