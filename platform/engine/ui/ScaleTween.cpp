/*
 * Sets the local scale by linear interpolation between two scales.
 */
#include "platform/engine/ui/ScaleTween.h"

#include "platform/engine/core/Transform.h"

namespace engine {

void ScaleTween::Reflect(TypeBuilder<ScaleTween>& t) {
    t.Field("from", &ScaleTween::from).Field("to", &ScaleTween::to);
}

void ScaleTween::Apply(float curved) {
    // Not clamped: a `curved` above 1 overshoots `to`.
    GetTransform().SetLocalScale(from + (to - from) * curved);
}

}  // namespace engine
