#pragma once
// LevelTileLook: how a level button of the level select tells its state at a glance. It sits on
// the button's own object, beside the markers the level select drives (whose rules it leaves
// alone), and reads:
//  - locked: the button is disabled (the level select sets that from the stored unlock keys);
//  - completed: the stored key "L" + the scene number the button loads holds 1 (completing a
//    level writes it);
//  - current: unlocked and not completed: the level to play next.
// A completed tile shows its "Done" child (a tick badge), the current one its "Glow" child,
// whose alpha pulses slowly on the real clock; the button takes the colour of its state.

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/UiTypes.h"

namespace game {

class LevelTileLook : public engine::Component {
    ENGINE_COMPONENT(LevelTileLook, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<LevelTileLook>& t);

    enum class State { Locked, Current, Completed };

    /// Names of the badge and glow children.
    static constexpr std::string_view kDone = "Done";
    static constexpr std::string_view kGlow = "Glow";

    engine::Color lockedColor{0.32f, 0.36f, 0.42f, 1};
    engine::Color currentColor{1.0f, 0.78f, 0.25f, 1};
    engine::Color completedColor{0.95f, 0.55f, 0.18f, 1};
    /// Seconds of one pulse of the current tile's glow.
    float pulseSeconds = 1.6f;

    /// The state shown now (after the first late step).
    State Shown() const { return state_; }

    /// Reads the completion key once: it does not change while the menu is up.
    void OnFirstFrame() override;
    /// After the level select's first frame: follows the button's enabled flag, and pulses.
    void OnLateFrame() override;

private:
    bool completed_ = false;
    bool applied_ = false;
    State state_ = State::Locked;
};

}  // namespace game
