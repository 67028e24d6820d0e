#pragma once
// Writing RGBA8 pixels to a PNG file (screenshots).

#include <string>

#include "platform/engine/render/texture/TextureData.h"

namespace engine {

/// Writes `image` (row 0 at the bottom, as GL reads it back) to `path` as a PNG with the top
/// row first, so it views the right way up. False with `error` set when it cannot be written.
bool WritePng(const std::string& path, const TextureData& image, std::string& error);

}  // namespace engine
