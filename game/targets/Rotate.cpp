/*
 * Turns its object by speed times the frame's game time: 90 with a 0.02 s frame gives 1.8 degrees.
 */
#include "game/targets/Rotate.h"

#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace game {

using namespace engine;

void Rotate::Reflect(TypeBuilder<Rotate>& t) {
    t.Field("speed", &Rotate::speed);
}

void Rotate::OnFrame() {
    GetTransform().Rotate({0, speed * Time::Delta(), 0});
}

}  // namespace game
