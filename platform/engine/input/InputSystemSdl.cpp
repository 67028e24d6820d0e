// The SDL side of the input system: turning SDL events into queued events, key names.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/SdlGamepads.h"

namespace engine {

static_assert(std::is_same_v<KeyCode, SDL_Keycode>, "KeyCode must hold SDL keycodes");
static_assert(static_cast<int>(MouseButton::Left) == SDL_BUTTON_LEFT &&
              static_cast<int>(MouseButton::Right) == SDL_BUTTON_RIGHT &&
              static_cast<int>(MouseButton::Forward) == SDL_BUTTON_X2);
static_assert(static_cast<int>(GamepadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              static_cast<int>(GamepadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              static_cast<int>(GamepadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(GamepadAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX &&
              static_cast<int>(GamepadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

namespace {

constexpr float kAxisFull = 32767.0f;

/// SDL's axis value as ours: sticks -1..1 with +y up (SDL's +y is down), triggers 0..1.
float AxisValue(GamepadAxis axis, int16_t raw) {
    const float value = std::max(-1.0f, raw / kAxisFull);
    const bool isY = axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY;
    return isY ? -value : value;
}

PointerPhase FingerPhase(Uint32 type) {
    if (type == SDL_FINGERDOWN) return PointerPhase::Down;
    return type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
}

}  // namespace

KeyCode InputSystem::KeyFromName(std::string_view name) {
    // SDL looks names up in its own tables: no SDL_Init needed (checked on SDL 2.26).
    return SDL_GetKeyFromName(std::string(name).c_str());
}

std::string InputSystem::KeyName(KeyCode key) {
    return SDL_GetKeyName(key);
}

Vec2 InputSystem::FromWindowPoint(float x, float y) const {
    const Vec2 window = windowSize_.x > 0 ? windowSize_ : screenSize_;
    const Vec2 scale = screenSize_ / window;
    return {x * scale.x, screenSize_.y - y * scale.y};
}

Vec2 InputSystem::FromTouch(float x, float y) const {
    // SDL gives fingers as fractions of the window, measured from its top-left corner.
    return {x * screenSize_.x, (1.0f - y) * screenSize_.y};
}

bool InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeat is not a new press: the key is simply still held.
            if (event.key.repeat == 0) {
                Queue(queued::Key{event.key.keysym.sym, event.type == SDL_KEYDOWN});
            }
            return true;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return HandleSdlMouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleSdlTouch(event);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return HandleSdlGamepad(event);
        default:
            return false;
    }
}

bool InputSystem::HandleSdlMouse(const SDL_Event& event) {
    const Uint32 mouse = event.type == SDL_MOUSEMOTION  ? event.motion.which
                         : event.type == SDL_MOUSEWHEEL ? event.wheel.which
                                                        : event.button.which;
    // SDL's mouse copies of touches: the fingers already report themselves.
    if (mouse == SDL_TOUCH_MOUSEID) return true;
    if (event.type == SDL_MOUSEMOTION) {
        const Vec2 position = FromWindowPoint(event.motion.x, event.motion.y);
        const Vec2 origin = FromWindowPoint(0, 0);
        const Vec2 delta = FromWindowPoint(event.motion.xrel, event.motion.yrel) - origin;
        Queue(queued::MouseMotion{position, delta});
    } else if (event.type == SDL_MOUSEWHEEL) {
        const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Queue(queued::MouseWheel{Vec2(event.wheel.preciseX, event.wheel.preciseY) * sign});
    } else if (event.button.button >= SDL_BUTTON_LEFT && event.button.button <= SDL_BUTTON_X2) {
        const Vec2 position = FromWindowPoint(event.button.x, event.button.y);
        Queue(queued::MouseButtonChange{static_cast<MouseButton>(event.button.button),
                                        event.type == SDL_MOUSEBUTTONDOWN, position});
    }
    return true;
}

bool InputSystem::HandleSdlTouch(const SDL_Event& event) {
    // SDL's touch copies of the mouse: the mouse already reports itself as pointer -1.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
    Queue(queued::Finger{event.tfinger.touchId, event.tfinger.fingerId, FingerPhase(event.type),
                         FromTouch(event.tfinger.x, event.tfinger.y)});
    return true;
}

bool InputSystem::HandleSdlGamepad(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here, an instance id in every other controller event.
            if (auto id = sdlPads_->Open(event.cdevice.which)) {
                Queue(queued::PadConnection{*id, true});
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (sdlPads_->Close(event.cdevice.which)) {
                Queue(queued::PadConnection{event.cdevice.which, false});
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons past the d-pad (paddles, share, touchpad) have no use in the game.
            if (event.cbutton.button < static_cast<int>(GamepadButton::LeftTrigger)) {
                Queue(queued::PadButton{event.cbutton.which,
                                        static_cast<GamepadButton>(event.cbutton.button),
                                        event.type == SDL_CONTROLLERBUTTONDOWN});
            }
            break;
        default: {
            const auto axis = static_cast<GamepadAxis>(event.caxis.axis);
            if (axis < GamepadAxis::Count) {
                Queue(queued::PadAxis{event.caxis.which, axis, AxisValue(axis, event.caxis.value)});
            }
            break;
        }
    }
    return true;
}

}  // namespace engine
