#pragma once
// FrameBuilder: gathers a RenderFrame from the live render components: the main camera's
// view, the environment, the sun and its shadow-map box, culled and sorted meshes, trail
// ribbons, particle billboards and the screen layer. CPU only; the render system owns one.

#include <string>
#include <unordered_map>

#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/render/RenderRegistry.h"
#include "platform/engine/render/TrailRibbon.h"
#include "platform/engine/render/text/TextLayout.h"

namespace engine {

class GlyphAtlas;
class TextShaper;

/// What a frame is gathered for.
struct FrameTarget {
    int width = 1;                 ///< screen pixels
    int height = 1;                ///< screen pixels
    int shadowMapSize = 2048;      ///< texels
    Camera* camera = nullptr;      ///< the main camera, or null
    GlyphAtlas* glyphs = nullptr;  ///< null: text is not laid out (a backend without pixels)
    TextShaper* shaper = nullptr;  ///< with `glyphs`
};

class FrameBuilder {
public:
    /// Fills `frame` (cleared first) from `registry` for `target`.
    void Build(const RenderRegistry& registry, const FrameTarget& target, RenderFrame& frame);

    /// Shadow-map texels the light box's centre moves by, across the sun and along it. Between
    /// steps the box holds still, so a backend can keep the static casters' depth for as long
    /// as the camera moves within one step; the map is this many texels wider than the view's
    /// sphere needs, so the sphere stays covered wherever in the step its centre is.
    static constexpr int kShadowBoxStep = 64;

    /// World to shadow-map clip space for a sun shining along `direction` that covers the
    /// part of `view` nearer than `distance` metres at `mapSize` texels across, on a map
    /// `mapSize + kShadowBoxStep` texels wide. The box's centre snaps to steps of
    /// `kShadowBoxStep` texels (its edges to whole texels, so shadows hold still while the
    /// camera moves). `texel` gets the metres a texel spans. `casterMargin` metres towards the
    /// sun are added for objects that cast into it.
    static Mat4 FitShadowBox(const FrameView& view, float fieldOfView, float nearClip,
                             float distance, const Vec3& direction, int mapSize, float casterMargin,
                             float& texel);

private:
    struct CachedLayout {
        std::string text;
        float fontSize = 0;
        bool bold = false;
        float maxWidth = 0;
        int anchor = -1;
        TextLayout layout;
        uint64_t usedInFrame = 0;
    };

    void BuildView(const FrameTarget& target, RenderFrame& frame) const;
    void BuildEnvironment(const RenderRegistry& registry, RenderFrame& frame) const;
    void BuildSun(const RenderRegistry& registry, const FrameTarget& target,
                  RenderFrame& frame) const;
    void BuildMeshes(const RenderRegistry& registry, RenderFrame& frame) const;
    void BuildTrails(const RenderRegistry& registry, RenderFrame& frame);
    void BuildParticles(const RenderRegistry& registry, RenderFrame& frame);
    void BuildScreen(const RenderRegistry& registry, const FrameTarget& target, RenderFrame& frame);
    void AddImage(const ScreenImage& image, const Vec2& screen, RenderFrame& frame) const;
    void AddText(const ScreenText& text, const FrameTarget& target, RenderFrame& frame);
    void AddFades(const RenderRegistry& registry, const Vec2& screen, RenderFrame& frame) const;
    const TextLayout& LayoutFor(const ScreenText& text, TextShaper& shaper);

    std::vector<TrailPoint> trailScratch_;
    TrailRibbonScratch ribbonScratch_;
    std::vector<ScreenItem> screenScratch_;
    std::vector<std::pair<float, const Particle*>> particleScratch_;
    // Working space of the frame's sorts, kept so that a steady frame takes nothing from the
    // heap.
    mutable std::vector<MeshDraw> drawSortScratch_;
    std::vector<std::pair<float, const Particle*>> particleSortScratch_;
    std::vector<ScreenItem> screenSortScratch_;
    mutable std::vector<ScreenFade*> fadeScratch_;
    mutable std::vector<ScreenFade*> fadeSortScratch_;
    std::unordered_map<const ScreenText*, CachedLayout> layouts_;
    uint64_t frameCounter_ = 0;
};

/// Appends a quad as two triangles to a screen batch list, merging with the last batch when
/// it has the same texture. Corners in pixels, uv (0, 0) at the bottom-left.
void AppendScreenQuad(RenderFrame& frame, const TextureHandle& texture, bool glyphs,
                      const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
                      const Vec4& color);

}  // namespace engine
