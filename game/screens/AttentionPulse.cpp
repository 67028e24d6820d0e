/*
 * Computes each frame's position and scale from the rest values taken at activation, not from the
 * previous frame, so rounding does not build up. Anything else that moves or scales the object
 * during the beat is overwritten.
 */
#include "game/screens/AttentionPulse.h"

#include <cmath>
#include <numbers>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace game {

using namespace engine;

void AttentionPulse::Reflect(TypeBuilder<AttentionPulse>& t) {
    t.Field("period", &AttentionPulse::period)
        .Field("growth", &AttentionPulse::growth)
        .Field("sway", &AttentionPulse::sway);
}

void AttentionPulse::OnActivate() {
    basePosition_ = GetTransform().LocalPosition();
    baseScale_ = GetTransform().LocalScale();
    start_ = Time::Real();
}

void AttentionPulse::OnDeactivate() {
    GetTransform().SetLocalPosition(basePosition_);
    GetTransform().SetLocalScale(baseScale_);
}

void AttentionPulse::OnFrame() {
    // The negated test also stops a NaN period, along with zero and negative ones, before the
    // division.
    if (!(period > 0)) return;
    // With a period of 0.9, 0.45 s gives phase 0.5 and beat 1; a growth of 0.1 then scales by 1.1.
    const double phase = (Time::Real() - start_) / period;
    // 0 at the start of each beat, 1 half-way through it.
    const float beat = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase));
    GetTransform().SetLocalPosition(basePosition_ + Vec3(sway * beat, 0));
    GetTransform().SetLocalScale(baseScale_ * Vec3(1 + growth * beat, 1 + growth * beat, 1));
}

}  // namespace game
