/*
 * Hides the widget through its alpha, so its object stays active throughout, and ends the wait
 * with one delayed call.
 */
#include "game/menus/WaitingMenu.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Widget.h"

namespace game {

using namespace engine;

void WaitingMenu::Reflect(TypeBuilder<WaitingMenu>& t) {
    t.Field("scroll", &WaitingMenu::scroll).Method("WaitFinish", &WaitingMenu::WaitFinish);
}

void WaitingMenu::OnCreate() {
    scroll->alpha = 0;
    // Called by name, so the string must match the one given in Reflect.
    CallLater("WaitFinish", kWaitSeconds);
}

void WaitingMenu::WaitFinish() {
    scroll->alpha = 1;
    Object().SetActive(false);
}

}  // namespace game
