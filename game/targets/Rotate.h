#pragma once
// Rotate: turns its object steadily about its own vertical axis, in game time (slower in bullet
// time, still while time stands). Scenery only; nothing in the game calls it.

#include "platform/engine/core/Component.h"

namespace game {

class Rotate : public engine::Component {
    ENGINE_COMPONENT(Rotate, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<Rotate>& t);

    float speed = 0;  ///< degrees per second of game time

    void OnFrame() override;
};

}  // namespace game
