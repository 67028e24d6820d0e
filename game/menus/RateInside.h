#pragma once
// RateInside: the rate prompt of some level scenes. It shows in the scenes numbered 5, 15 and 30
// until the player chose to rate ("Rated" = 1), and in 40, 50, 60 and 70 always.
//
// The prompt is modal while it shows: the touch rig's controls that responded when it opened
// are switched off (so no device fires, zooms or pauses behind it, and the view holds still)
// and come back when it closes; the back key answers "Later". It never covers a shot: while a
// shot owns the view (RatePromptGate) the prompt waits and opens once the view is back.

#include <vector>

#include "platform/engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace kit {
class RigControl;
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

    /// First-frame step: shows RateDialog when the scene asks for it (once the view is the
    /// player's), else hides it.
    void OnFirstFrame() override;
    /// A prompt kept waiting by a shot opens once the view is back.
    void OnFrame() override;
    void OnRemove() override;
    /// Hides the prompt, stores "Rated" = 1 and opens the store page of this game.
    void RateUs();
    /// Hides the prompt; it shows again at the next qualifying scene.
    void RateLater();

    /// The prompt waits for a shot to hand the view back before it opens.
    bool Waiting() const { return waiting_; }

private:
    void Open();
    void Close();

    bool waiting_ = false;
    /// The rig's controls the open prompt switched off (and switches on again).
    std::vector<engine::Ref<kit::RigControl>> held_;
    /// The back-key claim while the prompt is up (0: none).
    int backToken_ = 0;
};

}  // namespace game
