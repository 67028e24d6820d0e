#pragma once
// A headless engine on the manual clock with its input system, and builders for the SDL events
// the window would hand over (no SDL_Init needed: the events are plain structs).

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"

namespace inputtest {

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    static EngineOptions Options() {
        EngineOptions o;
        o.clock = std::make_unique<ManualClock>(1.0 / 60);
        return o;
    }

    Engine engine{Options()};
    InputSystem& input = engine.Service<InputSystem>();
};

inline SDL_Event SdlKey(SDL_Keycode key, bool down, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event SdlMouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event SdlMouseMotion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

/// `type` is SDL_FINGERDOWN, SDL_FINGERMOTION or SDL_FINGERUP; x, y are window fractions
/// from the top-left.
inline SDL_Event SdlFinger(Uint32 type, SDL_FingerID finger, float x, float y,
                           SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace inputtest
