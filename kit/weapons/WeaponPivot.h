#pragma once
// WeaponPivot: the object the weapon view hangs from, between the player's camera and the
// weapon. Its child (the pivot child: the weapon view) sways with the look: each frame the
// input reader's look delta pushes the child's local yaw and pitch away from the turn (or
// ahead of it in `swayLeadingMode`) by `swayAmount` degrees per degree of look, at most
// `maxSway` degrees, and the offset eases back to rest at `swayReturn` per second of game time.
// The weapon aims along the pivot child's forward, so a swayed bow shoots where it points.
//
// Dead-zone aiming: `deadzoneLooking` (and `deadzoneZooming` while zoomed) lets the aim wander
// within the view; the pivot publishes the mode each frame to the look component (`dzAiming`)
// and to the player (`dzAiming`, and `raycastCrosshair`: the reticle follows the aim point).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace kit {

using namespace engine;

class Player;

class WeaponPivot : public Component {
    ENGINE_COMPONENT(WeaponPivot, Component)
public:
    static void Reflect(TypeBuilder<WeaponPivot>& t);

    bool deadzoneLooking = false;  ///< the aim moves within a dead zone of the view
    bool deadzoneZooming = false;  ///< dead-zone aiming while zoomed
    bool swayLeadingMode = false;  ///< the weapon leads the turn instead of trailing it
    float swayAmount = 0.3f;       ///< sway degrees per degree of look this frame
    float maxSway = 4;             ///< largest sway, degrees
    float swayReturn = 6;          ///< rate back to rest, 1/s of game time
    /// The swaying child (the first child when empty).
    Ref<SceneObject> pivotChild;
    /// The player (found at the first frame when empty).
    Ref<Player> FPSPlayerComponent;

    /// The direction the weapon aims along: the pivot child's forward (world, unit), or the
    /// pivot's own without a child.
    Vec3 AimForward() const;
    /// The sway now, degrees: x is yaw (right), y is pitch (up).
    Vec2 Sway() const { return sway_; }
    /// Whether dead-zone aiming is on now.
    bool DeadZoneAiming() const;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    SceneObject* Child() const;
    Vec2 sway_{0, 0};
    Quat childRest_{1, 0, 0, 0};
};

}  // namespace kit
