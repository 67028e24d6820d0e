#pragma once
// RenderFrame: everything one frame draws, gathered on the CPU by the render system and handed
// to a backend. Lists are in draw order: sky, opaque meshes (culled, front to back), transparent
// meshes (back to front), trails, particles, screen images and text (by order), fades.
//
// A frame holds shared handles to what it draws, so it can be drawn again later (screenshots)
// even after the objects that made it are gone.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshAsset.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/TextureAsset.h"

namespace engine {

class GlyphAtlas;

/// The main camera's view.
struct FrameView {
    bool hasCamera = false;  ///< false: no live camera; only the screen layer is drawn
    int width = 0;           ///< screen pixels
    int height = 0;          ///< screen pixels
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 position{0};  ///< world metres
    Vec3 forward{0, 0, 1};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    CameraClear clear = CameraClear::Color;
    Color clearColor{0, 0, 0, 1};
};

/// The sun and its shadow map.
struct FrameSun {
    bool present = false;
    Vec3 direction{0, -1, 0};  ///< unit, the way the light travels (the light's forward axis)
    Vec3 radiance{0};          ///< colour × intensity
    bool shadows = false;
    float shadowStrength = 1;        ///< 0..1: how much of the sun a shadow takes away
    Mat4 lightViewProjection{1.0f};  ///< world to the shadow map's clip space
    float shadowTexel = 0;           ///< world metres one shadow-map texel covers
    /// Distance of the soft-edge taps from the lookup point along each axis, shadow-map texels
    /// (at least 1, where the taps' own 2 × 2 filters meet).
    float shadowSpread = 1;
    int mapSize = 0;  ///< shadow-map texels along a side
};

struct MeshDraw {
    std::shared_ptr<const MeshAsset> mesh;
    std::shared_ptr<const Material> material;
    Mat4 model{1.0f};
    float distance = 0;  ///< metres from the camera to the bounds centre
    /// The renderer it came from, as an identity only (never dereferenced): lets a backend tell
    /// a caster that stands still from frame to frame.
    const void* source = nullptr;
    Bounds bounds;  ///< world metres
};

/// A vertex of the world-space overlays (trails, particles): pre-transformed, unlit.
struct WorldVertex {
    Vec3 position{0};  ///< world metres
    Vec2 uv{0};
    Vec4 color{1};
};

/// A run of triangles of worldVertices drawn with one texture and blend mode.
struct WorldBatch {
    TextureHandle texture;
    BlendMode blend = BlendMode::Alpha;
    uint32_t first = 0;  ///< first vertex
    uint32_t count = 0;  ///< vertices, three per triangle
};

/// A vertex of the screen layer, in pixels from the bottom-left corner.
struct ScreenVertex {
    Vec2 position{0};  ///< pixels, y up
    Vec2 uv{0};
    Vec4 color{1};
};

/// A run of triangles of screenVertices with one texture (or the glyph atlas).
struct ScreenBatch {
    TextureHandle texture;  ///< null with `glyphs`
    bool glyphs = false;    ///< samples the glyph atlas' coverage as alpha
    uint32_t first = 0;
    uint32_t count = 0;
};

struct RenderFrame {
    uint64_t number = 0;  ///< engine frame that built it
    FrameView view;
    EnvironmentSettings environment;
    FrameSun sun;
    std::vector<MeshDraw> opaque;         ///< culled by the view, front to back
    std::vector<MeshDraw> transparent;    ///< culled by the view, back to front
    std::vector<MeshDraw> shadowCasters;  ///< culled by the shadow map's box
    std::vector<WorldVertex> worldVertices;
    std::vector<WorldBatch> worldBatches;  ///< trails first, then particles
    std::vector<ScreenVertex> screenVertices;
    std::vector<ScreenBatch> screenBatches;  ///< images and text by order, then fades
    GlyphAtlas* glyphs = nullptr;            ///< the atlas the glyph batches sample (may be null)

    /// Empties the lists, keeping their storage.
    void Clear();
};

}  // namespace engine
