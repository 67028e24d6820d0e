// Sections: set-up; the frame (shadow map, background, meshes, overlays, screen layer);
// read-back.
#include "platform/engine/render/gl/GlBackend.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/ShadowCache.h"
#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/render/gl/GlProgram.h"
#include "platform/engine/render/gl/GlResources.h"
#include "platform/engine/render/gl/GlShaders.h"
#include "platform/engine/render/text/GlyphAtlas.h"

namespace engine {
namespace {

using gl::GlProgram;
using gl::ShaderStage;

/// Frames between sweeps of GPU copies whose assets are gone.
constexpr uint64_t kPurgeInterval = 300;
/// Textures uploaded ahead of their first draw per frame: one 256 × 256 surface with its
/// mipmaps stays well inside a frame.
constexpr int kTexturesAheadPerFrame = 1;
/// Texture units: material textures on 0, the shadow map on 1.
constexpr GLint kTextureUnit = 0;
// Its own unit, because SetMaterial rebinds the material unit at each material change while the
// shadow map has to stay bound for the whole pass.
constexpr GLint kShadowUnit = 1;
/// The normal offset of shadow lookups, in shadow-map texels.
constexpr float kNormalOffsetTexels = 1.5f;

// Uniform locations belong to the program they were read from, so a set is only valid while its
// own variant is in use.
struct LitUniforms {
    GLint model, normalMatrix, viewProjection, uvTransform;
    GLint texture, shadowMap, color, emission, specular, shininess, unlit;
    GLint sunDirection, sunRadiance, ambient, shadowStrength, lightViewProjection;
    GLint shadowTexel, shadowSpread, normalOffset, cameraPosition, fogColor, fogParams;
    GLint exposure;

    explicit LitUniforms(const GlProgram& p)
        : model(p.Location("uModel")),
          normalMatrix(p.Location("uNormalMatrix")),
          viewProjection(p.Location("uViewProjection")),
          uvTransform(p.Location("uUvTransform")),
          texture(p.Location("uTexture")),
          shadowMap(p.Location("uShadowMap")),
          color(p.Location("uColor")),
          emission(p.Location("uEmission")),
          specular(p.Location("uSpecular")),
          shininess(p.Location("uShininess")),
          unlit(p.Location("uUnlit")),
          sunDirection(p.Location("uSunDirection")),
          sunRadiance(p.Location("uSunRadiance")),
          ambient(p.Location("uAmbient")),
          shadowStrength(p.Location("uShadowStrength")),
          lightViewProjection(p.Location("uLightViewProjection")),
          shadowTexel(p.Location("uShadowTexel")),
          shadowSpread(p.Location("uShadowSpread")),
          normalOffset(p.Location("uNormalOffset")),
          cameraPosition(p.Location("uCameraPosition")),
          fogColor(p.Location("uFogColor")),
          fogParams(p.Location("uFogParams")),
          exposure(p.Location("uExposure")) {}
};

/// One variant of the lit program with its uniforms' locations.
struct LitProgram {
    // Must stay declared before `uniforms`: members are built in this order, and the locations are
    // read through `program` once the constructor's argument has been moved into it.
    std::unique_ptr<GlProgram> program;
    LitUniforms uniforms;

    explicit LitProgram(std::unique_ptr<GlProgram> p) : program(std::move(p)), uniforms(*program) {}
};

/// The lit variants by shadows (off, on) and fog mode.
constexpr int kFogModes = static_cast<int>(FogMode::ExponentialSquared) + 1;

// Colour is weighted by source alpha in both blended modes; they differ in what is kept of the
// target. With source 0.5 at alpha 0.4 over 0.3, Additive gives 0.2 + 0.3 = 0.5 and the other
// gives 0.2 + 0.18 = 0.38. Additive leaves the target's alpha as it was.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void Rgb(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

/// A dynamic vertex buffer with its vertex array, refilled every frame.
struct StreamBuffer {
    GLuint vao = 0;
    GLuint vbo = 0;

