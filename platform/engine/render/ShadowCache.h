#pragma once
// ShadowCache: decides, frame by frame, which shadow casters a backend keeps in a cached depth
// map and which it draws again on top. Most of a level stands still: drawing its casters once
// and copying their depth back costs a fraction of drawing them every frame. A caster joins the
// cache once it has kept its mesh and transform for a while; anything that changes in the cache
// (a caster moves or goes) makes the cache rebuilt, and so does a new light box: at once, with
// every settled caster, so that the frames after it under that box reuse the map.
// CPU only, so the bookkeeping is tested without a GL context.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/RenderFrame.h"

namespace engine {

/// A rectangle of shadow-map texels, [x0, x1) × [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    /// The smallest rectangle holding both.
    TexelRect United(const TexelRect& other) const;
};

/// What the backend does with the shadow map this frame.
struct ShadowPlan {
    /// Draw `cached` into the cached map (cleared first), then copy all of it to the live map.
    bool rebuild = false;
    /// Nothing is cached: clear the live map and draw every caster into it.
    bool direct = false;
    /// Copy this part of the cached map to the live map (where last frame's and this frame's
    /// moving casters fall); empty with `rebuild` or `direct`.
    TexelRect restore;
    std::vector<size_t> cached;  ///< indices into the frame's casters the cached map holds
    std::vector<size_t> moving;  ///< indices of the casters drawn into the live map
};

class ShadowCache {
public:
    /// Frames in a row a caster keeps its mesh and transform before it is cached, the frame it
    /// came to rest in included.
    static constexpr uint64_t kSettleFrames = 30;
    /// Frames a caster's record is kept while it is out of the light box: one that comes back
    /// unchanged as the box moves along is still settled, not new.
    static constexpr uint64_t kForgetFrames = 600;

    /// The plan for `casters` seen through `lightViewProjection` on a `mapSize` map. Call once
    /// per drawn frame; the plan stays valid until the next call.
    const ShadowPlan& Plan(const std::vector<MeshDraw>& casters, const Mat4& lightViewProjection,
                           int mapSize);

    /// Forgets everything (the map was made again): the next plan draws directly.
    void Reset();

    /// The texels `bounds` (world metres) covers through `lightViewProjection`, grown by a
    /// texel for the hardware filter, clamped to the map.
    static TexelRect Footprint(const Bounds& bounds, const Mat4& lightViewProjection, int mapSize);

private:
    struct Track {
        uint64_t meshId = 0;
        uint64_t meshVersion = 0;
        Mat4 model{1.0f};
        uint64_t stillSince = 0;  ///< the frame from which mesh and model held
        uint64_t seen = 0;        ///< the last frame it was a caster
        bool inCache = false;
    };

    std::unordered_map<const void*, Track> tracks_;
    ShadowPlan plan_;
    Mat4 lightViewProjection_{0.0f};
    int mapSize_ = 0;
    uint64_t frame_ = 0;
    uint64_t cacheBuilt_ = 0;
    size_t cachedCount_ = 0;
    bool cacheValid_ = false;
    /// Where the last frame's moving casters fell in the live map.
    TexelRect lastMoving_;
};

}  // namespace engine
