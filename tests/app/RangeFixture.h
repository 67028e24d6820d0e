#pragma once
// The app tests' range: the game's player rig, level screens and tuning (look limits: yaw
// −45…45, pitch −15…35), a ground and bottles on stands, as the level scenes place them; scene
// "L1" on the manual clock, 60 frames per second.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"

namespace apptest {

/// A target of the range: a bottle on its stand.
struct RangeTarget {
    std::string name;
    engine::Vec3 position;  ///< the stand's foot, m
    float moveSpeed = 0;    ///< > 0: the bottle swings 1.2 m to the side and back at this speed
};

struct RangeOptions {
    int arrows = 10;  ///< the bow's arrows at the start
    std::vector<RangeTarget> targets;
    int blueGems = 0;
};

std::unique_ptr<engine::Engine> MakeRange(const RangeOptions& options);

}  // namespace apptest
