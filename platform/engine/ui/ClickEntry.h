#pragma once
// ClickEntry: one entry of a handler list authored in a scene file (a button's clicks, a
// slider's changes, a tween's end): call method `method` of the `type` component on the object
// at `target`, with an optional argument.
//
//   "onClick": [{"target": "Panels/GameOver", "type": "GameOverGUIManager",
//                "method": "RetryButtonAction"},
//               {"target": "HUD", "type": "HUD", "method": "AddArrows", "arg": 3}]
//
// The entry is resolved through the type registry while the scene loads: an unknown type, a
// method the type does not have, a target path that names nothing or an object without that
// component fails the whole load with a message naming it. "arg" may be a boolean, a number,
// a string, null, or {"object": path} for a scene object.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Value.h"

namespace engine {

class Component;
struct MethodInfo;

struct ClickEntry {
    /// The component whose method is called (empty once it is destroyed).
    Ref<Component> target;
    /// The target as authored (a path in the scene file), for messages.
    std::string targetPath;
    /// Registered component type and method names.
    std::string type;
    std::string method;
    /// The argument, when the method takes one.
    Value arg;
    /// The resolved method (set by loading or by Bind).
    const MethodInfo* methodInfo = nullptr;

    /// An entry built in code: `method` must be a registered method of `target`'s class
    /// (asserts otherwise: a misspelt name in code is a programmer error).
    static ClickEntry Bind(Component& target, std::string_view method, Value arg = {});

    /// Calls the method inside the engine's guard: a missing target or a throwing method
    /// becomes one error line naming `owner` and `listName`. `value` is given to a method that
    /// takes an argument when the entry has none (a slider passes its value).
    void Invoke(Component& owner, std::string_view listName, const Value* value = nullptr) const;
};

/// Calls every entry in order (see ClickEntry::Invoke).
void InvokeAll(const std::vector<ClickEntry>& entries, Component& owner, std::string_view listName,
               const Value* value = nullptr);

template <>
struct FieldCodec<ClickEntry> {
    static const char* Expected() {
        return "a handler {\"target\": object path, \"type\": component type, \"method\": "
               "method name, \"arg\": optional value}";
    }
    static void Read(const Json& j, ClickEntry& v, LoadContext& ctx);
    static Json Write(const ClickEntry& v);
};

}  // namespace engine
