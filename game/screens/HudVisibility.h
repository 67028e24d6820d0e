#pragma once
// HudVisibility: the HUD shows exactly while the touch rig's controls respond. While none of
// the active rig's buttons responds (the action camera follows a shot, a panel or the rate
// prompt is up, the girl was hit) or no rig is active (the level-completed panel hid it), the
// HUD's widget is at alpha 0; once they respond again it fades back in. The gem buttons go with
// the HUD, and show besides while the arrows-over panel is up: that panel asks for them.
//
// One per level, on the level's screens object; it sets the alphas in its late step, after
// everything of the frame that switches the controls.

#include "platform/engine/core/Component.h"

namespace engine {
class Widget;
}

namespace game {

class HudVisibility : public engine::Component {
    ENGINE_COMPONENT(HudVisibility, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<HudVisibility>& t);

    /// The HUD's widget (authored).
    engine::Ref<engine::Widget> hud;
    /// The gem buttons' widget (authored; may be empty).
    engine::Ref<engine::Widget> gemButtons;
    /// Real seconds the HUD takes to fade back in; it hides at once.
    float fadeInTime = 0.15f;

    /// Whether the active touch rig's controls respond now (false without an active rig).
    static bool RigResponds();
    /// Whether the arrows-over panel is up.
    static bool ArrowsOverUp();

    void OnLateFrame() override;

private:
    void Show(engine::Widget& widget, bool shown) const;
};

}  // namespace game
