/*
 * Sets two widget alphas afresh in each late step: OnLateFrame asks about the rig and the
 * arrows-over panel, and Show turns each answer into a cut to 0 or one step towards 1. No shown
 * state is stored, so a widget's current alpha is itself the progress of its fade.
 */
#include "game/screens/HudVisibility.h"

#include "game/screens/ArrowsOverGUIManager.h"
#include "kit/controls/TouchRig.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Widget.h"

namespace game {

using namespace engine;

void HudVisibility::Reflect(TypeBuilder<HudVisibility>& t) {
    t.Field("hud", &HudVisibility::hud)
        .Field("gemButtons", &HudVisibility::gemButtons)
        .Field("fadeInTime", &HudVisibility::fadeInTime);
}

bool HudVisibility::RigResponds() {
    const kit::TouchRig* rig = kit::TouchRig::Current();
    return rig && rig->AnyButtonResponsive();
}

bool HudVisibility::ArrowsOverUp() {
    const ArrowsOverGUIManager* arrowsOver = ArrowsOverGUIManager::Instance.Get();
    return arrowsOver && arrowsOver->Object().ActiveInHierarchy();
}

void HudVisibility::OnLateFrame() {
    const bool responds = RigResponds();
    if (Widget* w = hud.Get()) Show(*w, responds);
    if (Widget* w = gemButtons.Get()) Show(*w, responds || ArrowsOverUp());
}

void HudVisibility::Show(Widget& widget, bool shown) const {
    if (!shown) {
        widget.alpha = 0;
        return;
    }
    // With 0.15 s, a real frame of 0.03 s adds 0.2, so five such frames complete the fade. A zero
    // or negative fadeInTime gives a full step and avoids the division.
    const float step = fadeInTime > 0 ? Time::RealDelta() / fadeInTime : 1.0f;
    widget.alpha = MoveTowards(widget.alpha, 1.0f, step);
}

}  // namespace game