    // Makes only the names. Fill has to bind both before Attribute is called, since Attribute
    // records whatever vertex array and buffer are bound at that moment.
    void Create() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
    }
    void Destroy() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        vao = vbo = 0;
    }
    void Attribute(GLuint location, GLint size, GLsizei stride, size_t offset) const {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    }
    // Leaves the vertex array bound, so the draws that follow use it. The buffer keeps its name
    // when its store is replaced, and the attribute pointers set up in Init stay valid.
    template <typename V>
    void Fill(const std::vector<V>& vertices) const {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // A new store each frame, so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)),
                     vertices.data(), GL_STREAM_DRAW);
    }
};

// Draws a RenderFrame in passes that share one GL context: shadow map, clear, opaque meshes, sky,
// transparent meshes, overlays, screen layer. GL state carries over from pass to pass, and some
// passes lean on what an earlier one left set, so a new order can break them. Init must succeed
// before Draw, which CreateGlBackend sees to.
class GlBackend final : public RenderBackend {
public:
    // Keeps a reference, so the window must outlive the backend: even the destructor makes its
    // context current.
    explicit GlBackend(Window& window)
        : window_(window), es_(window.Api() == GraphicsApi::OpenGLES30) {}
    ~GlBackend() override;

    bool Init(std::string& error);
    bool DrawsPixels() const override { return true; }
    void Draw(RenderFrame& frame) override;
    // Reads the back buffer at the size of the last Draw, so it belongs between Draw and the
    // window's Present: after a swap the back buffer's contents are undefined.
    std::optional<TextureData> ReadPixels() override;

private:
    std::unique_ptr<GlProgram> Build(std::string_view name, const char* vs, std::string_view fs,
                                     std::string& error);
    void UploadGlyphs(GlyphAtlas& atlas);
    void EnsureShadowMap(int size);
    void DrawShadowMap(const RenderFrame& frame);
    void DrawCasters(const RenderFrame& frame, const std::vector<size_t>& which);
    void CopyCachedShadow(const TexelRect& rect);
    void ClearScreen(const RenderFrame& frame);
    void DrawSky(const RenderFrame& frame);
    /// Picks the frame's lit variant and sets what every draw shares; false when the variant
    /// cannot be built (logged once).
    bool SetFrameUniforms(const RenderFrame& frame);
    void DrawMeshes(const std::vector<MeshDraw>& draws, bool transparent);
    void SetMaterial(const Material& material);
    void DrawOverlays(const RenderFrame& frame);
    void DrawScreen(const RenderFrame& frame);
    GLuint TextureOf(const TextureHandle& texture);

    Window& window_;
    bool es_;
    /// The lit program of this frame's shadows and fog: built when a frame first needs it, so
    /// a frame evaluates only its own fog curve and no shadow code when there are no shadows
    /// (the software renderers run both sides of a branch on a uniform).
    LitProgram* Lit(bool shadows, FogMode fog, std::string& error);

