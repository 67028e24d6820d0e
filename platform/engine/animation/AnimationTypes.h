#pragma once
// The animation module's component classes.

namespace engine {

/// Registers Animator with the type registry (idempotent).
void RegisterAnimationTypes();

}  // namespace engine
