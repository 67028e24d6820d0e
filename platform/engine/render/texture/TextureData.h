#pragma once
// Pixels of a texture on the CPU, ready to upload: 8-bit RGBA, rows packed without padding.
//
// Row order: row 0 holds v = 0 and is the first row in memory, which is the order glTexImage2D
// reads (upload with GL_UNPACK_ALIGNMENT 1 or 4, both fine for RGBA8). An image writer that puts
// row 0 at the top (PNG) must flip to show the texture the way it appears on a mesh.

#include <glm/glm.hpp>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct TextureData {
    int width = 0;              ///< pixels
    int height = 0;             ///< pixels
    std::vector<uint8_t> rgba;  ///< width × height × 4 bytes, row by row from v = 0

    /// True when there are no pixels (a refused generator returns such a texture).
    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }

    /// The pixel at column x, row y; both must be inside the texture.
    glm::u8vec4 At(int x, int y) const {
        assert(x >= 0 && x < width && y >= 0 && y < height &&
               "TextureData::At: pixel outside the texture (check the loop bounds)");
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

}  // namespace engine
