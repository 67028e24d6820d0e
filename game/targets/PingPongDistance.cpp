#include "game/targets/PingPongDistance.h"

#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace game {

using namespace engine;

void PingPongDistance::Reflect(TypeBuilder<PingPongDistance>& t) {
    t.Field("MoveDirection", &PingPongDistance::MoveDirection)
        .Field("MoveSpeed", &PingPongDistance::MoveSpeed)
        .Field("MoveMaxDistance", &PingPongDistance::MoveMaxDistance);
}

void PingPongDistance::OnFirstFrame() {
    StartSequence(LegLoop());
}

Sequence PingPongDistance::LegLoop() {
    for (;;) {
        MoveDirection = -MoveDirection;
        const uint64_t started = Time::Frame();
        Sequence leg = PingDistance();
        co_await std::move(leg);
        // A leg that ends at once (no distance to go) must not turn the loop into a spin that
        // never yields the frame.
        if (Time::Frame() == started) co_await NextFrame{};
    }
}

Sequence PingPongDistance::PingDistance() {
    float travelled = 0;
    while (travelled < MoveMaxDistance) {
        const Vec3 step = MoveDirection * MoveSpeed * Time::Delta();
        GetTransform().Translate(step);
        travelled += glm::length(step);
        co_await NextFrame{};
    }
}

}  // namespace game
