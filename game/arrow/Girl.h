#pragma once
// Girl: what an arrow knows of the girl it must not hit. When its ray strikes one of her
// colliders it kills her; the girl's own component (PlayerObject, game/targets/) derives from
// this class and does the rest, so the arrow needs none of the targets' classes while the
// targets react to arrows.

#include "platform/engine/core/Component.h"

namespace game {

class Girl : public engine::Component {
    ENGINE_COMPONENT(Girl, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<Girl>& t);

    /// The hit by an arrow: the level is lost.
    virtual void Kill() = 0;
};

}  // namespace game
