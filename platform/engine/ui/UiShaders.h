#pragma once
// The UI's GLSL: one vertex shader for every quad of the draw list and one fragment shader per
// kind of quad (and per icon). The same source compiles as desktop GLSL 3.30 core and as GLSL
// ES 3.00 (WebGL2, phones); only the first lines differ.

#include <string>

#include "platform/engine/ui/DrawList.h"

namespace engine {

/// The vertex shader's source for a desktop (false) or an ES (true) context.
std::string UiVertexShaderSource(bool es);
/// The fragment shader's source for quads of one `kind` (for icons, of the IconShape `icon`):
/// boxes, rings and icons by distance functions, glyphs from the atlas, each anti-aliased over
/// one screen pixel.
std::string UiFragmentShaderSource(bool es, QuadKind kind, int icon = 0);
/// The shaders that lay a cached layer's picture over the screen: rectangles in screen pixels,
/// each pixel taking the picture's own pixel (premultiplied alpha), unfiltered.
std::string UiLayerVertexShaderSource(bool es);
std::string UiLayerFragmentShaderSource(bool es);

}  // namespace engine
