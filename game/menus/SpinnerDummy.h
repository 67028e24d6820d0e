#pragma once
// SpinnerDummy: marks the scene object of a level button's current-level indicator (the
// spinner), so the level select finds it. It does nothing itself.

#include "platform/engine/core/Component.h"

namespace game {

class SpinnerDummy : public engine::Component {
    ENGINE_COMPONENT(SpinnerDummy, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<SpinnerDummy>&) {}
};

}  // namespace game
