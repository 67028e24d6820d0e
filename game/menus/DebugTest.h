#pragma once
// DebugTest: a diagnostic component that writes one line at its creation step and one at its
// first-frame step, and does nothing else (the lines are dropped once the log is off).

#include "platform/engine/core/Component.h"

namespace game {

class DebugTest : public engine::Component {
    ENGINE_COMPONENT(DebugTest, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<DebugTest>&) {}

    static constexpr const char* kCreateLine = "DebugTest creation step";
    static constexpr const char* kFirstFrameLine = "DebugTest first-frame step";

    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace game
