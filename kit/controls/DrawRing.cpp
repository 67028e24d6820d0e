/*
 * Turns the bow's draw into a ring's arc, colour and visibility, recomputed from the weapon each
 * late step.
 */
#include "kit/controls/DrawRing.h"

#include "kit/weapons/Weapon.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/Widget.h"

namespace kit {

void DrawRing::Reflect(TypeBuilder<DrawRing>& t) {
    t.Field("weapon", &DrawRing::weapon)
        .Field("fill", &DrawRing::fill)
        .Field("fullColor", &DrawRing::fullColor);
}

void DrawRing::OnCreate() {
    widget_ = GetComponent<Widget>();
    // Taken before any late step recolours the sprite, so the authored colour can be restored.
    if (const Sprite* sprite = fill.Get()) restColor_ = sprite->color;
}

void DrawRing::OnLateFrame() {
    const Weapon* w = weapon.Get();
    drawShown_ = w && w->shooting ? Clamp01(w->fireHoldMult) : 0.0f;
    if (Widget* widget = widget_.Get()) widget->alpha = drawShown_ > 0 ? 1.0f : 0.0f;
    if (Sprite* sprite = fill.Get()) {
        // A draw of 0.25 gives a 90 degree arc; without a shooting weapon the draw is 0 and the
        // arc closes.
        sprite->arcDegrees = 360.0f * drawShown_;
        sprite->color = drawShown_ >= 1 ? fullColor : restColor_;
    }
}

}  // namespace kit
