#pragma once
// ActionCamDisabler: a trigger volume placed in a level. A flying arrow entering it hides its
// trail and hands the view back to the player at once, ending bullet time; anything else that
// touches it (a stuck arrow is "Untagged") is only logged.

#include "platform/engine/core/Component.h"

namespace game {

class FPSPlayer;

class ActionCamDisabler : public engine::Component {
    ENGINE_COMPONENT(ActionCamDisabler, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ActionCamDisabler>& t);

    /// The level's player (taken at the first frame).
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    void OnFirstFrame() override;
    void OnTriggerContact(engine::Collider& other) override;
};

}  // namespace game
