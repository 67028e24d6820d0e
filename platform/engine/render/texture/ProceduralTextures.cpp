// Procedural textures.
//
// Sections: pixels and checks · periodic noise · the generators.
//
// Tiling comes from periodic noise: every lattice (gradient noise, stone cells) wraps with a
// whole number of cells across the tile, and every pattern is sampled at pixel centres
// (x + 0.5) / width, so the last column is as much a neighbour of the first as of its own left.

#include "platform/engine/render/texture/ProceduralTextures.h"

#include "platform/engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// ---- pixels and checks ---------------------------------------------------------------------

constexpr float kPi = 3.14159265358979f;

bool SizeOk(std::string_view generator, int width, int height) {
    if (width >= 1 && height >= 1 && width <= ProceduralTextures::kMaxSize &&
        height <= ProceduralTextures::kMaxSize)
        return true;
    ErrorLog::Write(
        fmt::format("ProceduralTextures::{}: size {} × {} is outside 1..{}; no texture "
                    "was made",
                    generator, width, height, ProceduralTextures::kMaxSize));
    return false;
}

bool CountOk(std::string_view generator, std::string_view what, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return true;
    ErrorLog::Write(
        fmt::format("ProceduralTextures::{}: {} is {}; expected {}..{}; no texture was made",
                    generator, what, value, lo, hi));
    return false;
}

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

/// Fills a texture by calling `shade(u, v)` at every pixel centre; u, v in 0..1.
template <typename Shade>
TextureData Fill(int width, int height, Shade shade) {
    TextureData texture{width, height, {}};
    texture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        float v = (float(y) + 0.5f) / float(height);
        for (int x = 0; x < width; ++x) {
            glm::vec4 color = shade((float(x) + 0.5f) / float(width), v);
            for (int c = 0; c < 4; ++c) texture.rgba[i++] = ToByte(color[c]);
        }
    }
    return texture;
}

// ---- periodic noise ------------------------------------------------------------------------

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u + 0x7F4A7C15u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Unit(uint32_t h) {
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

int Wrap(int i, int period) {
    return ((i % period) + period) % period;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Corner(int x, int y, uint32_t seed, glm::vec2 offset) {
    static constexpr float kD = 0.70710678f;
    static constexpr glm::vec2 kGradients[8] = {{1, 0},   {-1, 0},   {0, 1},    {0, -1},
                                                {kD, kD}, {-kD, kD}, {kD, -kD}, {-kD, -kD}};
    return glm::dot(kGradients[Hash(x, y, seed) & 7u], offset);
}

/// Gradient noise in about -0.7..0.7 that repeats every `period` cells along each axis.
float PeriodicNoise(glm::vec2 p, glm::ivec2 period, uint32_t seed) {
    glm::vec2 cell = glm::floor(p);
    glm::vec2 f = p - cell;
    int x0 = Wrap(int(cell.x), period.x), y0 = Wrap(int(cell.y), period.y);
    int x1 = Wrap(x0 + 1, period.x), y1 = Wrap(y0 + 1, period.y);
    float n00 = Corner(x0, y0, seed, f), n10 = Corner(x1, y0, seed, f - glm::vec2(1, 0));
    float n01 = Corner(x0, y1, seed, f - glm::vec2(0, 1)),
          n11 = Corner(x1, y1, seed, f - glm::vec2(1, 1));
    float u = Fade(f.x), v = Fade(f.y);
    return glm::mix(glm::mix(n00, n10, u), glm::mix(n01, n11, u), v);
}

/// Fractal sum over octaves of periodic noise on the unit tile (uv in 0..1), normalised to
/// about -0.7..0.7. Every octave doubles the period, so the sum still tiles.
float TileFbm(glm::vec2 uv, glm::ivec2 period, int octaves, float persistence, uint32_t seed) {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        sum +=
            amplitude * PeriodicNoise(uv * glm::vec2(period), period, seed + 7919u * uint32_t(o));
        weight += amplitude;
        amplitude *= persistence;
        period *= 2;
    }
    return sum / weight;
}

/// Noise mapped to 0..1 (fBm rarely reaches the ends of its range, so it is stretched a little).
float Unit01(float noise) {
    return std::clamp(0.5f + noise * 1.1f, 0.0f, 1.0f);
}

struct CellDistances {
    float nearest, second;  ///< to the closest and second closest cell point, in cell sizes
    glm::ivec2 cell;        ///< the closest cell, wrapped into the tile
};

/// Distances to jittered points, one per cell of a grid that repeats every `cells` cells.
CellDistances PeriodicCells(glm::vec2 p, int cells, uint32_t seed) {
    glm::ivec2 base(glm::floor(p));
    CellDistances out{1e9f, 1e9f, {0, 0}};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            glm::ivec2 c = base + glm::ivec2(dx, dy);
            glm::ivec2 wrapped(Wrap(c.x, cells), Wrap(c.y, cells));
            uint32_t h = Hash(wrapped.x, wrapped.y, seed);
            glm::vec2 point =
                glm::vec2(c) + 0.15f + 0.7f * glm::vec2(Unit(h), Unit(h * 0x27D4EB2Fu + 1u));
            float d = glm::distance(p, point);
            if (d < out.nearest) {
                out.second = out.nearest;
                out.nearest = d;
                out.cell = wrapped;
            } else if (d < out.second) {
                out.second = d;
            }
        }
    }
    return out;
}

}  // namespace

