/*
 * Turns a trail's timed points into camera-facing triangles. LiveSections drops expired points and
 * cuts the tail, Across gives the sideways direction at each remaining section, and
 * BuildTrailRibbon places two edge vertices per section and joins neighbouring pairs. Sections run
 * from tail to head, like the points.
 */
#include "platform/engine/render/TrailRibbon.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The points still alive (the oldest cut at the lifetime), oldest first, into `sections`.
void LiveSections(std::span<const TrailPoint> points, double now, float lifetime,
                  std::vector<TrailSection>& sections) {
    sections.clear();
    size_t firstAlive = 0;
    while (firstAlive < points.size() && now - points[firstAlive].time >= lifetime) ++firstAlive;
    // Every point has expired, or there were none: no sections, so no ribbon.
    if (firstAlive == points.size()) return;
    if (firstAlive > 0) {
        // Cut the segment from the last dead point where its age is exactly the lifetime.
        const TrailPoint& dead = points[firstAlive - 1];
        const TrailPoint& alive = points[firstAlive];
        const double span = alive.time - dead.time;
        // The fraction goes back from the live point to the dead one. With now = 10, a lifetime of
        // 0.5 and points at 9.4 and 9.6, the cut is at 9.5 and f = 0.5. The test on span avoids
        // dividing by zero when times are equal.
        const double f = span > 0 ? (alive.time - (now - lifetime)) / span : 0.0;
        sections.push_back({glm::mix(alive.position, dead.position, static_cast<float>(f)), 1.0f});
    }
    for (size_t i = firstAlive; i < points.size(); ++i) {
        // Subtracted as doubles before narrowing, so a long game time does not cost precision. The
        // clamp gives a point stamped later than now an age of 0.
        const float age = static_cast<float>((now - points[i].time) / lifetime);
        sections.push_back({points[i].position, std::clamp(age, 0.0f, 1.0f)});
    }
}

/// A unit vector across the trail at section i, perpendicular to the line of sight.
Vec3 Across(const std::vector<TrailSection>& s, size_t i, const Vec3& viewer) {
    // At either end the section stands in for its missing neighbour, so the direction comes from
    // one segment only.
    const Vec3 ahead = s[std::min(i + 1, s.size() - 1)].position;
    const Vec3 behind = s[i > 0 ? i - 1 : 0].position;
    Vec3 along = ahead - behind;
    // The neighbours coincide, as when the object stands still, and give no direction; a fixed one
    // stands in.
    if (glm::dot(along, along) < 1e-12f) along = Vec3(0, 0, 1);
    const Vec3 sight = s[i].position - viewer;
    Vec3 side = glm::cross(along, sight);
    // Looking straight down the trail: any direction across it will do.
    if (glm::dot(side, side) < 1e-12f)
        side = glm::cross(along, std::abs(along.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    return glm::normalize(side);
}

}  // namespace

int BuildTrailRibbon(std::span<const TrailPoint> points, double now, const TrailStyle& style,
                     const Vec3& viewer, std::vector<WorldVertex>& out) {
    // Allocates new lists on each call; pass a scratch to reuse them between frames.
    TrailRibbonScratch scratch;
    return BuildTrailRibbon(points, now, style, viewer, out, scratch);
}

int BuildTrailRibbon(std::span<const TrailPoint> points, double now, const TrailStyle& style,
                     const Vec3& viewer, std::vector<WorldVertex>& out,
                     TrailRibbonScratch& scratch) {
    // LiveSections divides by the lifetime, so zero must stop here.
    if (style.lifetime <= 0) return 0;
    std::vector<TrailSection>& sections = scratch.sections;
    LiveSections(points, now, style.lifetime, sections);
    // One section makes no segment; out is left untouched.
    if (sections.size() < 2) return 0;
    std::vector<WorldVertex>& edges = scratch.edges;
    // Clearing keeps the capacity, so a scratch that has grown large enough allocates nothing
    // here.
    edges.clear();
    edges.reserve(sections.size() * 2);
    for (size_t i = 0; i < sections.size(); ++i) {
        const float t = sections[i].age01;
        // Widths 0.1 to 0 at t = 0.5 give a width of 0.05, so 0.025 to each side.
        const float halfWidth = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t);
        // The factor runs from 1 at the head to endAlpha at the tail: with endAlpha 0 and t = 0.25
        // it is 0.75.
        const float alpha = style.color.a * (1.0f + (style.endAlpha - 1.0f) * t);
        const Vec4 colour{style.color.r, style.color.g, style.color.b, alpha};
        const Vec3 side = Across(sections, i, viewer) * halfWidth;
        // Section i owns edges 2i (v = 0) and 2i + 1 (v = 1); the loop below relies on this order.
        edges.push_back({sections[i].position - side, {t, 0.0f}, colour});
        edges.push_back({sections[i].position + side, {t, 1.0f}, colour});
    }
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const WorldVertex& a0 = edges[i * 2];
        const WorldVertex& a1 = edges[i * 2 + 1];
        const WorldVertex& b0 = edges[i * 2 + 2];
        const WorldVertex& b1 = edges[i * 2 + 3];
        // Two triangles share the diagonal a1 to b0 and wind the same way. Three sections make two
        // segments, so 12 vertices.
        out.insert(out.end(), {a0, a1, b0, b0, a1, b1});
    }
    return static_cast<int>(sections.size());
}

}  // namespace engine