    std::unique_ptr<LitProgram> litVariants_[2][kFogModes];
    LitProgram* lit_ = nullptr;
    std::unique_ptr<GlProgram> shadow_, sky_, overlay_, screen_;
    GLint shadowMvp_ = -1;
    // A core profile draws nothing without a bound vertex array, so the sky, which has no vertex
    // attributes, binds this empty one.
    GLuint emptyVao_ = 0;
    StreamBuffer overlayBuffer_, screenBuffer_;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    // The casters that stand still, drawn once and copied into the map above each frame.
    GLuint cachedShadowFbo_ = 0, cachedShadowTexture_ = 0;
    ShadowCache shadowCache_;
    int shadowSize_ = 0;
    // Shared by all variants and never cleared, so the log gets one message however many frames
    // fail.
    bool litFailed_ = false;
    GLuint glyphTexture_ = 0;
    int glyphWidth_ = 0, glyphHeight_ = 0;
    gl::GlMeshCache meshes_;
    gl::GlTextureCache textures_;
    uint64_t framesDrawn_ = 0;
    int width_ = 0, height_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Set-up

std::unique_ptr<GlProgram> GlBackend::Build(std::string_view name, const char* vs,
                                            std::string_view fs, std::string& error) {
    return GlProgram::Build(name, gl::ShaderSource(es_, ShaderStage::Vertex, vs),
                            gl::ShaderSource(es_, ShaderStage::Fragment, fs), error);
}

bool GlBackend::Init(std::string& error) {
    window_.MakeCurrent();
    const std::string toneMap = gl::kToneMap;
    // The levels' variant: the others are built when a frame first needs them.
    if (Lit(true, FogMode::Linear, error))
        shadow_ = Build("shadow", gl::kShadowVertex, gl::kShadowFragment, error);
    // Each build runs only if the one before succeeded, so the last pointer stands for all of them
    // and `error` keeps the message of the first failure.
    if (shadow_) sky_ = Build("sky", gl::kSkyVertex, toneMap + gl::kSkyFragment, error);
    if (sky_) overlay_ = Build("overlay", gl::kOverlayVertex, gl::kTintedFragment, error);
    if (overlay_) screen_ = Build("screen", gl::kScreenVertex, gl::kTintedFragment, error);
    if (!screen_) return false;
    shadowMvp_ = shadow_->Location("uLightModelViewProjection");
    glGenVertexArrays(1, &emptyVao_);
    overlayBuffer_.Create();
    // An empty fill, done for its bindings: the attributes below are recorded into this vertex
    // array with this buffer as their source.
    overlayBuffer_.Fill(std::vector<WorldVertex>{});
    overlayBuffer_.Attribute(0, 3, sizeof(WorldVertex), offsetof(WorldVertex, position));
    overlayBuffer_.Attribute(1, 2, sizeof(WorldVertex), offsetof(WorldVertex, uv));
    overlayBuffer_.Attribute(2, 4, sizeof(WorldVertex), offsetof(WorldVertex, color));
    screenBuffer_.Create();
    screenBuffer_.Fill(std::vector<ScreenVertex>{});
    screenBuffer_.Attribute(0, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, position));
    screenBuffer_.Attribute(1, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, uv));
    screenBuffer_.Attribute(2, 4, sizeof(ScreenVertex), offsetof(ScreenVertex, color));
    glBindVertexArray(0);
    // GL keeps an error until it is read, so one check here covers the calls above.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = fmt::format("setting up the renderer failed with GL error 0x{:x}", status);
        return false;
    }
    return true;
}

// Builds a variant on first use and returns the stored one afterwards. A failed build leaves the
// slot empty and returns null, so the next request for it tries again.
LitProgram* GlBackend::Lit(bool shadows, FogMode fog, std::string& error) {
    // Keeps an out-of-range fog value from indexing past the table.
    const int mode = std::clamp(static_cast<int>(fog), 0, kFogModes - 1);
    std::unique_ptr<LitProgram>& variant = litVariants_[shadows ? 1 : 0][mode];
    if (variant) return variant.get();
    // The defines come first because the preprocessor must have seen them before it reaches the
    // code that tests them.
    std::unique_ptr<GlProgram> program =
        Build("lit", gl::kLitVertex,
              gl::LitVariantDefines(shadows, mode) + gl::kToneMap + gl::kLitFragment, error);
    if (program) variant = std::make_unique<LitProgram>(std::move(program));
    return variant.get();
}

// Also runs when Init failed part-way, with some names still 0. StreamBuffer has no destructor of
// its own, so both buffers are released by hand.
GlBackend::~GlBackend() {
    // The caches free their GL objects after this body, still on this context.
    window_.MakeCurrent();
    overlayBuffer_.Destroy();
    screenBuffer_.Destroy();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (cachedShadowFbo_) glDeleteFramebuffers(1, &cachedShadowFbo_);
    if (cachedShadowTexture_) glDeleteTextures(1, &cachedShadowTexture_);
    if (glyphTexture_) glDeleteTextures(1, &glyphTexture_);
}

