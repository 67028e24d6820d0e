// Sections: view and environment; the sun and its shadow box; meshes; trails and particles;
// the screen layer (images, text, fades).
#include "platform/engine/render/FrameBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/StableSort.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SceneOrder.h"
#include "platform/engine/render/ScreenFade.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/ScreenText.h"
#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/render/text/GlyphAtlas.h"

namespace engine {
namespace {

/// Metres beyond the view's shadow sphere, towards the sun, whose objects still cast into it.
constexpr float kShadowCasterMargin = 60;

/// The first of `items` in scene order (lists hold few entries: a scan is cheap).
template <typename T>
T* FirstInSceneOrder(const std::vector<T*>& items) {
    // Scans for the earliest entry whatever order the list is in; an empty list gives null, which
    // callers must handle.
    T* best = nullptr;
    for (T* item : items) {
        if (!best || ComesBeforeInSceneOrder(item->Object(), best->Object())) best = item;
    }
    return best;
}

// Turns the vertices added since `first` into a batch. The caller notes the vertex count before
// appending and passes it here afterwards.
void AppendWorldBatch(RenderFrame& frame, const TextureHandle& texture, BlendMode blend,
                      uint32_t first) {
    const uint32_t count = static_cast<uint32_t>(frame.worldVertices.size()) - first;
    if (count == 0) return;
    if (!frame.worldBatches.empty()) {
        WorldBatch& last = frame.worldBatches.back();
        // Merging needs the new range to start where the last one ends: a batch at 0 with 300
        // vertices absorbs 6 more at 300 and becomes 306, saving a draw.
        if (last.texture == texture && last.blend == blend && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    frame.worldBatches.push_back({texture, blend, first, count});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// View and environment

void FrameBuilder::Build(const RenderRegistry& registry, const FrameTarget& target,
                         RenderFrame& frame) {
    // Counts up before any layout is stamped, so the first frame is 1 and a stamp of 0 can mark a
    // cache entry that was never filled.
    ++frameCounter_;
    frame.Clear();
    // The view comes first because culling, sorting and the shadow fit read it. The sun comes
    // before the meshes, which test against its light box.
    BuildView(target, frame);
    BuildEnvironment(registry, frame);
    // BuildSun dereferences the target's camera, so the world passes must stay behind this check.
    // The environment and the screen layer are built without a camera too.
    if (frame.view.hasCamera) {
        BuildSun(registry, target, frame);
        BuildMeshes(registry, frame);
        BuildTrails(registry, frame);
        BuildParticles(registry, frame);
    }
    BuildScreen(registry, target, frame);
}

// Copies what the later steps need from the camera into the frame. With no camera just the size is
// set, and hasCamera stays as Clear left it.
void FrameBuilder::BuildView(const FrameTarget& target, RenderFrame& frame) const {
    FrameView& v = frame.view;
    v.width = target.width;
    v.height = target.height;
    const Camera* camera = target.camera;
    if (!camera) return;
    const Transform& t = camera->GetTransform();
    // The aspect comes from the target, not from Camera::ScreenAspect, so the picture matches the
    // size the frame is built for.
    const float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
    v.hasCamera = true;
    v.view = camera->ViewMatrix();
    v.projection = camera->ProjectionMatrix(aspect);
    v.viewProjection = v.projection * v.view;
    v.position = t.Position();
    v.forward = glm::normalize(t.Forward());
    v.right = glm::normalize(t.Right());
    v.up = glm::normalize(t.Up());
    v.clear = camera->clearMode;
    v.clearColor = camera->clearColor;
}

void FrameBuilder::BuildEnvironment(const RenderRegistry& registry, RenderFrame& frame) const {
    const RenderSettings* settings = FirstInSceneOrder(registry.settings.Items());
    // Without a settings component the default EnvironmentSettings apply.
    frame.environment = settings ? settings->Values() : EnvironmentSettings{};
}

// ---------------------------------------------------------------------------------------------
// The sun and its shadow box

void FrameBuilder::BuildSun(const RenderRegistry& registry, const FrameTarget& target,
                            RenderFrame& frame) const {
    // One light acts as the sun, the first in scene order; further lights in the registry have no
    // effect here.
    const Light* light = FirstInSceneOrder(registry.lights.Items());
    if (!light) return;
    FrameSun& sun = frame.sun;
    sun.present = true;
    sun.direction = light->Direction();
    sun.radiance = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    // Shadows need all three: the light's own switch, a positive distance and a map with texels.
    // The early return below leaves the shadow fields unset, so readers must check `shadows`
    // first.
    sun.shadows = light->shadows && light->shadowDistance > 0 && target.shadowMapSize > 0;
    sun.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    if (!sun.shadows) return;
    const Camera& camera = *target.camera;
    // Nothing is drawn beyond the far plane, so fitting the box further out would just make the
    // texels coarser.
    const float distance = std::min(light->shadowDistance, camera.farClip);
    // The real map is wider than the size passed to FitShadowBox: 2048 becomes 2112. Texel size is
    // worked out from the 2048, and the extra 64 cover the snapping.
    sun.mapSize = target.shadowMapSize + kShadowBoxStep;
    sun.lightViewProjection =
        FitShadowBox(frame.view, camera.fieldOfView, camera.nearClip, distance, sun.direction,
                     target.shadowMapSize, kShadowCasterMargin, sun.shadowTexel);
    // Four taps at ±spread, each a 2 × 2 filter: the edge fades over about 2 × spread + 2 texels.
    sun.shadowSpread =
        std::max(1.0f, 0.5f * (light->shadowSoftness / std::max(sun.shadowTexel, 1e-6f) - 2.0f));
}

// Bounds the near part of the view with a sphere, then places an orthographic box around it on a
// fixed grid in the light's frame. The view's axes must be unit length, as BuildView leaves them.
Mat4 FrameBuilder::FitShadowBox(const FrameView& view, float fieldOfView, float nearClip,
                                float distance, const Vec3& direction, int mapSize,
                                float casterMargin, float& texel) {
    // The sphere around the near part of the view: its size does not change as the camera
    // turns, so the map's texels keep their size.
    const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
    const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    Vec3 corners[8];
    int n = 0;
    // Two depths times four signs fill the eight corners exactly. At each depth the half height is
    // d times the tangent of half the field of view, and the half width follows from the aspect.
    for (float d : {nearClip, distance}) {
        const float h = d * tanHalf;
        const float w = h * aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[n++] =
                    view.position + view.forward * d + view.right * (sx * w) + view.up * (sy * h);
            }
        }
    }
    Vec3 centre{0};
    for (const Vec3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up to a whole metre hides the small float differences in the radius as the camera
    // moves; otherwise the texel size, and with it the snapping grid, would shift slightly each
    // frame.
    radius = std::ceil(radius);
    // A sun nearly straight up or down is almost parallel to world up, which would leave lookAt
    // without a usable sideways axis, so Z serves as up there.
    const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye is the world origin, not the camera, so this frame depends on the sun's direction
    // alone and the grid stays fixed in the world as the camera moves.
    const Mat4 lightView = glm::lookAtLH(Vec3(0), direction, up);
    // With a radius of 50 m and 2048 texels, a texel is about 0.0488 m and a 64 texel step is
    // 3.125 m.
    texel = 2.0f * radius / static_cast<float>(mapSize);
    // Snap the box's centre to whole steps in the light's frame, depth included: the box (and
    // every static caster's depth in it) changes only when the view crosses into another step.
    // Rounded, the sphere's centre is at most half a step off, which the wider map takes up;
    // a step being whole texels, the edges stay on the texel grid and do not crawl.
    const float step = texel * static_cast<float>(kShadowBoxStep);
    Vec3 c = Vec3(lightView * Vec4(centre, 1.0f));
    c = glm::round(c / step) * step;
    // Half a step on each side covers the worst rounding. In the same example the half width is
    // 51.5625 m, so the box is 103.125 m across: 2112 texels of unchanged size.
    const float half = radius + 0.5f * step;
    // Depth grows along the sunlight, so the caster margin is taken off the near side, towards the
    // sun. The far side needs none, as objects past the sphere cannot shade it.
    const Mat4 projection = glm::orthoLH_NO(c.x - half, c.x + half, c.y - half, c.y + half,
                                            c.z - half - casterMargin, c.z + half);
    return projection * lightView;
}

// ---------------------------------------------------------------------------------------------
// Meshes

void FrameBuilder::BuildMeshes(const RenderRegistry& registry, RenderFrame& frame) const {
    const Frustum view(frame.view.viewProjection);
    const bool shadows = frame.sun.shadows;
    // Built whether or not the sun casts shadows, but consulted just when `shadows` is true, since
    // the matrix is not fitted otherwise.
    const Frustum light(frame.sun.lightViewProjection);
    for (const MeshRenderer* r : registry.meshes.Items()) {
        // Meshes that are missing or empty are dropped before their bounds and material are read.
        if (!r->Mesh() || r->Mesh()->Data().Empty()) continue;
        const Bounds& box = r->WorldBounds();
        const Material& material = *r->SharedMaterial();
        MeshDraw draw{r->Mesh(),
                      r->SharedMaterial(),
                      r->GetTransform().LocalToWorld(),
                      glm::length(box.Centre() - frame.view.position),
                      r,
                      box};
        // Tested before the view culling, because an object off screen can still throw its shadow
        // into view. Transparent materials cast none. This push copies the draw, so it must come
        // before the move below.
        if (shadows && r->castShadows && !material.IsTransparent() && light.Intersects(box)) {
            frame.shadowCasters.push_back(draw);
        }
        if (!view.Intersects(box)) continue;
        (material.IsTransparent() ? frame.transparent : frame.opaque).push_back(std::move(draw));
    }
    // Opaque front to back so the depth test skips hidden pixels; transparent back to front.
    StableSort(
        frame.opaque.begin(), frame.opaque.end(),
        [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; },
        drawSortScratch_);
    // The distance is measured to the centre of the bounds, so large or interlocking transparent
    // meshes are ordered as wholes. Equal distances keep registry order, which stops ties from
    // swapping between frames.
    StableSort(
        frame.transparent.begin(), frame.transparent.end(),
        [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; },
        drawSortScratch_);
}

// ---------------------------------------------------------------------------------------------
// Trails and particles

void FrameBuilder::BuildTrails(const RenderRegistry& registry, RenderFrame& frame) {
    // Trails share this texture and the alpha blend, so ribbons appended one after another merge
    // into a single batch.
    const TextureHandle white = TextureLibrary::White();
    const double now = Time::Game();
    for (const TrailRenderer* trail : registry.trails.Items()) {
        // Taken before the ribbon is built, so the batch covers exactly this trail's vertices; a
        // trail that adds none makes no batch.
        const uint32_t first = static_cast<uint32_t>(frame.worldVertices.size());
        trail->CollectPoints(trailScratch_);
        BuildTrailRibbon(trailScratch_, now, trail->Style(), frame.view.position,
                         frame.worldVertices, ribbonScratch_);
        AppendWorldBatch(frame, white, BlendMode::Alpha, first);
    }
}

// Expands each particle into a camera-facing quad of six vertices. Sorting is per system: the
// systems themselves are drawn in registry order.
void FrameBuilder::BuildParticles(const RenderRegistry& registry, RenderFrame& frame) {
    // Looked up on the first call and kept for later ones; used by systems without a texture of
    // their own.
    static const TextureHandle soft = TextureLibrary::Find("SoftParticle");
    const Vec3 right = frame.view.right;
    const Vec3 up = frame.view.up;
    for (const ParticleSystem* system : registry.particles.Items()) {
        if (system->Particles().empty()) continue;
        // Back to front within a system, so blended billboards overlap correctly.
        particleScratch_.clear();
        for (const Particle& p : system->Particles()) {
            // The key is depth along the view axis, not straight-line distance, which suits quads
            // that lie parallel to the view plane. The stored pointers refer into the system's
            // particle list and are used within this pass alone.
            particleScratch_.push_back(
                {glm::dot(p.position - frame.view.position, frame.view.forward), &p});
        }
        StableSort(
            particleScratch_.begin(), particleScratch_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; }, particleSortScratch_);
        const uint32_t first = static_cast<uint32_t>(frame.worldVertices.size());
        for (const auto& [depth, p] : particleScratch_) {
            // Age as a share of the lifetime drives size and colour: 0.5 s into a 2 s life samples
            // both curves at 0.25.
            const float age01 = p->age / p->lifetime;
            const float half = 0.5f * system->SizeAt(age01);
            const Vec4 colour = system->ColorAt(age01);
            const Vec3 r = right * half;
            const Vec3 u = up * half;
            const WorldVertex a{p->position - r - u, {0, 0}, colour};
            const WorldVertex b{p->position + r - u, {1, 0}, colour};
            const WorldVertex c{p->position + r + u, {1, 1}, colour};
            const WorldVertex d{p->position - r + u, {0, 1}, colour};
            frame.worldVertices.insert(frame.worldVertices.end(), {a, b, c, a, c, d});
        }
        AppendWorldBatch(frame, system->texture ? system->texture : soft, system->blend, first);
    }
}

// ---------------------------------------------------------------------------------------------
// The screen layer

void AppendScreenQuad(RenderFrame& frame, const TextureHandle& texture, bool glyphs,
                      const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
                      const Vec4& color) {
    // The corners run from bottom-left through bottom-right and top-right to top-left, and the two
    // triangles share the diagonal from a to c.
    const uint32_t first = static_cast<uint32_t>(frame.screenVertices.size());
    const ScreenVertex a{{min.x, min.y}, {uvMin.x, uvMin.y}, color};
    const ScreenVertex b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
    const ScreenVertex c{{max.x, max.y}, {uvMax.x, uvMax.y}, color};
    const ScreenVertex d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    frame.screenVertices.insert(frame.screenVertices.end(), {a, b, c, a, c, d});
    if (!frame.screenBatches.empty()) {
        ScreenBatch& last = frame.screenBatches.back();
        // Joins just the latest batch, never an earlier one: quads are blended in list order, so
        // moving one back to a matching batch would change what overlaps what.
        if (last.glyphs == glyphs && last.texture == texture && last.first + last.count == first) {
            last.count += 6;
            return;
        }
    }
    frame.screenBatches.push_back({texture, glyphs, first, 6});
}

void FrameBuilder::BuildScreen(const RenderRegistry& registry, const FrameTarget& target,
                               RenderFrame& frame) {
    const Vec2 screen{static_cast<float>(target.width), static_cast<float>(target.height)};
    // The registry is const here, so a copy is sorted; assigning into the kept vector reuses its
    // capacity.
    screenScratch_ = registry.screenItems;
    StableSort(
        screenScratch_.begin(), screenScratch_.end(),
        [](const ScreenItem& a, const ScreenItem& b) {
            // An item holds either an image or a text, so the text is read when the image is null.
            // Equal orders fall back to the sequence number, and the higher one is drawn on top.
            const int oa = a.image ? a.image->order : a.text->order;
            const int ob = b.image ? b.image->order : b.text->order;
            return oa != ob ? oa < ob : a.sequence < b.sequence;
        },
        screenSortScratch_);
    frame.glyphs = target.glyphs;
    const size_t firstVertex = frame.screenVertices.size();
    const size_t firstBatch = frame.screenBatches.size();
    // An atlas that fills up starts over mid-frame, making the glyphs placed before stale:
    // lay the layer out again (a second reset in one frame would need more glyphs than fit).
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before laying out, so a change seen after the pass means the atlas started over
        // during it and earlier quads may hold stale texture coordinates.
        const int generation = target.glyphs ? target.glyphs->Generation() : 0;
        // Drops what a failed first pass appended; without this the retry would draw the items
        // twice.
        frame.screenVertices.resize(firstVertex);
        frame.screenBatches.resize(firstBatch);
        for (const ScreenItem& item : screenScratch_) {
            if (item.image)
                AddImage(*item.image, screen, frame);
            else
                AddText(*item.text, target, frame);
        }
        if (!target.glyphs || target.glyphs->Generation() == generation) break;
    }
    // Added after the retry loop, so fades cover all images and text whatever their order values,
    // and are appended once.
    AddFades(registry, screen, frame);
    // Forgets the layouts not used in this frame, including those of destroyed texts, so the cache
    // cannot grow without end. It must come after the loop, where AddText still holds references
    // into the map.
    std::erase_if(layouts_,
                  [&](const auto& entry) { return entry.second.usedInFrame != frameCounter_; });
}

void FrameBuilder::AddImage(const ScreenImage& image, const Vec2& screen,
                            RenderFrame& frame) const {
    if (image.color.a <= 0) return;
    const Rect r = image.PixelRect(screen);
    if (r.width == 0 || r.height == 0) return;
    const TextureHandle& texture = image.texture ? image.texture : TextureLibrary::White();
    AppendScreenQuad(frame, texture, false, {r.x, r.y}, {r.Right(), r.Top()}, {0, 0}, {1, 1},
                     image.color.ToVec4());
}

// Returns the cached layout, shaping again when an input that affects it changed. Colour and
// position are not among them, so fading or moving a text costs no reshaping. The reference stays
// valid until its entry is erased.
const TextLayout& FrameBuilder::LayoutFor(const ScreenText& text, TextShaper& shaper) {
    CachedLayout& cached = layouts_[&text];
    const int anchor = static_cast<int>(text.anchor);
    if (cached.usedInFrame == 0 || cached.text != text.text || cached.fontSize != text.fontSize ||
        cached.bold != text.bold || cached.maxWidth != text.maxWidth || cached.anchor != anchor) {
        LayoutOptions options;
        options.pixelSize = text.fontSize;
        options.style = text.bold ? FontStyle::Bold : FontStyle::Regular;
        options.maxWidth = std::max(0.0f, text.maxWidth);
        options.wrap = text.maxWidth > 0;
        // Anchors count in rows of three, so the remainder is the column: anchor 5 gives 2, which
        // aligns right.
        const int column = anchor % 3;
        options.align = column == 0   ? TextAlign::Left
                        : column == 1 ? TextAlign::Center
                                      : TextAlign::Right;
        cached.layout = LayoutText(shaper, text.text, options);
        cached.text = text.text;
        cached.fontSize = text.fontSize;
        cached.bold = text.bold;
        cached.maxWidth = text.maxWidth;
        cached.anchor = anchor;
    }
    // Stamped on a hit as well as a rebuild; otherwise the clean-up at the end of BuildScreen
    // would discard a layout still in use.
    cached.usedInFrame = frameCounter_;
    return cached.layout;
}

void FrameBuilder::AddText(const ScreenText& text, const FrameTarget& target, RenderFrame& frame) {
    if (!target.glyphs || !target.shaper || text.text.empty() || text.color.a <= 0 ||
        text.fontSize <= 0) {
        return;
    }
    const TextLayout& layout = LayoutFor(text, *target.shaper);
    const Vec2 screen{static_cast<float>(target.width), static_cast<float>(target.height)};
    // Without a width limit the box shrinks to the text's own width, and the anchor then places
    // that.
    const float boxWidth = text.maxWidth > 0 ? text.maxWidth : layout.width;
    // Whole pixels, so glyphs land on the pixel grid and stay sharp.
    const Vec2 topLeft = glm::round(text.BoxTopLeft(screen, boxWidth, layout.height));
    const Vec4 colour = text.color.ToVec4();
    for (const TextLine& line : layout.lines) {
        for (const ShapedGlyph& g : line.glyphs) {
            const std::optional<AtlasGlyph> placed =
                target.glyphs->Find(g.face, g.glyph, text.fontSize);
            // A glyph with no place or no pixels in the atlas adds no quad; its neighbours keep
            // their positions, which the layout already fixed.
            if (!placed || placed->rect.Empty()) continue;
            const Vec2 origin = topLeft + Vec2(std::round(g.x), std::round(g.y));
            // Y runs upwards and `top` is measured up from the origin: with the origin at 100, top
            // 12 and height 15, the quad spans 97 to 112.
            const Vec2 min{origin.x + placed->left, origin.y + placed->top - placed->height};
            const Vec2 max{origin.x + placed->left + placed->width, origin.y + placed->top};
            // Atlas row 0 is the glyph's top: v0 goes on the quad's top edge.
            AppendScreenQuad(frame, nullptr, true, min, max, {placed->u0, placed->v1},
                             {placed->u1, placed->v0}, colour);
        }
    }
}

void FrameBuilder::AddFades(const RenderRegistry& registry, const Vec2& screen,
                            RenderFrame& frame) const {
    std::vector<ScreenFade*>& fades = fadeScratch_;
    // Sorted as a copy of the pointers, which leaves the registry's own order alone. Fades with
    // equal order keep that order, and later ones cover earlier ones.
    fades.assign(registry.fades.Items().begin(), registry.fades.Items().end());
    StableSort(
        fades.begin(), fades.end(),
        [](const ScreenFade* a, const ScreenFade* b) { return a->order < b->order; },
        fadeSortScratch_);
    for (const ScreenFade* fade : fades) {
        if (fade->color.a <= 0) continue;
        AppendScreenQuad(frame, TextureLibrary::White(), false, {0, 0}, screen, {0, 0}, {1, 1},
                         fade->color.ToVec4());
    }
}

}  // namespace engine
