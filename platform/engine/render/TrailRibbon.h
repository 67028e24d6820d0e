#pragma once
// The camera-facing ribbon of a trail, built on the CPU from the points its object passed
// through. Pure geometry, so it can be checked without a GPU.

#include <span>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/RenderFrame.h"

namespace engine {

/// A place a trail's object passed through, and when (game time).
struct TrailPoint {
    Vec3 position{0};  ///< world metres
    double time = 0;   ///< game seconds
};

/// How a ribbon looks along its length: at the head (age 0) it has the start width and the
/// colour; at the tail (age = lifetime) the end width and the colour's alpha × endAlpha.
struct TrailStyle {
    float startWidth = 1;  ///< metres
    float endWidth = 0;    ///< metres
    float lifetime = 1;    ///< seconds a point lives (> 0)
    Color color{1, 1, 1, 1};
    float endAlpha = 0;  ///< multiplies the colour's alpha at the tail
};

/// A cross-section of a ribbon: where it is and how far along its life (0 at the head, 1 at the
/// tail).
struct TrailSection {
    Vec3 position{0};
    float age01 = 0;
};

/// Working space of BuildTrailRibbon, kept by whoever builds ribbons every frame so that a
/// steady frame takes nothing from the heap.
struct TrailRibbonScratch {
    std::vector<TrailSection> sections;
    std::vector<WorldVertex> edges;  ///< two per section: side 0, side 1
};

/// Appends the ribbon's triangles (six vertices per segment) to `out` and returns the number of
/// cross-sections it used. `points` run oldest first; the last one is the head. Points older
/// than the lifetime are dropped, except that the segment crossing the lifetime is cut where
/// the age equals it, so the tail ends exactly at the end width. Each cross-section spans the
/// width across the trail and across the line of sight from `viewer`, so the ribbon faces the
/// camera. Vertex u runs from 0 at the head to 1 at the tail; v is 0 on one edge, 1 on the other.
int BuildTrailRibbon(std::span<const TrailPoint> points, double now, const TrailStyle& style,
                     const Vec3& viewer, std::vector<WorldVertex>& out);
/// The same, working in `scratch` instead of fresh lists.
int BuildTrailRibbon(std::span<const TrailPoint> points, double now, const TrailStyle& style,
                     const Vec3& viewer, std::vector<WorldVertex>& out,
                     TrailRibbonScratch& scratch);

}  // namespace engine
