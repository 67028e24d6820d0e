#pragma once
// HUD: the level's heads-up display, one per level scene. It owns the two counters shown
// during play (targets still standing, arrows left) and the two gem actions: a blue gem buys 3
// arrows, a purple gem buys 5. Gems are kept in stored settings across levels ("BlueDiamonds",
// "PurpleDiamonds"); the HUD loads its copy at its first frame and writes it back after each
// spend.
//
// The counters' texts are written by others, through the player's screens (HudAndPanels): the
// target label by FPSPlayer::UpdateHUDTargets() and the level tuning, the arrow label by
// FPSPlayer::CheckStats() and the level tuning. The HUD shows no gem count itself
// (GemCountDisplay does, beside the gem buttons).
//
// Spending a gem is the way out of the arrows-over panel without restarting: the arrows are
// added, the outcome is evaluated again, and the panel closes. The gem buttons reach
// UseBlueGem / UsePurpleGem through their click lists (authored).

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

namespace game {

class FPSPlayer;

class HUD : public engine::Component {
    ENGINE_COMPONENT(HUD, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<HUD>& t);

    /// Arrows one blue gem buys.
    static constexpr int kBlueGemArrows = 3;
    /// Arrows one purple gem buys.
    static constexpr int kPurpleGemArrows = 5;
    /// Frames per second the HUD asks the platform for at its creation step.
    static constexpr int kTargetFrameRate = 59;

    /// The level's HUD; set in the creation step (empty once its scene is gone).
    static engine::Ref<HUD> Instance;

    /// Shows the target count (authored).
    engine::Ref<engine::Label> TargetLabel;
    /// Shows the arrow count (authored); its scene object carries the scale tween that pops
    /// when arrows are bought.
    engine::Ref<engine::Label> ArrowsLabel;
    /// Clip names played on the HUD's audio source when a gem is spent / lacking (authored).
    std::string sucessClip;
    std::string errorClip;

    /// Creation step: Instance = this; target frame rate 59.
    void OnCreate() override;
    /// First-frame step: logs "Hud start called", takes the player, loads the gem counts.
    void OnFirstFrame() override;
    void OnRemove() override;

    /// Spends a blue gem for 3 arrows (the error clip only when none is held).
    void UseBlueGem();
    /// Spends a purple gem for 5 arrows (the error clip only when none is held).
    void UsePurpleGem();

    /// The HUD's copies of the gem counts (what stored settings hold after each spend).
    int BlueGems() const { return blueGems; }
    int PurpleGems() const { return purpleGems; }

private:
    /// One gem spend: `gems` is the count to spend from, `key` its stored-settings key.
    void UseGem(int& gems, int arrows, std::string_view key);
    void PlayClip(const std::string& clip);

    /// Blue and purple gems owned; loaded at the first-frame step.
    int blueGems = 0;
    int purpleGems = 0;
    /// The level's player, taken at the first-frame step.
    engine::Ref<FPSPlayer> FPSPlayerComponent;
};

}  // namespace game
