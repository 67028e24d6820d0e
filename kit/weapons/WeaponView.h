#pragma once
// WeaponView: the bow as the player sees it in the hands. While the bow is drawn the nocked
// arrow and the string are pulled back by `drawDistance` × the draw strength; at each shot the
// arrow leaves the string, the string snaps back and the bow kicks up by `recoilAngle`, easing
// back at `recoilReturn` per second of game time. A fresh arrow is nocked once the bow is ready
// to shoot again; with no arrows left none is shown.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace kit {

using namespace engine;

class Weapon;

class WeaponView : public Component {
    ENGINE_COMPONENT(WeaponView, Component)
public:
    static void Reflect(TypeBuilder<WeaponView>& t);

    /// The bow shown (on this object or its parents when empty).
    Ref<Weapon> weapon;
    /// The arrow on the string, and the string (either may be empty).
    Ref<SceneObject> nockedArrow;
    Ref<SceneObject> bowString;
    float drawDistance = 0.3f;  ///< pull-back at full draw, m (along the local -Z)
    float recoilAngle = 6;      ///< kick at a shot, degrees
    float recoilReturn = 8;     ///< rate the kick eases out, 1/s of game time

    /// The pull-back shown now, 0..1.
    float DrawShown() const { return drawShown_; }
    /// Whether an arrow sits on the string now.
    bool ArrowNocked() const;
    /// The kick shown now, degrees.
    float Recoil() const { return recoil_; }

    void OnCreate() override;
    void OnLateFrame() override;

private:
    Vec3 arrowRest_{0, 0, 0};
    Vec3 stringRest_{0, 0, 0};
    Quat viewRest_{1, 0, 0, 0};
    float drawShown_ = 0;
    float recoil_ = 0;
    int shotsSeen_ = 0;
};

}  // namespace kit
