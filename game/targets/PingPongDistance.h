#pragma once
// PingPongDistance: moves its object to and fro along a straight line, in game time (slower in
// bullet time, still while time stands). Before every leg it negates MoveDirection, so the first
// leg runs against the authored direction: the object shuttles between where it started and a
// point MoveMaxDistance away on the opposite side. Disabling it (the girl's hit, a target's
// break) ends the running leg where it is; nothing starts it again.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Sequence.h"

namespace game {

class PingPongDistance : public engine::Component {
    ENGINE_COMPONENT(PingPongDistance, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<PingPongDistance>& t);

    /// Direction of travel in the object's own axes (rotation applies, scale does not); its
    /// length multiplies the speed. Negated in place before every leg.
    engine::Vec3 MoveDirection{0, 0, 0};
    /// Units per second of game time per unit of MoveDirection's length.
    float MoveSpeed = 0.3f;
    /// Length of one leg, world units.
    float MoveMaxDistance = 0.3f;

    /// Starts the leg loop.
    void OnFirstFrame() override;

    /// One leg: moves a step per frame until MoveMaxDistance is reached or passed.
    engine::Sequence PingDistance();

private:
    engine::Sequence LegLoop();
};

}  // namespace game