// ---- the generators ------------------------------------------------------------------------

TextureData ProceduralTextures::Checker(const CheckerParams& p) {
    if (!SizeOk("Checker", p.width, p.height) || !CountOk("Checker", "cells", p.cells, 1, kMaxSize))
        return {};
    return Fill(p.width, p.height, [&](float u, float v) {
        int cx = int(u * float(p.cells)), cy = int(v * float(p.cells));
        return (cx + cy) % 2 == 0 ? p.colorA : p.colorB;
    });
}

TextureData ProceduralTextures::Noise(const NoiseParams& p) {
    if (!SizeOk("Noise", p.width, p.height) || !CountOk("Noise", "period", p.period, 1, 1024) ||
        !CountOk("Noise", "octaves", p.octaves, 1, 12))
        return {};
    float persistence = std::clamp(p.persistence, 0.0f, 1.0f);
    return Fill(p.width, p.height, [&](float u, float v) {
        float n = TileFbm({u, v}, glm::ivec2(p.period), p.octaves, persistence, p.seed);
        return glm::mix(p.low, p.high, Unit01(n));
    });
}

TextureData ProceduralTextures::Wood(const WoodParams& p) {
    if (!SizeOk("Wood", p.width, p.height) || !CountOk("Wood", "rings", p.rings, 1, 256)) return {};
    return Fill(p.width, p.height, [&](float u, float v) {
        // Bands across u that wander slowly along the grain.
        float wander = p.warp * 2.0f * TileFbm({u, v}, {3, 2}, 3, 0.5f, p.seed);
        float ring = u * float(p.rings) + wander;
        float band = 0.5f + 0.5f * std::sin(2.0f * kPi * ring);
        band = band * band;
        // Fine streaks stretched along v: the grain.
        float grain = TileFbm({u, v}, {48, 3}, 2, 0.5f, p.seed + 17u);
        glm::vec4 color = glm::mix(p.light, p.dark, 0.15f + 0.7f * band);
        return glm::vec4(glm::vec3(color) * (0.92f + 0.35f * grain), color.a);
    });
}

