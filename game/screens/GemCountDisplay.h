#pragma once
// GemCountDisplay: shows how many blue and purple gems the player holds, beside the gem
// buttons. It reads the stored counts ("BlueDiamonds", "PurpleDiamonds"; absent reads as 0)
// every frame from the settings' memory, so it shows the new count in the frame after each
// spend, whoever spent it, and writes a label only when its count changed.

#include <optional>

#include "platform/engine/core/Component.h"

namespace engine {
class Label;
}

namespace game {

class GemCountDisplay : public engine::Component {
    ENGINE_COMPONENT(GemCountDisplay, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<GemCountDisplay>& t);

    /// Show the blue and the purple count (authored; either may be left empty).
    engine::Ref<engine::Label> blueLabel;
    engine::Ref<engine::Label> purpleLabel;

    void OnFirstFrame() override { Refresh(); }
    void OnFrame() override { Refresh(); }

    /// Writes the stored counts into the labels now (each only when it changed).
    void Refresh();

private:
    /// The counts the labels show (none before the first refresh).
    std::optional<int> shownBlue_;
    std::optional<int> shownPurple_;
};

}  // namespace game
