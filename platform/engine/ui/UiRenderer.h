#pragma once
// UiRenderer: draws a UI draw list with OpenGL 3.3 core or OpenGL ES 3.0, into the current
// framebuffer, over whatever is there (alpha blended, no depth test). It keeps its own shaders
// (one per kind of quad and per icon, so each pixel runs only its own shape's code), buffers and
// a single-channel texture that mirrors the glyph atlas (re-uploading only what changed). Made and
// used on the thread whose GL context is current.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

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
    /// scissoring, the vertex array and the program unbound or off.
    void Render(const DrawList& list, GlyphAtlas& atlas, int widthPx, int heightPx);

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

    void UploadAtlas(GlyphAtlas& atlas);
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
    std::string error_;
};

}  // namespace engine
