#pragma once
// RateInside: the rate prompt of some level scenes. It shows in the scenes numbered 5, 15 and 30
// until the player chose to rate ("Rated" = 1), and in 40, 50, 60 and 70 always.

#include "platform/engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class RateInside : public engine::Component {
    ENGINE_COMPONENT(RateInside, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<RateInside>& t);

    /// The rate prompt (authored).
    engine::Ref<engine::SceneObject> RateDialog;

    /// Whether the prompt shows in scene number `scene` with "Rated" holding `rated`.
    static bool ShowsIn(int scene, int rated);

    /// First-frame step: shows or hides RateDialog.
    void OnFirstFrame() override;
    /// Hides the prompt, stores "Rated" = 1 and opens the store page of this game.
    void RateUs();
    /// Hides the prompt; it shows again at the next qualifying scene.
    void RateLater();
};

}  // namespace game
