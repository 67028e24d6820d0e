#pragma once
// The audio module's component classes, registered so scene files can name them.

namespace engine {

/// Registers AudioSource and AudioListener with their fields and methods (idempotent).
void RegisterAudioTypes();

}  // namespace engine
