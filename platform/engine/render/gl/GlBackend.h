#pragma once
// GlBackend: draws RenderFrames with OpenGL 3.3 core or OpenGL ES 3.0 into a window's back
// buffer. Passes: the sun's shadow map, the clear and sky, opaque meshes, transparent meshes,
// world overlays (trails, particles), the screen layer.

#include <memory>
#include <string>

#include "platform/engine/render/RenderBackend.h"

namespace engine {

class Window;

/// A GL backend on `window`'s context (made current), or null with `error` set when the
/// context lacks what the renderer needs (a shader that does not compile, a missing format).
std::unique_ptr<RenderBackend> CreateGlBackend(Window& window, std::string& error);

}  // namespace engine
