/*
 * Poses the bow in the hands from the state of its Weapon, without changing that Weapon. OnCreate
 * records the rest poses, and OnLateFrame places the arrow, string and view relative to them.
 * Shots are noticed by comparing the weapon's shotsFired with the last count seen.
 */
#include "kit/weapons/WeaponView.h"

#include <cmath>

#include "kit/weapons/Weapon.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace kit {

void WeaponView::Reflect(TypeBuilder<WeaponView>& t) {
    t.Field("weapon", &WeaponView::weapon)
        .Field("nockedArrow", &WeaponView::nockedArrow)
        .Field("bowString", &WeaponView::bowString)
        .Field("drawDistance", &WeaponView::drawDistance)
        .Field("recoilAngle", &WeaponView::recoilAngle)
        .Field("recoilReturn", &WeaponView::recoilReturn);
}

void WeaponView::OnCreate() {
    if (!weapon) weapon = Object().GetComponentInParent<Weapon>();
    if (const SceneObject* arrow = nockedArrow.Get())
        arrowRest_ = arrow->GetTransform().LocalPosition();
    if (const SceneObject* string = bowString.Get())
        stringRest_ = string->GetTransform().LocalPosition();
    viewRest_ = GetTransform().LocalRotation();
    // Starts from the present count, so shots fired before this view existed cause no kick.
    if (const Weapon* w = weapon.Get()) shotsSeen_ = w->shotsFired;
}

bool WeaponView::ArrowNocked() const {
    const Weapon* w = weapon.Get();
    // With shootStartTime 10 and fireRate 0.5, an arrow shows again from game time 10.5, or
    // earlier if shooting is set.
    if (!w || !w->HasAmmo()) return false;
    // The string is empty from the shot until the bow may shoot again.
    return w->shooting || Time::Game() >= w->shootStartTime + w->fireRate;
}

void WeaponView::OnLateFrame() {
    const Weapon* w = weapon.Get();
    if (!w) return;
    // The kick is set rather than added, so several shots between two frames give a single full
    // recoilAngle.
    if (w->shotsFired != shotsSeen_) {
        shotsSeen_ = w->shotsFired;
        recoil_ = recoilAngle;
    }
    // The decay already applies in the frame of the shot: at dt 0.02 the default 6 degrees shows
    // as about 5.1.
    recoil_ *= std::exp(-recoilReturn * Time::Delta());
    drawShown_ = w->shooting ? Clamp01(w->fireHoldMult) : 0.0f;

    // Half a draw with the default drawDistance gives -0.15 on Z. Arrow and string share this
    // offset, so they move together.
    const Vec3 pull{0, 0, -drawDistance * drawShown_};
    if (SceneObject* arrow = nockedArrow.Get()) {
        const bool nocked = ArrowNocked();
        // Calls SetActive only when the state changes, not on each frame.
        if (arrow->ActiveSelf() != nocked) arrow->SetActive(nocked);
        arrow->GetTransform().SetLocalPosition(arrowRest_ + pull);
    }
    if (SceneObject* string = bowString.Get())
        string->GetTransform().SetLocalPosition(stringRest_ + pull);
    // Positive pitch tips the view down; the kick lifts the bow.
    GetTransform().SetLocalRotation(viewRest_ * glm::angleAxis(-recoil_ * kDeg2Rad, axes::kRight));
}

}  // namespace kit
