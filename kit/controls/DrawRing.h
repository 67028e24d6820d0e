#pragma once
// DrawRing: a ring on the fire control that fills as the bow is drawn. On the `fill` sprite (a
// Ring) it sets the arc to the draw (the weapon's `fireHoldMult` while `shooting`) of a full
// turn, growing from the top down both sides, and turns it `fullColor` once the draw is full (the
// sprite's authored colour before). Its own object's widget shows only while the bow is drawn
// (alpha 1, else 0), so the fill and whatever else hangs under it, such as a faint track of the
// whole ring, show with it.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Sprite;
class Widget;
}  // namespace engine

namespace kit {

using namespace engine;

class Weapon;

class DrawRing : public Component {
    ENGINE_COMPONENT(DrawRing, Component)
public:
    static void Reflect(TypeBuilder<DrawRing>& t);

    /// The bow whose draw the ring shows (authored).
    Ref<Weapon> weapon;
    /// The ring that fills (authored; its arc and colour are the ring's to set).
    Ref<Sprite> fill;
    /// The ring's colour at full draw.
    Color fullColor{1, 0.85f, 0.3f, 1};

    /// The draw shown now, 0..1.
    float DrawShown() const { return drawShown_; }

    void OnCreate() override;
    void OnLateFrame() override;

private:
    Ref<Widget> widget_;
    Color restColor_;
    float drawShown_ = 0;
};

}  // namespace kit
