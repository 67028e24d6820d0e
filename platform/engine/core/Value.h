#pragma once
// Value: the argument of a message or of a method called by name (click lists, SendMessage).

#include <string>
#include <variant>

#include "platform/engine/core/Ref.h"

namespace engine {

class SceneObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

}  // namespace engine
