#pragma once
// The menus' tests: a headless engine on the manual clock over the fixture project of
// tests/game/menus/content (scene 0 "Init", the levels "L1" ... "L7" as scenes 1 to 7, "Menu" 8,
// "Shots" 9; the recording ad network, whose interstitials load 1 s of real time after their
// request, with no frequency cap), the UI and input systems, and a device locale of the test's
// choosing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/services/RecordingAds.h"

namespace engine {
class InputSystem;
class UiSystem;
class Widget;
}  // namespace engine

namespace game {

class AudioManager;

namespace menustest {

using namespace engine;

/// Scene numbers of the fixture project.
inline constexpr int kMenuScene = 8;
inline constexpr int kShotsScene = 9;

class MenusTest : public ::testing::Test {
protected:
    /// `content`: the fixture folder under tests/game/menus; `settings`: the store's file.
    explicit MenusTest(const std::string& content = "content",
                       const std::string& settings = ":memory:");
    ~MenusTest() override;

    /// The device's locale (what LC_ALL, LC_MESSAGES and LANG would give); nothing: none set.
    void SetDeviceLocale(std::optional<std::string> locale);
    /// Starts scene `number` at once (its creation steps run before this returns).
    void Start(int number) { engine->StartScene(number); }
    /// An empty scene with that scene number (and the name the list gives it), started at once.
    void StartEmpty(int number);
    /// A persistent audio manager made in code in the active scene, with its two sources.
    AudioManager& MakeAudioManager(const std::string& name = "Audio");
    void RunReal(double seconds) { engine->RunSeconds(seconds); }
    /// A press and a release of the pointer at `screen` pixels, over two frames.
    void TapAt(Vec2 screen);
    void Tap(const Widget& widget);
    /// The recorded advert events of one kind.
    int AdCount(RecordingAds::Record::Kind kind) const;
    const std::string& ActiveSceneName() { return engine->ActiveScene().Name(); }

    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    RecordingAds* ads = nullptr;
    LogCapture log;
};

}  // namespace menustest
}  // namespace game
