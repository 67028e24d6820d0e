#pragma once
// BowDrawView: the bow in the hands shows how far it is drawn. While the bow is drawn (the
// weapon's `shooting`, its strength `fireHoldMult`), each limb turns back about its pivot by
// `limbBend` × the draw, and the string runs in two straight pieces from the limbs' tips to the
// nocking point, which the draw pulls back by `drawDistance` along the local -Z from where the
// string rests; at the release the string snaps straight and the limbs spring back. Everything
// it moves is a child of its own object, placed in its object's space, so a kick of the whole
// view (WeaponView's recoil) carries the bow along as one piece.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace kit {

using namespace engine;

class Weapon;

class BowDrawView : public Component {
    ENGINE_COMPONENT(BowDrawView, Component)
public:
    static void Reflect(TypeBuilder<BowDrawView>& t);

    /// The bow shown (on this object or its parents when empty).
    Ref<Weapon> weapon;
    /// The limbs' pivots (each turns about its local X), and the points at their tips where the
    /// string is tied (children of the pivots, so they move with the bend).
    Ref<SceneObject> upperLimb;
    Ref<SceneObject> lowerLimb;
    Ref<SceneObject> upperTip;
    Ref<SceneObject> lowerTip;
    /// The two pieces of the string: each a mesh one unit long along its local Y, stretched and
    /// turned every late step to span from its tip to the nocking point.
    Ref<SceneObject> upperString;
    Ref<SceneObject> lowerString;
    /// Where the string's middle rests on the braced bow, in this object's space.
    Vec3 nockRest{0, 0, 0};
    float drawDistance =
        0.3f;             ///< pull-back of the nocking point at full draw, this object's units
    float limbBend = 12;  ///< turn of each limb at full draw, degrees
    float stringWidth = 0.004f;  ///< thickness of the string pieces, this object's units

    /// The draw shown now, 0..1.
    float DrawShown() const { return drawShown_; }
    /// The nocking point now, in this object's space.
    Vec3 NockPoint() const;

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void BendLimb(SceneObject* limb, const Quat& rest, float degrees) const;
    void Span(SceneObject* piece, const SceneObject* tip) const;

    Quat upperRest_{1, 0, 0, 0};
    Quat lowerRest_{1, 0, 0, 0};
    float drawShown_ = 0;
};

}  // namespace kit
