/*
 * Records where a moving object has been, as timed points that a ribbon is built from. Activation
 * seeds the list and joins the render registry, each late frame drops old points and may add one,
 * and CollectPoints adds the live head on a copy, leaving the kept points alone.
 */
#include "platform/engine/render/TrailRenderer.h"

#include "platform/engine/core/Time.h"
#include "platform/engine/render/RenderSystem.h"

namespace engine {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("time", &TrailRenderer::time)
        .Field("color", &TrailRenderer::color)
        .Field("endAlpha", &TrailRenderer::endAlpha)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Clear() {
    points_.clear();
}

void TrailRenderer::CollectPoints(std::vector<TrailPoint>& out) const {
    out.assign(points_.begin(), points_.end());
    const TrailPoint head{GetTransform().Position(), Time::Game()};
    // When the last point was kept at this same game time, it is replaced, so the ribbon gets no
    // zero-length segment at its head.
    if (!out.empty() && out.back().time == head.time)
        out.back() = head;
    else
        out.push_back(head);
}

void TrailRenderer::OnActivate() {
    Clear();
    points_.push_back({GetTransform().Position(), Time::Game()});
    RenderSystem::Get().Registry().trails.Add(*this);
}

void TrailRenderer::OnDeactivate() {
    RenderSystem::Get().Registry().trails.Remove(*this);
}

void TrailRenderer::OnLateFrame() {
    const double now = Time::Game();
    const Vec3 position = GetTransform().Position();
    DropExpired(now);
    if (points_.empty()) {
        points_.push_back({position, now});
        return;
    }
    const Vec3 delta = position - points_.back().position;
    // Compares squared lengths, which avoids a square root. With 0.05 the threshold is 0.0025.
    if (glm::dot(delta, delta) >= minVertexDistance * minVertexDistance) {
        points_.push_back({position, now});
    }
}

void TrailRenderer::DropExpired(double now) {
    // Keep one expired point before the first live one: the ribbon cuts its tail there.
    size_t firstAlive = 0;
    while (firstAlive < points_.size() && now - points_[firstAlive].time >= time) ++firstAlive;
    // With time 0.5 and ages 0.9, 0.6 and 0.3, firstAlive is 2, so one point goes and the 0.6 one
    // stays.
    if (firstAlive > 1)
        points_.erase(points_.begin(), points_.begin() + static_cast<long>(firstAlive - 1));
}

}  // namespace engine
