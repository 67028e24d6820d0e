#pragma once
// Libraries the platform's own libraries load while they start (the GL driver, the device
// manager the gamepads use) and unload when they stop.

namespace engine {

/// Under the leak checker, keeps every library loaded now that has thread-local storage
/// loaded to the end of the process (elsewhere it does nothing). Unloaded, such a library
/// leaves the thread records that used its storage pointing at unmapped memory, and the
/// checker's thread tracer dies on them at exit.
void KeepThreadLocalLibrariesLoaded();

}  // namespace engine
