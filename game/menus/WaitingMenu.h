#pragma once
// WaitingMenu: a waiting screen that hides a widget for 3.5 s of game time and then brings it
// back and switches itself off.

#include "platform/engine/core/Component.h"

namespace engine {
class Widget;
}

namespace game {

class WaitingMenu : public engine::Component {
    ENGINE_COMPONENT(WaitingMenu, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<WaitingMenu>& t);

    /// Game seconds the waiting screen stays.
    static constexpr double kWaitSeconds = 3.5;

    /// The widget hidden while waiting (authored).
    engine::Ref<engine::Widget> scroll;

    /// Creation step: hides `scroll` and schedules WaitFinish after 3.5 s of game time.
    void OnCreate() override;
    /// Shows `scroll` again and deactivates this object.
    void WaitFinish();
};

}  // namespace game
