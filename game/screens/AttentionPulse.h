#pragma once
// AttentionPulse: draws the eye to a place on the screen. While its object is active it swells
// and sways it in a steady beat on real time (so it also beats while time stands still): its
// scale grows by up to `growth` and it moves by up to `sway` virtual pixels, back and forth
// once every `period` seconds. Deactivated, the object is back where and as large as it was.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace game {

class AttentionPulse : public engine::Component {
    ENGINE_COMPONENT(AttentionPulse, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<AttentionPulse>& t);

    /// Seconds of one beat.
    float period = 0.9f;
    /// The largest growth of the scale, a fraction (0.1: 10 % larger).
    float growth = 0.1f;
    /// The largest move from the object's place, virtual pixels.
    engine::Vec2 sway{0, 0};

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    engine::Vec3 basePosition_{0, 0, 0};
    engine::Vec3 baseScale_{1, 1, 1};
    double start_ = 0;
};

}  // namespace game
