#pragma once
// The breakable props' meshes, made by recipe in the engine's mesh library so scene files and
// templates name them:
//   "Pot", "Bottle"   0.4 m and 0.3 m tall, standing on the origin
//   "Balloon"         0.3 m across, 0.41 m tall, its knot at the origin
//   "Apple"           8 cm across, standing on the origin
// and their pre-cut chunks, in the props' own space (they fit together into the whole):
// "Pot.0" … "Pot.7", "Bottle.0" … "Bottle.5", "Balloon.0" … "Balloon.5", "Apple.0" … "Apple.2".

namespace game {

/// Registers the props' recipes (idempotent); each mesh is made on its first lookup. Call once at
/// start-up, before loading scenes.
void RegisterPropMeshes();

}  // namespace game
