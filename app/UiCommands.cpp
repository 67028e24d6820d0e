/*
 * Turns the script lines `click` and `drag` into pointer events for the input system, so a gesture
 * goes through the same input path as a pointer's. A handler parses its arguments, resolves the
 * object, updates the layout, presses at a point taken from the component's screen geometry and
 * leaves the rest of the gesture to callbacks queued with the runner. The text a handler returns
 * is its error; empty means none, even where an inactive object made it press nothing.
 */
#include "app/UiCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "app/ObjectPaths.h"
#include "app/Script.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiSystem.h"

namespace app {
namespace {

using engine::PointerPhase;
using engine::Vec2;

void PointerAt(engine::Engine& engine, PointerPhase phase, Vec2 at) {
    engine.Service<engine::InputSystem>().InjectPointer(kScriptUiPointer, phase, at.x, at.y);
}

std::string Quoted(const std::string& name) {
    return fmt::format("\"{}\"", engine::Excerpt(name));
}

std::string CheckClick(const std::vector<std::string>& a) {
    return a.size() == 1 ? std::string() : "expected click OBJECT";
}

std::string ClickCommand(ScriptContext& c, const std::vector<std::string>& a) {
    if (std::string error = CheckClick(a); !error.empty()) return error;
    const ObjectLookup named = ResolveObject(c.engine, a[0]);
    engine::SceneObject* object = named.object;
    if (!object) return named.error;
    auto* button = object->GetComponent<engine::Button>();
    if (!button) return Quoted(a[0]) + " is not a button";
    // A button of an inactive panel is not on the screen: nothing to press.
    if (!object->ActiveInHierarchy()) return {};
    // The rectangle read next comes from the layout, so the layout must be current before the
    // press point is worked out.
    c.engine.Service<engine::UiSystem>().UpdateLayout();
    const engine::Rect r = button->ScreenRect();
    // A rectangle at x 100 with width 40 is pressed at x 120.
    const Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    PointerAt(c.engine, PointerPhase::Down, centre);
    // The release captures the point, not the button, so it needs neither the object nor this
    // call's locals when it runs.
    c.runner.Later([centre](engine::Engine& e) { PointerAt(e, PointerPhase::Up, centre); });
    return {};
}

std::string ParseDrag(const std::vector<std::string>& a, float& value) {
    if (a.size() != 2) return "expected drag OBJECT VALUE";
    double number = 0;
    // The range test comes before the cast because a double such as 1e39 does not fit a float.
    // `value` is written only on success.
    if (!ParseScriptNumber(a[1], number) || std::fabs(number) > std::numeric_limits<float>::max())
        return "expected a number for the slider's value, not " + Quoted(a[1]);
    value = static_cast<float>(number);
    return {};
}

std::string DragCommand(ScriptContext& c, const std::vector<std::string>& a) {
    float value = 0;
    if (std::string error = ParseDrag(a, value); !error.empty()) return error;
    const ObjectLookup named = ResolveObject(c.engine, a[0]);
    engine::SceneObject* object = named.object;
    if (!object) return named.error;
    auto* slider = object->GetComponent<engine::Slider>();
    if (!slider) return Quoted(a[0]) + " is not a slider";
    if (!object->ActiveInHierarchy()) return {};
    c.engine.Service<engine::UiSystem>().UpdateLayout();
    // Press where the thumb is, move to the value's point on the next frame, let go on the one
    // after: the change handlers see the drag, then the drag-finished handlers run once.
    const Vec2 from = slider->ScreenPointFor(slider->Value());
    // Both points are computed before the press, so nothing the press sets off can shift the
    // target.
    const Vec2 to = slider->ScreenPointFor(value);
    PointerAt(c.engine, PointerPhase::Down, from);
    // The release is queued from inside the move, which keeps it behind the move. The runner is
    // captured by reference and must outlive the callback.
    c.runner.Later([to, &runner = c.runner](engine::Engine& e) {
        PointerAt(e, PointerPhase::Move, to);
        runner.Later([to](engine::Engine& e2) { PointerAt(e2, PointerPhase::Up, to); });
    });
    return {};
}

}  // namespace

void AddUiScriptCommands(ScriptRunner& runner) {
    runner.AddCommand("click", ClickCommand, CheckClick);
    runner.AddCommand("drag", DragCommand, [](const std::vector<std::string>& a) {
        float value = 0;
        return ParseDrag(a, value);
    });
}

}  // namespace app
