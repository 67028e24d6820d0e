#include "kit/weapons/BowDrawView.h"

#include <glm/geometric.hpp>

#include "kit/weapons/Weapon.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void BowDrawView::Reflect(TypeBuilder<BowDrawView>& t) {
    t.Field("weapon", &BowDrawView::weapon)
        .Field("upperLimb", &BowDrawView::upperLimb)
        .Field("lowerLimb", &BowDrawView::lowerLimb)
        .Field("upperTip", &BowDrawView::upperTip)
        .Field("lowerTip", &BowDrawView::lowerTip)
        .Field("upperString", &BowDrawView::upperString)
        .Field("lowerString", &BowDrawView::lowerString)
        .Field("nockRest", &BowDrawView::nockRest)
        .Field("drawDistance", &BowDrawView::drawDistance)
        .Field("limbBend", &BowDrawView::limbBend)
        .Field("stringWidth", &BowDrawView::stringWidth);
}

void BowDrawView::OnCreate() {
    if (!weapon) weapon = Object().GetComponentInParent<Weapon>();
    if (const SceneObject* limb = upperLimb.Get())
        upperRest_ = limb->GetTransform().LocalRotation();
    if (const SceneObject* limb = lowerLimb.Get())
        lowerRest_ = limb->GetTransform().LocalRotation();
}

Vec3 BowDrawView::NockPoint() const {
    return nockRest + Vec3(0, 0, -drawDistance * drawShown_);
}

void BowDrawView::OnLateFrame() {
    const Weapon* w = weapon.Get();
    drawShown_ = w && w->shooting ? Clamp01(w->fireHoldMult) : 0.0f;
    // The upper limb's tip comes back (towards -Z) by turning about -X, the lower one's about +X.
    BendLimb(upperLimb.Get(), upperRest_, -limbBend * drawShown_);
    BendLimb(lowerLimb.Get(), lowerRest_, limbBend * drawShown_);
    Span(upperString.Get(), upperTip.Get());
    Span(lowerString.Get(), lowerTip.Get());
}

void BowDrawView::BendLimb(SceneObject* limb, const Quat& rest, float degrees) const {
    if (!limb) return;
    limb->GetTransform().SetLocalRotation(glm::angleAxis(degrees * kDeg2Rad, axes::kRight) * rest);
}

void BowDrawView::Span(SceneObject* piece, const SceneObject* tip) const {
    if (!piece || !tip) return;
    // The tip in this object's space; the piece hangs straight under this object.
    const Vec3 from = GetTransform().InverseTransformPoint(tip->GetTransform().Position());
    const Vec3 to = NockPoint();
    const Vec3 along = from - to;
    const float length = glm::length(along);
    if (length < 1e-6f) return;
    Transform& t = piece->GetTransform();
    t.SetLocal((from + to) * 0.5f, Quat(axes::kUp, along / length));
    t.SetLocalScale({stringWidth, length, stringWidth});
}

}  // namespace kit
