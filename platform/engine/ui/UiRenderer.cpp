/*
 * Draws a finished draw list with OpenGL, using one shader variant per kind of quad and per icon.
 * Render uploads the glyph atlas and the list's buffers, then walks the commands in order: plain
 * ones go straight to the bound framebuffer, while a layer's run goes through a texture that is
 * redrawn only when its cache reports a change, and is then composited. The helpers share GL
 * state: they expect the list's vertex array, the atlas on texture unit 0 and the blending Render
 * set, and whichever changes these puts them back. `current_` remembers the variant in use, so it
 * is reset whenever another program may be bound.
 */
#include "platform/engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/engine/render/gl/GlProgram.h"
#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/UiShaders.h"

namespace engine {
namespace {

// The variant that draws a quad, from its first vertex's shape: glyphs, boxes and rings by kind,
// icons one variant each.
int VariantOf(const UiVertex& v, int iconCount) {
    // Kind and icon travel as floats in the vertex, so adding 0.5 rounds them to the nearest whole
    // number before the cast. The clamp keeps a bad icon number within the icon variants.
    const int kind = static_cast<int>(v.shape.x + 0.5f);
    if (kind < static_cast<int>(QuadKind::Icon)) return kind;
    const int icon = static_cast<int>(v.shape.y + 0.5f);
    return static_cast<int>(QuadKind::Icon) + std::clamp(icon, 0, iconCount - 1);
}

// The offset is passed as a pointer because GL reads it as a byte offset into the buffer bound to
// GL_ARRAY_BUFFER, which must therefore be bound first.
void Attribute(GLuint index, GLint components, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

UiRenderer::UiRenderer() {
    const bool es = !epoxy_is_desktop_gl();
    // epoxy gives the version as major * 10 + minor, so 33 is 3.3. An ES context skips this test.
    if (!es && epoxy_gl_version() < 33) {
        error_ =
            "OpenGL 3.3 or later is needed, the context has " + std::to_string(epoxy_gl_version());
        return;
    }
    // Set before the first Build, which picks the shader sources by it.
    es_ = es;
    // Text, boxes and rings are on nearly every screen; an icon's variant is built when it is
    // first drawn.
    for (int kind = 0; kind < static_cast<int>(QuadKind::Icon); ++kind) {
        if (!Build(kind)) return;
    }
    ok_ = true;

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array records the index buffer binding and the attribute layout, so binding it
    // later brings both back. It does not record the GL_ARRAY_BUFFER binding, which is why other
    // code here rebinds that separately.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    Attribute(0, 2, offsetof(UiVertex, position));
    Attribute(1, 2, offsetof(UiVertex, local));
    Attribute(2, 4, offsetof(UiVertex, color));
    Attribute(3, 4, offsetof(UiVertex, shape));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // No mipmaps are made, and GL's default minifying filter would need them for the texture to be
    // usable. UploadAtlas allocates the storage.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Needs the GL context current. The ids are tested because the constructor may return early, and
// the cover objects are made only when a layer is first drawn.
UiRenderer::~UiRenderer() {
    for (Layer& layer : layers_) Release(layer);
    if (coverBuffer_) glDeleteBuffers(1, &coverBuffer_);
    if (coverArray_) glDeleteVertexArrays(1, &coverArray_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

// Turns a VariantOf number back into kind and icon. Both outcomes are remembered, so a variant
// that failed is not compiled again on each frame.
bool UiRenderer::Build(int index) {
    Variant& v = variants_[static_cast<size_t>(index)];
    if (v.program) return true;
    if (v.failed) return false;
    const int iconKind = static_cast<int>(QuadKind::Icon);
    const QuadKind kind = index < iconKind ? static_cast<QuadKind>(index) : QuadKind::Icon;
    const int icon = index < iconKind ? 0 : index - iconKind;
    v.program = gl::GlProgram::Build("ui", UiVertexShaderSource(es_),
                                     UiFragmentShaderSource(es_, kind, icon), error_);
    if (!v.program) {
        v.failed = true;
        return false;
    }
    v.screenUniform = v.program->Location("uScreen");
    v.atlasUniform = v.program->Location("uAtlas");
    return true;
}

bool UiRenderer::Use(int index, int widthPx, int heightPx) {
    // Uniforms belong to their program, so they are set at each switch. The early return is sound
    // only because the size is fixed within a Render, which starts by resetting `current_`.
    if (index == current_) return true;
    if (!Build(index)) return false;
    const Variant& v = variants_[static_cast<size_t>(index)];
    v.program->Use();
    glUniform2f(v.screenUniform, static_cast<float>(widthPx), static_cast<float>(heightPx));
    glUniform1i(v.atlasUniform, 0);
    current_ = index;
    return true;
}

void UiRenderer::UploadAtlas(GlyphAtlas& atlas) {
    // The atlas has one byte per pixel and unpadded rows; with GL's default alignment of 4, a
    // width of 510 would be read as rows of 512 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new generation or size reallocates the whole texture; otherwise only the dirty rectangle
    // is sent. The atlas texture must already be bound to the active unit.
    const bool whole = textureGeneration_ != atlas.Generation() || textureWidth_ != atlas.Width() ||
                       textureHeight_ != atlas.Height();
    if (whole) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.Pixels().data());
        textureGeneration_ = atlas.Generation();
        textureWidth_ = atlas.Width();
        textureHeight_ = atlas.Height();
    } else if (const AtlasRect dirty = atlas.Dirty(); !dirty.Empty()) {
        // Only the changed rows and columns, read straight out of the whole bitmap.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas.Width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, GL_RED,
                        GL_UNSIGNED_BYTE, atlas.Pixels().data());
        // Unpack settings apply to the whole context, so they would skew later uploads if left in
        // place.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
    atlas.ClearDirty();
}

void UiRenderer::Render(const DrawList& list, GlyphAtlas& atlas, int widthPx, int heightPx) {
    for (Layer& layer : layers_) layer.used = false;
    if (Ok() && !list.Indices().empty()) {
        glViewport(0, 0, widthPx, heightPx);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha uses GL_ONE so that coverage adds up: 0.5 drawn over 0 leaves 0.5, where
        // GL_SRC_ALPHA would leave 0.25. Layer pictures depend on this.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        current_ = -1;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        UploadAtlas(atlas);

        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UiVertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.Indices().size() * sizeof(uint32_t)),
                     list.Indices().data(), GL_STREAM_DRAW);
        const std::vector<DrawCommand>& commands = list.Commands();
        // A run of neighbouring commands with the same layer number is handled as one; a command
        // with a negative layer goes alone.
        for (size_t i = 0; i < commands.size();) {
            size_t end = i + 1;
            const int layer = commands[i].layer;
            while (layer >= 0 && end < commands.size() && commands[end].layer == layer) ++end;
            if (layer < 0) {
                DrawCommands(list, i, end, widthPx, heightPx);
            } else {
                DrawLayer(list, static_cast<size_t>(layer), i, end, widthPx, heightPx);
            }
            i = end;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    // A picture of the screen's size is worth its memory only while something shows it.
    for (Layer& layer : layers_) {
        // With an empty list no layer is marked used, so all are released. A layer that comes back
        // later gets a new texture and is redrawn.
        if (!layer.used) Release(layer);
    }
}

void UiRenderer::DrawCommands(const DrawList& list, size_t first, size_t end, int widthPx,
                              int heightPx) {
    const std::vector<UiVertex>& vertices = list.Vertices();
    for (size_t c = first; c < end; ++c) {
        const DrawCommand& command = list.Commands()[c];
        if (command.indexCount == 0) continue;
        if (command.clip) {
            // Whole pixels that cover the clip: a row half inside is drawn (its quads are
            // anti-aliased at the content's own edges, not at the clip's).
            const Rect& r = *command.clip;
            const GLint x0 = static_cast<GLint>(std::floor(r.x)),
                        y0 = static_cast<GLint>(std::floor(r.y));
            const GLint x1 = static_cast<GLint>(std::ceil(r.Right())),
                        y1 = static_cast<GLint>(std::ceil(r.Top()));
            glEnable(GL_SCISSOR_TEST);
            // A clip from 10.3 to 20.2 keeps pixels 10 to 20, a width of 11. Negative sizes are a
            // GL error, hence the clamp. MakeCover rounds clips the same way and has to stay in
            // step.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Runs of neighbouring quads that share a variant, in draw order (later quads blend
        // over earlier ones).
        const uint32_t stop = command.firstIndex + command.indexCount;
        for (uint32_t from = command.firstIndex; from < stop;) {
            // Quads of box, box, glyph, box give three draws of 12, 6 and 6 indices; joining the
            // last box to the first two would change what covers what.
            const int variant = VariantOf(vertices[from / 6 * 4], kIconCount);
            uint32_t last = from + 6;
            while (last < stop && VariantOf(vertices[last / 6 * 4], kIconCount) == variant) {
                last += 6;
            }
            // A variant that cannot be built loses its own quads only; the rest are still drawn.
            if (Use(variant, widthPx, heightPx)) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last - from), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(from * sizeof(uint32_t)));
            }
            from = last;
        }
    }
}

void UiRenderer::DrawLayer(const DrawList& list, size_t index, size_t first, size_t end,
                           int widthPx, int heightPx) {
    // Resizing may move the layers, so the reference is taken afterwards.
    if (layers_.size() <= index) layers_.resize(index + 1);
    Layer& layer = layers_[index];
    layer.used = true;
    // Without a program or a texture the run is drawn directly, uncached. MakeTarget precedes
    // Refresh because a new texture forgets the record, which makes Refresh report a change and
    // the empty texture get filled.
    if (!BuildComposite() || !MakeTarget(layer, widthPx, heightPx)) {
        DrawCommands(list, first, end, widthPx, heightPx);
        return;
    }
    if (layer.cache.Refresh(list, first, end, widthPx, heightPx)) {
        // The caller may be drawing into an offscreen target, so the binding is saved rather than
        // assumed to be 0.
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, layer.framebuffer);
        // glClear obeys the scissor, so a clip left by an earlier command would keep old pixels
        // outside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The same blending as straight onto the screen: over transparent black it leaves the
        // colours multiplied by their coverage and the alpha of everything drawn, which is the
        // picture premultiplied.
        DrawCommands(list, first, end, widthPx, heightPx);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        ++layerRedraws_;
        // Where the picture came out opaque it can be copied over the screen, which costs about
        // half of blending it; where it came out empty it need not be laid at all.
        GLint read = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.framebuffer);
        pixels_.resize(static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reading back makes the CPU wait for the GPU, a cost paid only when the picture is
        // redrawn.
        glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
        layer.cache.ClassifyPixels(pixels_.data(), widthPx, heightPx);
    }
    Composite(layer, widthPx, heightPx);
}

bool UiRenderer::BuildComposite() {
    if (composite_) return true;
    if (compositeFailed_) return false;
    // Kept local, so a failure here leaves `error_` alone; layers are then drawn directly.
    std::string error;
    composite_ = gl::GlProgram::Build("ui layer", UiLayerVertexShaderSource(es_),
                                      UiLayerFragmentShaderSource(es_), error);
    if (!composite_) {
        compositeFailed_ = true;
        return false;
    }
    compositeScreenUniform_ = composite_->Location("uScreen");
    compositeLayerUniform_ = composite_->Location("uLayer");
    glGenVertexArrays(1, &coverArray_);
    glGenBuffers(1, &coverBuffer_);
    glBindVertexArray(coverArray_);
    glBindBuffer(GL_ARRAY_BUFFER, coverBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // The caller goes on to draw from the list's buffers, so their bindings are put back.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    return true;
}

bool UiRenderer::MakeTarget(Layer& layer, int widthPx, int heightPx) {
    if (layer.texture && layer.width == widthPx && layer.height == heightPx) return true;
    Release(layer);
    glGenTextures(1, &layer.texture);
    // Unit 1 is used so that the atlas stays bound on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    // The picture is as large as the screen, one texel per pixel, so no filtering is wanted.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, widthPx, heightPx, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glActiveTexture(GL_TEXTURE0);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGenFramebuffers(1, &layer.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, layer.framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.texture,
                           0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    if (!complete) {
        Release(layer);
        return false;
    }
    layer.width = widthPx;
    layer.height = heightPx;
    return true;
}

// Zeroed ids make a second call harmless, and forgetting the record forces a redraw once a new
// texture exists.
void UiRenderer::Release(Layer& layer) {
    if (layer.framebuffer) glDeleteFramebuffers(1, &layer.framebuffer);
    if (layer.texture) glDeleteTextures(1, &layer.texture);
    layer.framebuffer = 0;
    layer.texture = 0;
    layer.width = layer.height = 0;
    layer.cache.Forget();
}

void UiRenderer::Composite(const Layer& layer, int widthPx, int heightPx) {
    // The scissor would cut both the copies and the blended rectangles below.
    glDisable(GL_SCISSOR_TEST);
    // A copy needs a target of single samples (as the screen and its offscreen targets are).
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    const bool copies = samples == 0;
    if (copies && !layer.cache.Opaque().empty()) {
        GLint read = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.framebuffer);
        for (const Rect& r : layer.cache.Opaque()) {
            // The casts lose nothing, as these rectangles have whole-pixel edges.
            const auto x0 = static_cast<GLint>(r.x), y0 = static_cast<GLint>(r.y);
            const auto x1 = static_cast<GLint>(r.Right()), y1 = static_cast<GLint>(r.Top());
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    }
    coverVertices_.clear();
    auto add = [this](const std::vector<Rect>& rects) {
        for (const Rect& r : rects) {
            const float x0 = r.x, y0 = r.y, x1 = r.Right(), y1 = r.Top();
            for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) {
                coverVertices_.push_back(v);
            }
        }
    };
    add(layer.cache.Cover());
    // Blending gives the same result as copying here: at alpha 1 the screen's factor is 0.
    if (!copies) add(layer.cache.Opaque());
    if (coverVertices_.empty()) return;
    // The picture's colours are already multiplied by alpha. White at alpha 0.5 is stored as 0.5,
    // and over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6; multiplying by alpha again would give 0.35.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    composite_->Use();
    glUniform2f(compositeScreenUniform_, static_cast<float>(widthPx), static_cast<float>(heightPx));
    glUniform1i(compositeLayerUniform_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(coverArray_);
    glBindBuffer(GL_ARRAY_BUFFER, coverBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coverVertices_.size() * sizeof(float)),
                 coverVertices_.data(), GL_STREAM_DRAW);
    // Two floats make a vertex, so one rectangle's 12 floats are 6 vertices, or two triangles.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(coverVertices_.size() / 2));
    // Back to the list's own buffers, program and blending.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The composite program is bound now; without the reset, Use would return early for the
    // previous variant and its quads would be drawn with the wrong program.
    current_ = -1;
}

}  // namespace engine
