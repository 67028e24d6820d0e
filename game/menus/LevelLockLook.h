#pragma once
// LevelLockLook: the padlock of a locked level button. It shows its widget while the nearest
// button above it is disabled, and hides it otherwise.

#include "platform/engine/core/Component.h"

namespace game {

class LevelLockLook : public engine::Component {
    ENGINE_COMPONENT(LevelLockLook, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<LevelLockLook>&) {}

    /// Late step: follows the button's enabled flag (set by the level select at any time).
    void OnLateFrame() override;
};

}  // namespace game
