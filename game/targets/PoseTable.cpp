/*
 * Holds the fixed table of poses and looks rows up by scene name. The table is a compile-time
 * constant, so the rows handed out, by span or by pointer, stay valid for the whole run and need
 * no owner. PlayerObject reads a row once, at her first frame, and treats a null result as no
 * pose.
 */
#include "game/targets/PoseTable.h"

#include <array>

namespace game {
namespace {

// Speeds are single-precision values, as the state machine takes them.
constexpr std::array<PoseRow, 56> kPoses{{
    {"L1", "CanCan", std::nullopt},
    {"L1-2", "PushUps", std::nullopt},
    {"L1-3", "TPose", std::nullopt},
    {"L1-4", "JumpingUp", 1.0f},
    {"L1-5", "JumpingUp", 0.5f},
    {"L1-6", "JumpingUp", std::nullopt},
    {"L1-7", "TPose", std::nullopt},
    {"L1-8", "SittingPose1", std::nullopt},
    {"L2", "ArmRightUpInAir", std::nullopt},
    {"L2-2", "SittingPose1", std::nullopt},
    {"L2-3", "SittingPose1", std::nullopt},
    {"L2-4", "CanCan", std::nullopt},
    {"L2-5", "CanCan", std::nullopt},
    {"L2-6", "JazzDance", 0.6f},
    {"L2-7", "ChickenDance", 0.5f},
    {"L2-8", "SittingPose1", std::nullopt},
    {"L2-9", "SittingPose1", std::nullopt},
    {"L2-10", "ChickenDance", 1.0f},
    {"L2-11", "JazzDance", 1.0f},
    {"L3-3", "SittingPose1", std::nullopt},
    {"L3-4", "DancePose1", std::nullopt},
    {"L3-5", "DancePose2", std::nullopt},
    {"L3-6", "DancePose2", std::nullopt},
    {"L3-7", "SittingPose1", std::nullopt},
    {"L4-2", "BellyDanceFull", 1.7f},
    {"L4-3", "SittingPose2", std::nullopt},
    {"L4-7", "SittingPose1", std::nullopt},
    {"L5-3", "BellyDanceFull", std::nullopt},
    {"L5-4", "BellyDanceFull", std::nullopt},
    {"L5-5", "PushUps", std::nullopt},
    {"L5-6", "SittingPose1", std::nullopt},
    {"L5-7", "SittingPose1", std::nullopt},
    {"L5-8", "JazzDance", std::nullopt},
    {"L6-4", "TPose", std::nullopt},
    {"L6-5", "TPose", std::nullopt},
    {"L6-6", "TPose", std::nullopt},
    {"L7", "ArmRightUpInAir", std::nullopt},
    {"L7-2", "LyingPose1", std::nullopt},
    {"L7-3", "LyingPose1", std::nullopt},
    {"L7-4", "StrongGesture", std::nullopt},
    {"L7-5", "FIghtIdle", 0.5f},
    {"L7-6", "HipHopDance", 0.75f},
    {"L7-7", "TPose", std::nullopt},
    {"L8", "JumpingUp", 0.7f},
    {"L8-2", "RightArmGestureUp", std::nullopt},
    {"L8-3", "Dribble", 0.45f},
    {"L8-4", "BellyDance100F", 1.0f},
    {"L8-5", "CanCan", std::nullopt},
    {"L8-6", "CanCan", std::nullopt},
    {"L8-7", "LyingPose2", std::nullopt},
    {"L9", "CanCan", std::nullopt},
    {"L9-2", "StandingIdle1", 1.0f},
    {"L9-3", "SittingPose2", std::nullopt},
    {"L9-5", "LyingPose1", std::nullopt},
    {"L9-7", "JumpingUp", 0.7f},
    {"Shots", "CanCan", std::nullopt},
}};

}  // namespace

// Returns a view of the table itself; no row is copied.
std::span<const PoseRow> PoseTable() {
    return kPoses;
}

// Scans from the top and returns the first row whose whole name is equal, so a scene listed twice
// would use its upper row. For "L2-6" the scan passes thirteen rows, including "L2", which is not
// equal, and stops at the fourteenth: JazzDance at speed 0.6. The argument is only read during the
// call, so a temporary string will do.
const PoseRow* FindPose(std::string_view sceneName) {
    for (const PoseRow& row : kPoses) {
        if (row.scene == sceneName) return &row;
    }
    // A name such as "L1-9", which no row holds, ends here; callers must test for null before
    // reading the row.
    return nullptr;
}

}  // namespace game
