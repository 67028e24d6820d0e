#pragma once
// Rotator: turns its scene object at a constant rate about its own axes, on any transform: a
// UI spinner, a spinning target. It turns on game time by default (so a target slows in bullet
// time and stands while paused), on real time with `useRealTime` (a loading spinner that turns
// while the game stands). Rotators turn at step 7 of the frame.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

class Rotator : public Component {
    ENGINE_COMPONENT(Rotator, Component)
public:
    static void Reflect(TypeBuilder<Rotator>& t);

    /// Degrees per second about the object's own X, Y and Z axes (a UI widget turns about Z;
    /// negative turns clockwise on the screen).
    Vec3 degreesPerSecond{0, 0, 0};
    bool useRealTime = false;

    /// Turns by `seconds` of its clock (the UI system calls it).
    void Advance(float seconds);

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace engine
