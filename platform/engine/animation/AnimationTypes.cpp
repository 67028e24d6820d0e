/*
 * Asking for Animator's type is what puts it in the registry.
 */
#include "platform/engine/animation/AnimationTypes.h"

#include "platform/engine/animation/Animator.h"

namespace engine {

void RegisterAnimationTypes() {
    TypeOf<Animator>();
}

}  // namespace engine
