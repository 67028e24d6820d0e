#pragma once
// Billboard: turns its object to face the main camera every late step (the object's forward
// axis, +Z, points at the camera, its up axis stays as near the world's up as it can), and can
// keep it from shrinking on screen: with `minScreenHeight` above 0 it grows the object evenly
// whenever its height would span less than that share of the screen height. A marker around
// something small and far away (a target's ring) stays readable that way, and is its authored
// size whenever that is already large enough (close up, zoomed in).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

class Camera;

class Billboard : public Component {
    ENGINE_COMPONENT(Billboard, Component)
public:
    static void Reflect(TypeBuilder<Billboard>& t);

    /// Least share of the screen height (0..1) the object's height may span; 0: no floor.
    float minScreenHeight = 0;
    /// The object's height at a world scale of 1, metres (a unit mesh: 1).
    float height = 1;

    /// The growth applied now on top of the authored scale (1: none).
    float Growth() const { return growth_; }
    /// The growth that gives the floor as seen by `camera` from where it is now (at least 1).
    float GrowthFor(const Camera& camera) const;

    void OnCreate() override;
    void OnLateFrame() override;

private:
    Vec3 authoredScale_{1, 1, 1};
    float growth_ = 1;
};

}  // namespace engine
