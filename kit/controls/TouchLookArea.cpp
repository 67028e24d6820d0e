/*
 * Tests whether a point lies on the look area and loads the player's sensitivity factor on
 * activation. RigInput adds the motion to `delta_`; deactivation clears it, so no old turn
 * remains.
 */
#include "kit/controls/TouchLookArea.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Widget.h"

namespace kit {

void TouchLookArea::Reflect(TypeBuilder<TouchLookArea>& t) {
    t.Field("sensitivity", &TouchLookArea::sensitivity)
        .Field("mouseSensitivity", &TouchLookArea::mouseSensitivity)
        .Field("stickSpeed", &TouchLookArea::stickSpeed)
        .Field("invertY", &TouchLookArea::invertY)
        .Field("sensitivityKey", &TouchLookArea::sensitivityKey);
}

bool TouchLookArea::Contains(Vec2 screen) const {
    const Widget* widget = GetComponent<Widget>();
    if (!widget) return true;
    return widget->IsLive() && widget->Layout().placed && widget->ContainsScreenPoint(screen);
}

void TouchLookArea::OnActivate() {
    // Set first, so an empty key or a rejected value leaves 1. Values out of range are not
    // clamped: a stored 25 exceeds the maximum of 20 and gives 1, not 20.
    sensitivityFactor = 1;
    if (sensitivityKey.empty()) return;
    const float stored = Engine::Current().Settings().GetFloat(sensitivityKey, 1);
    // A broken or absurd stored value must not freeze or fling the view.
    if (std::isfinite(stored) && stored >= kMinFactor && stored <= kMaxFactor)
        sensitivityFactor = stored;
}

void TouchLookArea::OnDeactivate() {
    pointers_.clear();
    delta_ = {0, 0};
}

}  // namespace kit
