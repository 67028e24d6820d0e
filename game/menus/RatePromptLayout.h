#pragma once
// RatePromptLayout: builds the rate prompt in code under its own scene object, in its creation
// step: a card with a title, a line of text and two buttons ("Rate Us" calls RateInside::RateUs,
// "Later" RateInside::RateLater), and the RateInside component that decides at its first frame
// whether the card shows in this scene. A level places one object with this component.
//
// Localisation keys used: rate.title, rate.text, button.rate_us, button.later.

#include "platform/engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class RateInside;

/// Builds the prompt under `root` and returns its RateInside (live objects).
RateInside& BuildRatePrompt(engine::SceneObject& root);

class RatePromptLayout : public engine::Component {
    ENGINE_COMPONENT(RatePromptLayout, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<RatePromptLayout>&) {}

    void OnCreate() override;
};

}  // namespace game
