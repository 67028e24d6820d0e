#pragma once
// The physics module's registration: call once at start-up (and in tests) before loading scenes
// that name its components.

namespace engine {

/// Registers RigidBody, the colliders and the joints with the type registry (idempotent).
void RegisterPhysicsTypes();

}  // namespace engine
