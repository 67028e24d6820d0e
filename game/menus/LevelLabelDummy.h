#pragma once
// LevelLabelDummy: marks the scene object of a level button's number label, so the level
// select finds it (and shows or hides it as a whole). It does nothing itself.

#include "platform/engine/core/Component.h"

namespace game {

class LevelLabelDummy : public engine::Component {
    ENGINE_COMPONENT(LevelLabelDummy, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<LevelLabelDummy>&) {}
};

}  // namespace game
