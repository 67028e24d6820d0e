/*
 * Builds a texture's smaller mip levels by box-filtering each one from the level before it; the
 * base is read but not returned.
 */
#include "platform/engine/render/texture/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

TextureData HalfOf(const TextureData& above) {
    TextureData level;
    level.width = std::max(1, above.width / 2);
    level.height = std::max(1, above.height / 2);
    level.rgba.resize(static_cast<size_t>(level.width) * level.height * 4);
    // A side of one texel above has no second texel to take in.
    const int stepX = above.width > 1 ? 1 : 0;
    // With a height of 1, y1 equals y0, so the single row counts twice and the divisor stays 4.
    const int stepY = above.height > 1 ? 1 : 0;
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const int x0 = x * 2, y0 = y * 2;
            const int x1 = std::min(x0 + stepX, above.width - 1);
            const int y1 = std::min(y0 + stepY, above.height - 1);
            const glm::u8vec4 a = above.At(x0, y0), b = above.At(x1, y0);
            const glm::u8vec4 c = above.At(x0, y1), d = above.At(x1, y1);
            uint8_t* out = &level.rgba[(static_cast<size_t>(y) * level.width + x) * 4];
            for (int ch = 0; ch < 4; ++ch) {
                // The bytes widen to int, so the sum cannot wrap; adding 2 rounds to nearest: 255,
                // 255, 254, 254 give 1020 / 4 = 255, not 254.
                out[ch] = static_cast<uint8_t>((a[ch] + b[ch] + c[ch] + d[ch] + 2) / 4);
            }
        }
    }
    return level;
}

}  // namespace

std::vector<TextureData> MipChain(const TextureData& base) {
    std::vector<TextureData> levels;
    if (base.Empty()) return levels;
    const TextureData* above = &base;
    // A 5 × 2 base yields 2 × 1, then 1 × 1.
    while (above->width > 1 || above->height > 1) {
        levels.push_back(HalfOf(*above));
        // push_back may move the stored levels, so the pointer is taken again after each one.
        above = &levels.back();
    }
    return levels;
}

}  // namespace engine
