/*
 * Turns the curved progress handed to Apply into an alpha on the widget of the same object,
 * warning once if there is none.
 */
#include "platform/engine/ui/AlphaTween.h"

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

void AlphaTween::Reflect(TypeBuilder<AlphaTween>& t) {
    t.Field("from", &AlphaTween::from).Field("to", &AlphaTween::to);
}

void AlphaTween::Apply(float curved) {
    Widget* widget = GetComponent<Widget>();
    if (!widget) {
        if (!std::exchange(warned_, true)) {
            ErrorLog::Warn(Path() + ": AlphaTween: the object has no widget to fade");
        }
        return;
    }
    // The clamp holds a curve that overshoots: from 0, to 1 and curved 1.1 give 1.
    widget->alpha = std::clamp(from + (to - from) * curved, 0.0f, 1.0f);
}

}  // namespace engine
