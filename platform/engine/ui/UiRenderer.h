#pragma once
// UiRenderer: draws a UI draw list with OpenGL 3.3 core or OpenGL ES 3.0, into the current
// framebuffer, over whatever is there (alpha blended, no depth test). It keeps its own shaders
// (one per kind of quad and per icon, so each pixel runs only its own shape's code), buffers and
// a single-channel texture that mirrors the glyph atlas (re-uploading only what changed). A cached
// layer of the list is drawn into a texture of the screen's size when what it draws changes, and
// that picture is laid over the screen (premultiplied) on the cells its quads touch, copied where
// it is opaque. Made and
// used on the thread whose GL context is current.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Rect.h"
#include "platform/engine/ui/UiLayerCache.h"

namespace engine {

namespace gl {
class GlProgram;
}

class DrawList;
class GlyphAtlas;

class UiRenderer {
public:
    /// Compiles the shaders (desktop or ES GLSL, as the context is) and makes the buffers; on
    /// failure Ok() is false and Error() says why.
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    /// Draws `list` into a framebuffer of `widthPx` × `heightPx` pixels. Leaves blending,
    /// scissoring, the vertex array and the program unbound or off, and the framebuffer that
    /// was bound bound again. A layer's picture not used by this list is let go.
    void Render(const DrawList& list, GlyphAtlas& atlas, int widthPx, int heightPx);

    /// Times a cached layer's picture was made since the renderer started (tests, benchmarks).
    long LayerRedraws() const { return layerRedraws_; }

private:
    /// One fragment shader's program: glyphs, boxes and rings, then one per icon.
    struct Variant {
        std::unique_ptr<gl::GlProgram> program;
        int screenUniform = -1;
        int atlasUniform = -1;
        bool failed = false;
    };
    static constexpr int kIconCount = 16;
    static constexpr int kVariantCount = 3 + kIconCount;

    /// A cached layer's picture and what it was made from.
    struct Layer {
        UiLayerCache cache;
        uint32_t texture = 0;
        uint32_t framebuffer = 0;
        int width = 0;
        int height = 0;
        bool used = false;  ///< by the list being drawn
    };

    void UploadAtlas(GlyphAtlas& atlas);
    /// Draws commands [first, end) straight into the bound framebuffer.
    void DrawCommands(const DrawList& list, size_t first, size_t end, int widthPx, int heightPx);
    /// Draws the layer `index` made of commands [first, end): its picture, made again if they
    /// draw something else than it shows.
    void DrawLayer(const DrawList& list, size_t index, size_t first, size_t end, int widthPx,
                   int heightPx);
    /// Gives `layer` a picture of the screen's size; false when the context cannot.
    bool MakeTarget(Layer& layer, int widthPx, int heightPx);
    void Release(Layer& layer);
    /// Lays the layer's picture over its cover.
    void Composite(const Layer& layer, int widthPx, int heightPx);
    bool BuildComposite();
    /// Builds variant `index` on its first use; false when it does not compile.
    bool Build(int index);
    /// Makes variant `index` current (with its uniforms); false when it cannot be drawn.
    bool Use(int index, int widthPx, int heightPx);

    std::array<Variant, kVariantCount> variants_;
    bool ok_ = false;
    bool es_ = false;
    int current_ = -1;
    uint32_t vertexArray_ = 0;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t texture_ = 0;
    int textureGeneration_ = -1;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::vector<Layer> layers_;
    std::unique_ptr<gl::GlProgram> composite_;
    bool compositeFailed_ = false;
    int compositeScreenUniform_ = -1;
    int compositeLayerUniform_ = -1;
    uint32_t coverArray_ = 0;
    uint32_t coverBuffer_ = 0;
    /// The cover's corners in screen pixels, two triangles a rectangle (kept between frames).
    std::vector<float> coverVertices_;
    /// A picture read back after it is made, to find its opaque and empty cells.
    std::vector<uint8_t> pixels_;
    long layerRedraws_ = 0;
    std::string error_;
};

}  // namespace engine