// Sizes both shadow maps alike, so a copy between them maps texel to texel. The GL names are made
// once; a new size only replaces the storage behind them.
void GlBackend::EnsureShadowMap(int size) {
    size = std::max(size, 1);
    if (shadowSize_ == size) return;
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    if (!cachedShadowFbo_) glGenFramebuffers(1, &cachedShadowFbo_);
    if (!cachedShadowTexture_) glGenTextures(1, &cachedShadowTexture_);
    for (const auto& [fbo, texture] : {std::pair{shadowFbo_, shadowTexture_},
                                       std::pair{cachedShadowFbo_, cachedShadowTexture_}}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Linear filtering of a comparison gives 2 × 2 PCF per tap for free.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups return the result of comparing a reference depth with the stored one instead of
        // the depth itself: 1 where the reference is not farther, 0 where it is.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = size;
    // The new storage holds nothing yet, so the cache must forget what it believes is drawn there.
    shadowCache_.Reset();
}

// A first use or a changed atlas size needs new storage and a full upload; otherwise only the
// changed rectangle is sent.
void GlBackend::UploadGlyphs(GlyphAtlas& atlas) {
    if (!glyphTexture_ || glyphWidth_ != atlas.Width() || glyphHeight_ != atlas.Height()) {
        if (!glyphTexture_) glGenTextures(1, &glyphTexture_);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        // Coverage is one byte a texel with no padding between rows. At GL's default alignment of
        // 4, rows of 510 bytes would be read as if 512 apart, and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Coverage becomes alpha over white, so the screen shader tints glyphs like images.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        glyphWidth_ = atlas.Width();
        glyphHeight_ = atlas.Height();
        atlas.ClearDirty();
        return;
    }
    const AtlasRect dirty = atlas.Dirty();
    if (dirty.Empty()) return;
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Lets GL pick the rectangle out of the full atlas without a copy. With a 512-wide atlas and a
    // change at x 10, y 3, reading starts at byte 3 * 512 + 10 = 1546 and moves on 512 a row.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas.Width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, GL_RED,
                    GL_UNSIGNED_BYTE, atlas.Pixels().data());
    // These settings are global to the context, and left in place they would skew the next texture
    // upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    atlas.ClearDirty();
}

GLuint GlBackend::TextureOf(const TextureHandle& texture) {
    // A null handle draws with the white texture, so untextured materials and batches need no
    // program of their own.
    return textures_.Get(texture ? *texture : *TextureLibrary::White());
}

// ---------------------------------------------------------------------------------------------
// The frame

void GlBackend::Draw(RenderFrame& frame) {
    window_.MakeCurrent();
    width_ = std::max(frame.view.width, 1);
    height_ = std::max(frame.view.height, 1);
    if (frame.glyphs) UploadGlyphs(*frame.glyphs);
    textures_.UploadAhead(kTexturesAheadPerFrame);
    // Without shadows the map shrinks to a single texel rather than going away, because
    // SetFrameUniforms still binds it and divides by its size.
    EnsureShadowMap(frame.sun.shadows ? frame.sun.mapSize : 1);
    if (frame.sun.shadows) DrawShadowMap(frame);
    ClearScreen(frame);
    if (frame.view.hasCamera) {
        // When no lit program can be had, meshes are left out, but the sky, overlays and screen
        // layer are still drawn.
        const bool lit = SetFrameUniforms(frame);
        if (lit) DrawMeshes(frame.opaque, false);
        // The sky after the opaque meshes, on the far plane: it shades only the pixels they
        // leave (the software renderers pay for every shaded pixel).
        DrawSky(frame);
        if (lit) {
            // DrawSky may have switched programs. The frame's uniforms are stored in the lit
            // program, so they need not be set again.
            lit_->program->Use();
            DrawMeshes(frame.transparent, true);
        }
        DrawOverlays(frame);
    }
    DrawScreen(frame);
    // Leave depth writes on: the next frame's clear needs them.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    if (++framesDrawn_ % kPurgeInterval == 0) {
        meshes_.Purge();
        textures_.Purge();
    }
}

