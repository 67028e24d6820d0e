#pragma once
// MeshLibrary: the meshes scene files and code can name. The built-ins are made on first use:
//   "Box"       1 m cube, centred
//   "Sphere"    radius 0.5 m, centred ("Sphere:S:R": with S segments around and R rings)
//   "Capsule"   radius 0.5 m, 2 m tall along Y, centred
//   "Cylinder"  radius 0.5 m, 2 m tall along Y, capped, centred
//   "Cone"      base radius 0.5 m, 1 m tall along Y, centred
//   "Plane"     10 × 10 m facing +Y, 10 cells a side
//   "Ring:H"    a flat ring 1 m across facing +Z, centred, its hole H of that across (0 ≤ H < 1)
// and the props, with optional numbers after colons (sizes in metres, a seed last):
//   "Tree:H:SEED"            a stylised tree H tall (default 4) standing on the origin
//   "Rock:R:SEED"            a faceted rock within R of the origin (default 0.5)
//   "Ground:W:D:BUMP:SEED"   a W × D patch with hills of ±BUMP (default 40 × 40, 0.3)
//   "Pot", "Bottle"          0.4 m and 0.3 m tall, standing on the origin
//   "Balloon"                0.3 m across, 0.41 m tall, its knot at the origin
//   "Apple"                  8 cm across, standing on the origin
// and the pre-cut chunks of the breakable props, in the props' own space (they fit together
// into the whole): "Pot.0" … "Pot.7", "Bottle.0" … "Bottle.5", "Balloon.0" … "Balloon.5",
// "Apple.0" … "Apple.2".
// A name with numbers that do not parse, or too many, names nothing.
// The game registers its own (props, chunks) by name at start-up. Safe from any thread (scene
// files may be read on a loading thread).

#include <string>
#include <string_view>

#include "platform/engine/render/MeshAsset.h"

namespace engine {

class MeshLibrary {
public:
    /// Registers `data` under `name`, replacing an earlier mesh of that name for later lookups
    /// (renderers holding the old one keep it). An invalid mesh is refused with an error line
    /// naming the mesh and the problem, and null is returned.
    static MeshHandle Register(const std::string& name, MeshData data);
    /// The mesh called `name` (built-in or registered), or null.
    static MeshHandle Find(std::string_view name);
    /// Forgets every registered mesh (built-ins are made again on demand). Tests.
    static void ClearRegistered();
};

}  // namespace engine
