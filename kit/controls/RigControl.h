#pragma once
// RigControl: what every control of the touch-control rig has in common (the on-screen buttons
// and the look area). A control responds only while it is enabled both ways: its `isEnabled`
// flag is set and the component is live (enabled, its object active). Panels and the camera
// switch turn controls off with either; a control that is off does not respond to any device,
// and a press it held when it went off is dropped (it reads no release), so a new press is
// needed once it is back.
//
// A control can also be on offer or not: the game withdraws one that has nothing to act on (the
// use button while nothing usable is in reach) with `offered`, a flag of its own, so withdrawing
// and the panels' switching never undo each other.

#include "platform/engine/core/Component.h"

namespace kit {

using namespace engine;

class RigControl : public Component {
    ENGINE_COMPONENT(RigControl, Component)
public:
    static void Reflect(TypeBuilder<RigControl>& t);

    /// The control responds at all.
    bool isEnabled = true;
    /// The game offers the control now (see above).
    bool offered = true;

    /// Enabled and offered, and the component live.
    bool Responsive() const { return isEnabled && offered && IsLive(); }
    /// For click lists and messages: sets `isEnabled`.
    void SetControlEnabled(bool enabled) { isEnabled = enabled; }
};

}  // namespace kit
