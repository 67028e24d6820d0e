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
// A name with numbers that do not parse, or too many, names nothing.
//
// The game adds its own at start-up: meshes by name (Register), and recipes (RegisterRecipe)
// that make a mesh on its first lookup, optionally with a set of pre-cut chunks "NAME.0" …
// "NAME.(N-1)" in the mesh's own space (they fit together into the whole). Safe from any thread
// (scene files may be read on a loading thread).

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/render/MeshAsset.h"

namespace engine {

/// Makes a mesh the first time it is looked up. Runs with the library locked: it must not look up
/// meshes itself.
using MeshRecipe = std::function<MeshData()>;

class MeshLibrary {
public:
    /// Registers `data` under `name`, replacing an earlier mesh of that name for later lookups
    /// (renderers holding the old one keep it). An invalid mesh is refused with an error line
    /// naming the mesh and the problem, and null is returned.
    static MeshHandle Register(const std::string& name, MeshData data);
    /// Registers `recipe` under `name`; the mesh is made on the first lookup of `name`. With
    /// `chunks` > 0, the first lookup of any of "name.0" … "name.(chunks-1)" makes the whole set:
    /// CutIntoChunks of the recipe's mesh with a fixed seed, so the pieces are the same on every
    /// run. A recipe goes before a built-in of the same name. A recipe that makes an invalid mesh
    /// is refused at lookup with an error line naming it, and the lookup finds nothing.
    static void RegisterRecipe(const std::string& name, MeshRecipe recipe, int chunks = 0);
    /// The mesh called `name` (registered, made by a recipe, or built-in), or null.
    static MeshHandle Find(std::string_view name);
    /// Forgets every registered mesh (built-ins and recipes make theirs again on demand). Tests.
    static void ClearRegistered();
};

}  // namespace engine
