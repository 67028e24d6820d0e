#pragma once
// The stuck-arrow release: a kit object that goes away (a pickup collected, a character that
// dies or whose body is removed, a breakable that breaks, an explosive that explodes) first frees
// the game's arrows stuck in it. Arrows stick as children of the struck collider or of an anchor
// object under it, so they are looked for in the whole hierarchy under the object.
//
// The arrows are the kit's projectiles (kit/Projectile.h); each one freed falls free as its game
// implements it. The game's arrow is detached to the top of the scene keeping its world
// placement, its rigid body made dynamic, its box collider made solid, its tag set to
// "Usable" (the player's use probe then treats it as a usable object) and its own `falling`
// flag set, so it keeps its stuck logic while its body falls and goes back to the pool on its
// own time.

namespace engine {
class SceneObject;
}

namespace kit {

/// Frees every arrow (Projectile) under `object` (itself excluded; inactive objects skipped):
/// each falls free (Projectile::FallFree). Main thread; call it before the object is deactivated
/// or destroyed. Returns how many arrows were freed.
int ReleaseStuckArrows(engine::SceneObject& object);

}  // namespace kit
