#pragma once
// Shared pieces of the controls tests: a headless engine on the manual clock (1/60 s) with the
// input system and the UI on a 1280 × 720 screen, a touch-control rig built in code (the five
// buttons across the bottom right, the look area on the left half), a player object with an
// input reader, and input helpers that inject through the input system and run a frame.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "kit/controls/ControlsTypes.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/RigInput.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchLookArea.h"
#include "kit/controls/TouchRig.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/UiSystem.h"

namespace kittest {

using namespace engine;

class RigTest : public ::testing::Test {
protected:
    RigTest();

    /// Builds the rig: "Fire", "Zoom", "Use", "Pause", "Bullet Time" and the look area "Look".
    void BuildRig();
    /// A player object with an input reader.
    kit::InputReader& MakeReader(const std::string& name = "Player");

    /// Injects and runs one frame.
    void Key(const std::string& keyName, bool down);
    void Mouse(MouseButton button, bool down);
    void Pad(GamepadButton button, bool down);
    void Finger(int id, PointerPhase phase, Vec2 screen);
    void Frame() { engine->Frame(); }

    /// The centre of a rig button on the screen (pixels).
    Vec2 CentreOf(const std::string& buttonName);
    /// A point inside the look area (pixels).
    Vec2 LookPoint() const { return {300, 360}; }

    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    kit::RigInput* rigInput = nullptr;
    SceneObject* rigObject = nullptr;
    kit::TouchRig* rig = nullptr;
    std::map<std::string, kit::TouchButton*> buttons;
    kit::TouchLookArea* look = nullptr;
};

}  // namespace kittest
