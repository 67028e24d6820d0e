#pragma once
// The girl's pose per level: which animation trigger her state machine receives in each scene,
// and the playback speed set afterwards where a level asks for one. Scene names are matched
// exactly (case-sensitive, no trimming); a scene not in the table gets no trigger.

#include <optional>
#include <span>
#include <string_view>

namespace game {

struct PoseRow {
    std::string_view scene;
    std::string_view trigger;
    /// The playback speed set after the trigger; empty keeps the state machine's own speed.
    std::optional<float> speed;
};

/// Every row, in menu order (56 scenes, 21 distinct triggers).
std::span<const PoseRow> PoseTable();

/// The row of `sceneName`, or null when the scene has none.
const PoseRow* FindPose(std::string_view sceneName);

}  // namespace game
