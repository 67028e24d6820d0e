/*
 * Gathers quads into shared vertex and index arrays, starting a new command when the clip or layer
 * in force differs from the last command's. Clear also resets both, so neither carries over into
 * the next list.
 */
#include "platform/engine/ui/DrawList.h"

namespace engine {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    quads_.clear();
    clip_.reset();
    layer_ = -1;
}

void DrawList::SetClip(const std::optional<Rect>& clip) {
    clip_ = clip;
}

void DrawList::AddQuad(const Vec2 (&corners)[4], const Vec2 (&local)[4], const Vec4& color,
                       const Vec4& shape, const DrawQuad& info) {
    // A new command only where the clip or the layer changes, so an unclipped screen is one
    // draw call.
    if (commands_.empty() || commands_.back().clip != clip_ || commands_.back().layer != layer_) {
        commands_.push_back({static_cast<uint32_t>(indices_.size()), 0, clip_, layer_});
    }
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], local[i], color, shape});
    // Two triangles share the diagonal from bottom-left to top-right: for the second quad, base is
    // 4 and the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    commands_.back().indexCount += 6;
    quads_.push_back(info);
}

std::vector<DrawQuad> DrawList::QuadsOf(const Widget* widget) const {
    std::vector<DrawQuad> out;
    for (const DrawQuad& q : quads_) {
        if (q.widget == widget) out.push_back(q);
    }
    return out;
}

}  // namespace engine
