/*
 * Writes RGBA pixels to a PNG through stb, refusing an empty image and reporting failure as text.
 */
#include "platform/engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, const TextureData& image, std::string& error) {
    if (image.Empty()) {
        error = "there are no pixels to write";
        return false;
    }
    // stb's flip setting is global: set it for this write only.
    stbi_flip_vertically_on_write(1);
    // The last argument is the row stride in bytes: rows are tightly packed at four bytes a pixel,
    // so 100 pixels take 400.
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                                  image.width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = "cannot write the file (does its folder exist, and may we write there?)";
        return false;
    }
    return true;
}

}  // namespace engine
