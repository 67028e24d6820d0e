/*
 * Splits a frame's shadow casters into those kept in a cached depth map and those drawn again.
 * Plan notes each caster's mesh, version and transform in tracks_, keyed by its source pointer,
 * works out whether the cache still holds, then fills the one plan_ it returns by reference. Ages
 * are counted in frame_, which moves on by one per Plan call, so a second call in the same frame
 * would settle casters early.
 */
#include "platform/engine/render/ShadowCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

TexelRect TexelRect::United(const TexelRect& other) const {
    // An empty rectangle must not take part in the min and max: {0, 0, 0, 0} with {100, 100, 120,
    // 120} would otherwise stretch to the map's corner.
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
}

TexelRect ShadowCache::Footprint(const Bounds& bounds, const Mat4& lightViewProjection,
                                 int mapSize) {
    Vec2 lo{1e30f}, hi{-1e30f};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose min or max per axis: i = 5 is max x, min y, max z.
        const Vec3 corner{(i & 1) ? bounds.max.x : bounds.min.x,
                          (i & 2) ? bounds.max.y : bounds.min.y,
                          (i & 4) ? bounds.max.z : bounds.min.z};
        const Vec4 clip = lightViewProjection * Vec4(corner, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    const float size = static_cast<float>(mapSize);
    // A texel of margin each side: the rasteriser's coverage rule and the comparison filter's
    // neighbour both reach one texel past the projected box.
    auto texel = [&](float ndc, float round) {
        // The end is exclusive, hence +2 against −1. On a 1024 map, NDC −0.5 to 0.5 spans 256 to
        // 768 and gives 255 to 770. Clamping before the cast keeps the value non-negative, so
        // truncation rounds down.
        const float t = round + (ndc * 0.5f + 0.5f) * size;
        return static_cast<int>(std::clamp(t, 0.0f, size));
    };
    TexelRect r{texel(lo.x, -1.0f), texel(lo.y, -1.0f), texel(hi.x, 2.0f), texel(hi.y, 2.0f)};
    // A box wholly off the map clamps to a rectangle without area, returned here in its default
    // form.
    if (r.Empty()) return {};
    return r;
}

void ShadowCache::Reset() {
    tracks_.clear();
    cacheValid_ = false;
    cachedCount_ = 0;
    lastMoving_ = {};
    mapSize_ = 0;
}

const ShadowPlan& ShadowCache::Plan(const std::vector<MeshDraw>& casters,
                                    const Mat4& lightViewProjection, int mapSize) {
    ++frame_;
    if (mapSize != mapSize_ || lightViewProjection != lightViewProjection_) {
        // A new box moves every caster's shadow: the cache no longer matches anything.
        lightViewProjection_ = lightViewProjection;
        mapSize_ = mapSize;
        cacheValid_ = false;
    }
    plan_.rebuild = false;
    plan_.direct = false;
    plan_.restore = {};
    plan_.cached.clear();
    plan_.moving.clear();

    for (const MeshDraw& draw : casters) {
        if (!draw.source) continue;
        Track& t = tracks_[draw.source];
        const uint64_t id = draw.mesh->Id();
        const uint64_t version = draw.mesh->Version();
        // frame_ is at least 1 here, so seen == 0 marks a record that operator[] has just created.
        if (t.seen == 0 || t.meshId != id || t.meshVersion != version || t.model != draw.model) {
            t.meshId = id;
            t.meshVersion = version;
            t.model = draw.model;
            t.stillSince = frame_;
        }
        t.seen = frame_;
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        // A cached caster that is gone leaves its shadow behind in the cached map.
        if (it->second.inCache) cacheValid_ = false;
        // If it comes back, it counts as outside the cache and, still settled, triggers a rebuild.
        it->second.inCache = false;
        // A caster last seen in frame 100 keeps its record through frame 700 and loses it in 701.
        if (frame_ - it->second.seen > kForgetFrames) {
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }

    auto settled = [&](const Track& t) {
        // Counting the frame it came to rest in.
        return frame_ + 1 >= t.stillSince + kSettleFrames;
    };
    bool anySettledOutside = false;
    for (const auto& [source, t] : tracks_) {
        if (t.seen != frame_) continue;
        // stillSince later than the build means the caster changed after its depth was stored.
        if (t.inCache && t.stillSince > cacheBuilt_) cacheValid_ = false;
        if (!t.inCache && settled(t)) anySettledOutside = true;
    }

    // With a valid cache only a newly settled caster is worth a rebuild. With an invalid one,
    // casters cached before may still be settled, so a non-zero cachedCount_ is reason enough to
    // try.
    const bool rebuild = cacheValid_ ? anySettledOutside : anySettledOutside || cachedCount_ > 0;
    TexelRect moving;
    if (rebuild || cacheValid_) {
        cachedCount_ = 0;
        for (size_t i = 0; i < casters.size(); ++i) {
            const MeshDraw& draw = casters[i];
            // A caster without a source has no record and is drawn as moving. For the others at()
            // finds the record, since the first loop made it this frame.
            Track* t = draw.source ? &tracks_.at(draw.source) : nullptr;
            if (t && rebuild) t->inCache = settled(*t);
            if (t && t->inCache) {
                plan_.cached.push_back(i);
                ++cachedCount_;
            } else {
                plan_.moving.push_back(i);
                moving = moving.United(Footprint(draw.bounds, lightViewProjection, mapSize));
            }
        }
        plan_.rebuild = rebuild;
        // Last frame's area still holds depth from where the moving casters were, so it is
        // restored along with the new one.
        if (!rebuild) plan_.restore = lastMoving_.United(moving);
        cacheBuilt_ = rebuild ? frame_ : cacheBuilt_;
        // A rebuild that found nothing settled leaves the cache invalid and falls through to the
        // direct plan below.
        cacheValid_ = cachedCount_ > 0;
        lastMoving_ = moving;
    }
    if (!cacheValid_) {
        plan_.rebuild = false;
        plan_.direct = true;
        plan_.restore = {};
        plan_.cached.clear();
        plan_.moving.clear();
        for (size_t i = 0; i < casters.size(); ++i) plan_.moving.push_back(i);
        // With the flags cleared, every caster counts as outside, so the first to settle starts a
        // rebuild.
        for (auto& [source, t] : tracks_) t.inCache = false;
        cachedCount_ = 0;
        lastMoving_ = {};
    }
    return plan_;
}

}  // namespace engine
