#pragma once
// Procedural mesh generators: primitives, lathe and extrusion shapes, and a few seeded props.
//
// All sizes are in metres. Shapes are centred on the origin unless their comment says otherwise.
// Every generator returns a valid mesh (MeshData::IsValid) wound by the rule in Mesh.h; the solid
// shapes (all but Plane, GroundPatch and an uncapped Cylinder) are closed (MeshData::IsClosed), so
// CutIntoChunks accepts them. Bad parameters (a size that is not positive, too few segments, a
// degenerate profile or outline) are refused: the generator writes an error line naming itself
// and the parameter and returns an empty mesh. Seeded generators give the same mesh for the same
// seed; they use their own small random generator, so the standard library's random engines and
// distributions never change a level's look.

#include "platform/engine/render/mesh/Mesh.h"

#include <cstdint>
#include <span>

namespace engine {

/// The axis a capsule's length runs along.
enum class MeshAxis { X, Y, Z };

class MeshBuilder {
public:
    /// A box of `size` (full extents), hard edges; each face maps uv 0..1.
    static MeshData Box(const glm::vec3& size);
    /// A UV sphere: `segments` around Y (at least 3), `rings` from pole to pole (at least 2).
    /// Smooth normals; u runs around from +X towards +Z, v from the bottom pole (0) to the top (1).
    static MeshData Sphere(float radius, int segments = 24, int rings = 16);
    /// A capsule whose total length along `axis`, caps included, is `height`
    /// (at least 2 × radius). `segments` around the axis (at least 4); the caps get
    /// segments / 4 rings each (at least 2).
    static MeshData Capsule(float radius, float height, MeshAxis axis = MeshAxis::Y,
                            int segments = 16);
    /// A cylinder along Y, `height` tall; with `capped` false the ends are open.
    static MeshData Cylinder(float radius, float height, int segments = 24, bool capped = true);
    /// A closed cone along Y: base disc of `radius` at y = -height / 2, apex at +height / 2.
    static MeshData Cone(float radius, float height, int segments = 24);
    /// A flat grid facing +Y in the XZ plane, `subdivisions` cells along each side (at least 1);
    /// u runs along +X, v along +Z, 0..1 across.
    static MeshData Plane(float width, float depth, int subdivisions = 1);
    /// A flat ring (an annulus) in the XY plane, centred on the origin, facing +Z: its hole is
    /// `innerRadius` across its radius (0: a disc), its rim `outerRadius`; `segments` around (at
    /// least 3); u, v map the square around the rim 0..1.
    static MeshData Ring(float innerRadius, float outerRadius, int segments = 48);
    /// A solid of revolution about Y for pots, bottles and vases. Each profile point is
    /// (radius, y) in metres, in profile coordinates (not re-centred); radii at least 0, at least
    /// two points. Points run either way round. An end with radius 0 closes on the axis, an end
    /// with radius above 0 gets a flat disc; a profile whose last point equals its first is a
    /// closed loop (a ring). Profile corners sharper than 30° stay hard, gentler ones are smoothed.
    static MeshData Lathe(std::span<const glm::vec2> profile, int segments = 24);
    /// A prism for planks, crate slats and signs: the simple polygon `outline` (x right, y up,
    /// metres, at least three points, either way round) extruded along Z from -depth / 2 to
    /// +depth / 2. Hard edges; uvs in metres (front and back by x, y; sides by perimeter, z).
    static MeshData Extrude(std::span<const glm::vec2> outline, float depth);

    /// A stylised tree standing on the origin (trunk base at y = 0, foliage top at y = height):
    /// a trunk cylinder and faceted foliage blobs, coloured per vertex (trunk brown, foliage
    /// greens). The seed varies proportions, blob count and placement, and shades.
    static MeshData Tree(float height, uint32_t seed);
    /// A faceted rock: a sphere displaced inwards by noise and flattened, so it fits inside
    /// `radius` of the origin (a sphere collider of `radius` bounds it).
    static MeshData Rock(float radius, uint32_t seed);
    /// A ground patch like Plane with gentle noise hills: heights within ±`bumpHeight` of y = 0,
    /// smooth normals, uvs in metres / 2 so textures repeat every 2 m.
    static MeshData GroundPatch(float width, float depth, int subdivisions, float bumpHeight,
                                uint32_t seed);
};

}  // namespace engine