void GlBackend::DrawShadowMap(const RenderFrame& frame) {
    // The plan sorts casters into still and moving. On a rebuild the still ones are redrawn into
    // the cached map and the whole map is copied; otherwise only the `restore` area is copied
    // back, and with `direct` the live map is cleared instead. The moving casters are then drawn
    // on top.
    const ShadowPlan& plan =
        shadowCache_.Plan(frame.shadowCasters, frame.sun.lightViewProjection, shadowSize_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    // Pushes stored depths away from the light, more on steep surfaces, so that lit surfaces do
    // not shadow themselves. It takes effect only while DrawCasters has polygon offset enabled.
    glPolygonOffset(1.5f, 3.0f);
    shadow_->Use();
    if (plan.rebuild) {
        glBindFramebuffer(GL_FRAMEBUFFER, cachedShadowFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(frame, plan.cached);
        CopyCachedShadow({0, 0, shadowSize_, shadowSize_});
    } else if (!plan.direct) {
        // Only where moving casters were or are now differs from the cached map.
        CopyCachedShadow(plan.restore);
    }
    // CopyCachedShadow leaves the window's framebuffer bound, so the live map is bound again here.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    if (plan.direct) glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(frame, plan.moving);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// `which` holds indices into frame.shadowCasters. The caller must have bound the target
// framebuffer and the shadow program, since shadowMvp_ is a location in that program.
void GlBackend::DrawCasters(const RenderFrame& frame, const std::vector<size_t>& which) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    for (const size_t i : which) {
        const MeshDraw& draw = frame.shadowCasters[i];
        const gl::GpuMesh& gpu = meshes_.Get(*draw.mesh);
        const Mat4 mvp = frame.sun.lightViewProjection * draw.model;
        glUniformMatrix4fv(shadowMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::CopyCachedShadow(const TexelRect& r) {
    if (r.Empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cachedShadowFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    // Same rectangle on both sides. GL only allows depth blits with nearest filtering and matching
    // depth formats, which EnsureShadowMap gives both maps.
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::ClearScreen(const RenderFrame& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    const Color clear = frame.view.hasCamera ? frame.view.clearColor : Color{0, 0, 0, 1};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::DrawSky(const RenderFrame& frame) {
    if (frame.view.clear != CameraClear::Sky) return;
    // Where the depth is still the cleared far plane: nothing opaque is in front.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth, and GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    const Mat4 inverse = glm::inverse(frame.view.viewProjection);
    glUniformMatrix4fv(sky_->Location("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(sky_->Location("uCameraPosition"), 1, glm::value_ptr(frame.view.position));
    Rgb(sky_->Location("uSkyTop"), frame.environment.skyTop);
    Rgb(sky_->Location("uSkyHorizon"), frame.environment.skyHorizon);
    Rgb(sky_->Location("uSkyBottom"), frame.environment.skyBottom);
    glUniform1f(sky_->Location("uExposure"), frame.environment.exposure);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool GlBackend::SetFrameUniforms(const RenderFrame& frame) {
    const FrameSun& sun = frame.sun;
    const EnvironmentSettings& env = frame.environment;
    std::string error;
    lit_ = Lit(sun.shadows, env.fogMode, error);
    if (!lit_) {
        if (!litFailed_) ErrorLog::Write(fmt::format("GlBackend: no meshes drawn: {}", error));
        litFailed_ = true;
        return false;
    }
    const LitUniforms& u = lit_->uniforms;
    lit_->program->Use();
    glUniform1i(u.texture, kTextureUnit);
    glUniform1i(u.shadowMap, kShadowUnit);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.view.viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(frame.view.position));
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sun.direction));
    // With no sun the light is set to zero rather than skipped, so the last frame's sun cannot
    // linger in the program.
    const Vec3 radiance = sun.present ? sun.radiance : Vec3(0);
    glUniform3fv(u.sunRadiance, 1, glm::value_ptr(radiance));
    Rgb(u.ambient, env.ambient);
    glUniform1f(u.shadowStrength, sun.shadowStrength);
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(sun.lightViewProjection));
    // The size of one texel in texture coordinates: 1/2048 for a 2048 map. shadowSize_ is at least
    // 1 here because Draw calls EnsureShadowMap first.
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadowSize_));
    glUniform1f(u.shadowSpread, sun.shadowSpread);
    glUniform1f(u.exposure, env.exposure);
    // A sun.shadowTexel of 0.02 gives an offset of 0.03.
    glUniform1f(u.normalOffset, sun.shadowTexel * kNormalOffsetTexels);
    Rgb(u.fogColor, env.fogColor);
    glUniform3f(u.fogParams, env.fogDensity, env.fogStart, env.fogEnd);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // SetMaterial and DrawOverlays bind textures without choosing a unit, so the material unit has
    // to be left active.
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    return true;
}

void GlBackend::SetMaterial(const Material& m) {
    const LitUniforms& u = lit_->uniforms;
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    Rgb(u.emission, m.emission);
    glUniform1f(u.specular, m.specular);
    glUniform1f(u.shininess, std::max(m.shininess, 1.0f));
    glUniform1i(u.unlit, m.unlit ? 1 : 0);
    glUniform4f(u.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
    glBindTexture(GL_TEXTURE_2D, TextureOf(m.texture));
}

// Draws in the order given and sorts nothing, so the caller's order decides how transparent meshes
// layer and how often materials change.
void GlBackend::DrawMeshes(const std::vector<MeshDraw>& draws, bool transparent) {
    if (draws.empty()) return;
    const LitUniforms& u = lit_->uniforms;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent meshes are hidden by opaque ones but do not hide each other through depth.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    if (!transparent) SetBlend(BlendMode::Opaque);
    const Material* current = nullptr;
    for (const MeshDraw& draw : draws) {
        // Neighbouring draws with the same material object skip the uniform and texture changes.
        // `current` starts null in each call, so the first material is set anew after the sky
        // pass.
        if (draw.material.get() != current) {
            current = draw.material.get();
            SetMaterial(*current);
            if (transparent) SetBlend(current->blend);
        }
        const gl::GpuMesh& gpu = meshes_.Get(*draw.mesh);
        // The inverse transpose keeps normals perpendicular under uneven scaling: for a model
        // scaled by (2, 1, 1) it scales them by (0.5, 1, 1).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GlBackend::DrawOverlays(const RenderFrame& frame) {
    if (frame.worldBatches.empty()) return;
    overlay_->Use();
    glUniformMatrix4fv(overlay_->Location("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.view.viewProjection));
    glUniform1i(overlay_->Location("uTexture"), kTextureUnit);
    // Fills once for all batches; each batch is a range of it. `first` 6 and `count` 6 draw
    // vertices 6 to 11, two triangles.
    overlayBuffer_.Fill(frame.worldVertices);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const WorldBatch& batch : frame.worldBatches) {
        SetBlend(batch.blend);
        glBindTexture(GL_TEXTURE_2D, TextureOf(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
    }
}

void GlBackend::DrawScreen(const RenderFrame& frame) {
    if (frame.screenBatches.empty()) return;
    screen_->Use();
    glUniform2f(screen_->Location("uScreenSize"), static_cast<float>(width_),
                static_cast<float>(height_));
    glUniform1i(screen_->Location("uTexture"), kTextureUnit);
    screenBuffer_.Fill(frame.screenVertices);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Alpha);
    // Set here as well because a frame without a camera never goes through SetFrameUniforms.
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    for (const ScreenBatch& batch : frame.screenBatches) {
        if (batch.glyphs && !glyphTexture_) continue;
        glBindTexture(GL_TEXTURE_2D, batch.glyphs ? glyphTexture_ : TextureOf(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
    }
}

// ---------------------------------------------------------------------------------------------
// Read-back

std::optional<TextureData> GlBackend::ReadPixels() {
    window_.MakeCurrent();
    TextureData image;
    image.width = width_;
    image.height = height_;
    // 1280 × 720 takes 3,686,400 bytes. The cast comes first so the product is not computed in
    // int.
    image.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (glGetError() != GL_NO_ERROR) return std::nullopt;
    // The frame is opaque; what blending left in the alpha channel means nothing on screen.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace

// The way to obtain this backend, whose class is local to the anonymous namespace. When Init fails
// the caller gets null, and the half-built backend is destroyed on the way out.
std::unique_ptr<RenderBackend> CreateGlBackend(Window& window, std::string& error) {
    auto backend = std::make_unique<GlBackend>(window);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace engine
