#pragma once
// Procedural textures made at start-up for the lit materials: checker, noise, wood, grass, stone,
// cloth and a gradient for the sky.
//
// Every generator samples a pattern defined over the unit tile at pixel centres, so the same
// parameters at another size give the same picture at another resolution. Seeded generators give
// the same pixels for the same seed (their noise is hashed from the seed, not drawn from the
// standard library's random engines). Tileable ones (Noise, Wood, Grass, Stone,
// and Cloth and Checker with even counts) continue across their edges: the left column
// follows on from the right one and the first row from the last, so they repeat without a seam.
//
// Colours are linear RGBA 0..1 and are written rounded to 8 bits. Bad parameters (a size outside
// 1..kMaxSize, a count below 1) are refused: an error line names the generator and the parameter,
// and the result is an empty texture.

#include "platform/engine/render/texture/TextureData.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

struct CheckerParams {
    int width = 256, height = 256;                ///< pixels
    int cells = 8;                                ///< squares along each side; even counts tile
    glm::vec4 colorA{0.85f, 0.85f, 0.85f, 1.0f};  ///< the square at the origin corner
    glm::vec4 colorB{0.25f, 0.25f, 0.25f, 1.0f};
};

struct NoiseParams {
    int width = 256, height = 256;           ///< pixels
    int period = 4;                          ///< noise cells across the tile at the coarsest octave
    int octaves = 5;                         ///< each one doubles the detail; 1..12
    float persistence = 0.5f;                ///< amplitude kept from one octave to the next, 0..1
    glm::vec4 low{0.0f, 0.0f, 0.0f, 1.0f};   ///< colour at the lowest values
    glm::vec4 high{1.0f, 1.0f, 1.0f, 1.0f};  ///< colour at the highest values
    uint32_t seed = 1;
};

/// Plank wood: the grain runs along v (the plank's length), the rings show as bands across u.
struct WoodParams {
    int width = 256, height = 256;  ///< pixels
    int rings = 7;                  ///< ring bands across the tile
    float warp = 0.6f;              ///< how far the bands wander, in band widths
    glm::vec4 light{0.74f, 0.55f, 0.35f, 1.0f};
    glm::vec4 dark{0.46f, 0.30f, 0.17f, 1.0f};
    uint32_t seed = 1;
};

struct GrassParams {
    int width = 256, height = 256;  ///< pixels
    glm::vec4 dark{0.15f, 0.32f, 0.10f, 1.0f};
    glm::vec4 light{0.36f, 0.58f, 0.19f, 1.0f};
    glm::vec4 dry{0.62f, 0.60f, 0.30f, 1.0f};  ///< colour of sun-dried patches
    float dryness = 0.15f;                     ///< share of the ground that is dried, 0..1
    uint32_t seed = 1;
};

/// Cobbles: irregular stones with mortar between them.
struct StoneParams {
    int width = 256, height = 256;  ///< pixels
    int stones = 6;                 ///< stones along each side of the tile
    float mortarWidth = 0.08f;      ///< width of the joints, in stone sizes
    glm::vec4 stone{0.56f, 0.54f, 0.50f, 1.0f};
    glm::vec4 mortar{0.30f, 0.29f, 0.27f, 1.0f};
    uint32_t seed = 1;
};

/// Plain-woven cloth: warp threads along v, weft threads along u, alternating over and under.
struct ClothParams {
    int width = 256, height = 256;  ///< pixels
    int threads = 32;               ///< threads along each side of the tile; even counts tile
    glm::vec4 warp{0.72f, 0.16f, 0.12f, 1.0f};
    glm::vec4 weft{0.62f, 0.13f, 0.10f, 1.0f};
    uint32_t seed = 1;
};

/// A vertical gradient (sky): `bottom` at v = 0 (row 0), `top` at v = 1. Does not tile.
struct GradientParams {
    int width = 4, height = 256;  ///< pixels
    glm::vec4 bottom{0.78f, 0.87f, 0.95f, 1.0f};
    glm::vec4 top{0.30f, 0.52f, 0.85f, 1.0f};
    float exponent = 1.0f;  ///< blend = v^exponent; above 1 keeps the bottom colour longer
};

class ProceduralTextures {
public:
    static constexpr int kMaxSize = 4096;  ///< pixels along a side

    /// Squares of two colours; the one at the origin corner is `colorA`.
    static TextureData Checker(const CheckerParams& params);
    /// Fractal gradient noise (fBm) blended from `low` to `high`.
    static TextureData Noise(const NoiseParams& params);
    /// Plank wood: ring bands across u, fine grain streaks along v.
    static TextureData Wood(const WoodParams& params);
    /// Grass seen from above: mottled greens, blades along v, sun-dried patches.
    static TextureData Grass(const GrassParams& params);
    /// Cobbles set in mortar, each stone with its own shade.
    static TextureData Stone(const StoneParams& params);
    /// Plain weave with rounded threads, uneven dye and thicker stretches along the threads.
    static TextureData Cloth(const ClothParams& params);
    /// A vertical blend for the sky; one row per step of v.
    static TextureData Gradient(const GradientParams& params);
};

}  // namespace engine
