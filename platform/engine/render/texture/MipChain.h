#pragma once
// The mipmap levels of a texture, made on the CPU (the texture loader's thread) so that
// uploading them is a copy: asking the driver to make them runs a shader of its own, which a
// software rasteriser compiles on the frame that first uploads a texture.

#include <vector>

#include "platform/engine/render/texture/TextureData.h"

namespace engine {

/// Levels 1, 2, … of `base` down to 1 × 1: each half the size of the one before (rounded
/// down, at least 1), each texel the rounded mean of the 2 × 2 texels above it (of those that
/// exist along an odd or 1-texel side). Empty for an empty or 1 × 1 base.
std::vector<TextureData> MipChain(const TextureData& base);

}  // namespace engine
