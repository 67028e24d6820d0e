#pragma once
// The renderer's GLSL programs, written once for both OpenGL 3.3 core and OpenGL ES 3.0: the
// bodies keep to what both accept, and ShaderSource puts the right version line (and, for ES,
// the precision statements) in front.

#include <string>
#include <string_view>

namespace engine::gl {

enum class ShaderStage { Vertex, Fragment };

/// `body` with the header for OpenGL ES 3.0 (`es`) or OpenGL 3.3 core.
std::string ShaderSource(bool es, ShaderStage stage, std::string_view body);

/// Vertex layout shared by meshes: 0 position, 1 normal, 2 uv, 3 colour.
extern const char* const kLitVertex;
/// The tone curve (`ToneMap`, with its `uExposure`): put in front of the lit and sky fragment
/// bodies, which end with it.
extern const char* const kToneMap;
/// Lambert plus a little specular, the sun's shadow map with four filtered taps, ambient,
/// emission, fog, tone mapping. A program is built per variant: the body needs SHADOWS (0 or 1)
/// and FOG_MODE (a FogMode's number) defined in front of it (LitVariantDefines).
extern const char* const kLitFragment;
/// The defines in front of kLitFragment for one variant.
std::string LitVariantDefines(bool shadows, int fogMode);
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// A full-screen triangle with the sky gradient by view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Pre-transformed world vertices (trails, particles): 0 position, 1 uv, 2 colour.
extern const char* const kOverlayVertex;
/// Screen vertices in pixels: 0 position, 1 uv, 2 colour.
extern const char* const kScreenVertex;
/// Texture × vertex colour (overlays and the screen layer).
extern const char* const kTintedFragment;

}  // namespace engine::gl
