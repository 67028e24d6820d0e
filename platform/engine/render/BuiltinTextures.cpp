// The screen-image built-ins: white pixels whose alpha holds an anti-aliased shape, drawn from
// signed distances in pixels so every size gets a one-pixel soft edge.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/render/TextureLibrary.h"

namespace engine {
namespace {

/// A white square texture whose alpha at each pixel centre is coverage(x, y) (pixels from the
/// centre, y up), clamped to 0..1.
TextureData Shape(int size, const std::function<float(float, float)>& coverage) {
    TextureData t;
    t.width = size;
    t.height = size;
    t.rgba.resize(static_cast<size_t>(size) * size * 4);
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(coverage(x + 0.5f - half, y + 0.5f - half), 0.0f, 1.0f);
            uint8_t* p = &t.rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return t;
}

/// Coverage of a shape from its signed distance (negative inside), one pixel of soft edge.
float FromDistance(float distance) {
    return 0.5f - distance;
}

/// Distance from (px, py) to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

TextureData BuiltinTextures::White() {
    TextureData t;
    t.width = 4;
    t.height = 4;
    t.rgba.assign(4 * 4 * 4, 255);
    return t;
}

TextureData BuiltinTextures::CrosshairRing(int size) {
    const float radius = size * 0.40f;
    const float halfThickness = std::max(1.0f, size * 0.04f);
    return Shape(size, [=](float x, float y) {
        return FromDistance(std::abs(std::hypot(x, y) - radius) - halfThickness);
    });
}

TextureData BuiltinTextures::Dot(int size) {
    const float radius = size * 0.45f;
    return Shape(size, [=](float x, float y) { return FromDistance(std::hypot(x, y) - radius); });
}

TextureData BuiltinTextures::HitMarker(int size) {
    // Four strokes along the diagonals, from 20 % to 45 % of the size out from the centre.
    const float inner = size * 0.20f / std::sqrt(2.0f);
    const float outer = size * 0.45f / std::sqrt(2.0f);
    const float halfThickness = std::max(1.0f, size * 0.045f);
    return Shape(size, [=](float x, float y) {
        float d = 1e9f;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                d = std::min(d,
                             SegmentDistance(x, y, sx * inner, sy * inner, sx * outer, sy * outer));
            }
        }
        return FromDistance(d - halfThickness);
    });
}

TextureData BuiltinTextures::SoftParticle(int size) {
    const float radius = size * 0.5f;
    return Shape(size, [=](float x, float y) {
        const float r = std::hypot(x, y) / radius;
        // A smooth falloff that reaches zero at the edge, so billboards show no square corners.
        const float fall = std::clamp(1.0f - r, 0.0f, 1.0f);
        return fall * fall * (3.0f - 2.0f * fall);
    });
}

}  // namespace engine
