#include "game/actioncam/ActionCamSkip.h"

#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"

namespace game {

using namespace engine;

void ActionCamSkip::Reflect(TypeBuilder<ActionCamSkip>& t) {
    t.Field("FPSPlayerComponent", &ActionCamSkip::FPSPlayerComponent);
}

void ActionCamSkip::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
}

void ActionCamSkip::OnFrame() {
    FPSPlayer* player = FPSPlayerComponent.Get();
    if (!player || !player->ShotSkippable()) return;
    if (TakePress()) player->SkipShot();
}

bool ActionCamSkip::TakePress() {
    InputSystem& input = Game().Service<InputSystem>();
    bool pressed = false;
    // A finger, or the mouse while it is free; a press the interface took is the interface's.
    for (const PointerEvent& event : input.PointerEvents()) {
        if (event.phase != PointerPhase::Down || input.PointerOwner(event.id)) continue;
        input.ClaimPointer(event.id, this);
        pressed = true;
    }
    // The mouse while it is captured makes no pointer events: its button.
    if (input.MouseButtonDown(MouseButton::Left)) {
        input.ConsumeMouseButton(MouseButton::Left);
        pressed = true;
    }
    static const KeyCode kSpace = InputSystem::KeyFromName("Space");
    if (input.KeyDown(kSpace)) {
        input.ConsumeKey(kSpace);
        pressed = true;
    }
    if (input.GamepadButtonDown(GamepadButton::A)) {
        input.ConsumeGamepadButton(GamepadButton::A);
        pressed = true;
    }
    return pressed;
}

}  // namespace game