TextureData ProceduralTextures::Grass(const GrassParams& p) {
    if (!SizeOk("Grass", p.width, p.height)) return {};
    float dryness = std::clamp(p.dryness, 0.0f, 1.0f);
    return Fill(p.width, p.height, [&](float u, float v) {
        float body = Unit01(TileFbm({u, v}, {4, 4}, 4, 0.55f, p.seed));
        // Blades: narrow across u, long along v.
        float blades = Unit01(TileFbm({u, v}, {40, 10}, 2, 0.5f, p.seed + 31u));
        float patches = Unit01(TileFbm({u, v}, {3, 3}, 3, 0.5f, p.seed + 57u));
        glm::vec4 color = glm::mix(p.dark, p.light, 0.55f * body + 0.45f * blades);
        // The patch noise gathers around 0.5, so this threshold leaves about `dryness` above it.
        float threshold = 0.5f + 0.4f * (0.5f - dryness);
        float dried = glm::smoothstep(threshold - 0.08f, threshold + 0.1f, patches);
        return glm::mix(color, p.dry, dryness > 0.0f ? 0.5f * dried : 0.0f);
    });
}

TextureData ProceduralTextures::Stone(const StoneParams& p) {
    if (!SizeOk("Stone", p.width, p.height) || !CountOk("Stone", "stones", p.stones, 1, 256))
        return {};
    float joint = std::clamp(p.mortarWidth, 0.0f, 1.0f);
    return Fill(p.width, p.height, [&](float u, float v) {
        CellDistances d = PeriodicCells(glm::vec2(u, v) * float(p.stones), p.stones, p.seed);
        // Where the two nearest points are almost equally far, we are between two stones.
        float edge = d.second - d.nearest;
        float stoneShare = glm::smoothstep(joint * 0.5f, joint * 0.5f + 0.06f, edge);
        float tone = 0.82f + 0.3f * Unit(Hash(d.cell.x, d.cell.y, p.seed + 3u));
        float detail = TileFbm({u, v}, glm::ivec2(4 * p.stones), 3, 0.5f, p.seed + 5u);
        glm::vec4 stone = glm::vec4(glm::vec3(p.stone) * tone * (1.0f + 0.3f * detail), p.stone.a);
        glm::vec4 mortar = glm::vec4(glm::vec3(p.mortar) * (1.0f + 0.2f * detail), p.mortar.a);
        return glm::mix(mortar, stone, stoneShare);
    });
}

TextureData ProceduralTextures::Cloth(const ClothParams& p) {
    if (!SizeOk("Cloth", p.width, p.height) || !CountOk("Cloth", "threads", p.threads, 1, 1024))
        return {};
    return Fill(p.width, p.height, [&](float u, float v) {
        glm::vec2 g = glm::vec2(u, v) * float(p.threads);
        glm::ivec2 cell(glm::floor(g));
        glm::vec2 f = g - glm::floor(g);
        // Plain weave: the warp lies on top where column + row is even.
        bool warpOnTop = (cell.x + cell.y) % 2 == 0;
        float across = warpOnTop ? f.x : f.y;
        float roundness = std::sin(kPi * across);
        // Uneven dye and wear over the cloth, and thicker and thinner stretches along each thread.
        float mottle = TileFbm({u, v}, {3, 3}, 3, 0.5f, p.seed);
        int thread = warpOnTop ? cell.x : cell.y;
        float along = warpOnTop ? v : u;
        float slub =
            PeriodicNoise({along * 8.0f, float(thread) + 0.5f}, {8, p.threads}, p.seed + 11u);
        glm::vec4 color = warpOnTop ? p.warp : p.weft;
        float light =
            (0.62f + 0.38f * std::sqrt(roundness)) * (1.0f + 0.3f * mottle + 0.12f * slub);
        return glm::vec4(glm::vec3(color) * light, color.a);
    });
}

TextureData ProceduralTextures::Gradient(const GradientParams& p) {
    if (!SizeOk("Gradient", p.width, p.height)) return {};
    float exponent = std::isfinite(p.exponent) && p.exponent > 0.0f ? p.exponent : 1.0f;
    return Fill(p.width, p.height, [&](float, float v) {
        // The end rows hold the end colours exactly, whatever the height.
        float t = p.height > 1 ? (v * float(p.height) - 0.5f) / float(p.height - 1) : 0.0f;
        return glm::mix(p.bottom, p.top, std::pow(std::clamp(t, 0.0f, 1.0f), exponent));
    });
}

}  // namespace engine
