#pragma once
// ReplayButton: the level-completed panel's "Replay". A click asks for the winning shot to be
// shown again; whoever runs the game (the executable, in a window) takes the request between
// frames, shows the shot and brings the player back to the panel. The game itself changes
// nothing for it: no stored value, no advert, no address. Where nobody takes requests (a
// headless run, a test fixture) a click does nothing.

#include "platform/engine/core/Component.h"

namespace game {

class ReplayButton : public engine::Component {
    ENGINE_COMPONENT(ReplayButton, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ReplayButton>& t);

    /// The button's click: asks for the replay of the winning shot.
    void ShowReplay();

    /// Whether a replay was asked for since the last call (the request is taken).
    static bool TakeRequest();
};

}  // namespace game
