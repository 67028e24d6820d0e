/*
 * Polls a button's enabled flag every late frame and turns it into a widget's alpha.
 */
#include "game/menus/LevelLockLook.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Widget.h"

namespace game {

using namespace engine;

void LevelLockLook::OnLateFrame() {
    Widget* widget = GetComponent<Widget>();
    // The search starts at the parent, so a button on this object itself is not picked.
    const Transform* parent = GetTransform().Parent();
    Button* button = parent ? parent->Object().GetComponentInParent<Button>() : nullptr;
    if (widget && button) widget->alpha = button->isEnabled ? 0.0f : 1.0f;
}

}  // namespace game
