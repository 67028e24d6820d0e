#pragma once
// A level for the screens' tests: the shared player level (the player rig built in code, its
// touch rig filling the input reader, so keys act through the rig's buttons) without its own
// HUD and pause panel, plus a rig button that is inactive when the first frames run, another
// level control that every panel hides, and the HUD and the four panels built by
// BuildLevelScreens, with this folder's localisation table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/screens/LevelScreenLayout.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class AudioSystem;
class Button;
class InputSystem;
class UiSystem;
class Widget;
}  // namespace engine

namespace kit {
class TouchButton;
class TouchRig;
class Weapon;
}  // namespace kit

namespace gametest {
class PlayerLevel;
}

namespace game {

class FPSPlayer;

namespace screenstest {

using namespace engine;

class ScreensTest : public ::testing::Test {
protected:
    /// The level scene the tests play in (the fixture project's scene number 1).
    static constexpr const char* kLevelName = "L1";

    ScreensTest();
    ~ScreensTest() override;

    /// Runs the first frame: every first-frame step (panels hide, rig buttons are collected).
    void StartLevel();

    /// Runs frames for `seconds` of real time.
    void RunReal(double seconds) { engine->RunSeconds(seconds); }
    /// A press and a release of the pointer on the centre of `widget`, over two frames (a click
    /// through the UI toolkit, as a player's finger makes it).
    void Tap(const Widget& widget);
    /// The button at `path` under a panel's object ("Card/Retry").
    Button& ButtonOn(const Component& panel, const std::string& path);
    /// A key press and release over two frames.
    void PressKey(const std::string& keyName);

    /// Clips played so far, by name, in order.
    std::vector<std::string> PlayedClips() const;

    std::unique_ptr<gametest::PlayerLevel> level;
    Engine* engine = nullptr;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    AudioSystem* audio = nullptr;
    LogCapture log;

    FPSPlayer* player = nullptr;
    kit::Weapon* bow = nullptr;
    kit::TouchRig* rig = nullptr;
    /// The rig's buttons the pause panel collected at the first frame (set by StartLevel).
    std::vector<kit::TouchButton*> rigButtons;
    /// A rig button whose object is inactive when the first frames run.
    kit::TouchButton* idleButton = nullptr;
    /// Another level control every panel hides (given as the layout's extra hidden object).
    SceneObject* otherControl = nullptr;
    LevelScreens screens;
};

/// The fixture's localisation table.
std::string FixtureLocalisation();

}  // namespace screenstest
}  // namespace game
