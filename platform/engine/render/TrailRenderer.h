#pragma once
// TrailRenderer: a ribbon drawn behind its moving object, through the places it passed in the
// last `time` seconds of game time, facing the camera. It clears whenever it is enabled again
// (or its object reactivated), so a pooled arrow never draws a streak from its last flight.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/TrailRibbon.h"

namespace engine {

class TrailRenderer : public Component {
    ENGINE_COMPONENT(TrailRenderer, Component)
public:
    static void Reflect(TypeBuilder<TrailRenderer>& t);

    float startWidth = 0.1f;          ///< metres, at the object
    float endWidth = 0;               ///< metres, at the tail
    float time = 0.5f;                ///< seconds of game time a point stays
    Color color{1, 1, 1, 1};          ///< at the object
    float endAlpha = 0;               ///< the colour's alpha is multiplied by this at the tail
    float minVertexDistance = 0.05f;  ///< metres the object moves before a new point is kept

    /// Forgets every point; the ribbon starts again from where the object is.
    void Clear();
    /// The kept points, oldest first (the object's current position is added when drawn).
    const std::vector<TrailPoint>& Points() const { return points_; }
    TrailStyle Style() const { return {startWidth, endWidth, time, color, endAlpha}; }
    /// The points to draw now: the kept ones and the object's current position as the head.
    void CollectPoints(std::vector<TrailPoint>& out) const;

    void OnActivate() override;
    void OnDeactivate() override;
    /// Keeps the position the object reached this frame (late step, after it moved).
    void OnLateFrame() override;

private:
    void DropExpired(double now);

    std::vector<TrailPoint> points_;
};

}  // namespace engine
