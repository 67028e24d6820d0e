// The click and drag script commands, through the UI's own pointer routing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Script.h"
#include "app/UiCommands.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/UiTypes.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

// Plays click and drag script lines against live buttons and sliders and checks which handlers
// fire. A test lays out widgets with Widget and Button, then Run parses a script, steps the runner
// and the engine together and returns the runner's error. Handlers append to the shared log in the
// order they are called, so the log shows both what happened and in what sequence. The constructor
// registers the UI types and starts a scene before a test adds its widgets.
class UiCommandsTest : public ::testing::Test {
protected:
    UiCommandsTest() : engine(MakeEngine()) {
        engine::RegisterUiTypes();
        engine->StartScene("Plain");
        engine->Service<engine::UiSystem>();
    }

    // The offset is local to the parent, or to the scene when there is none. At 200 by 80, widgets
    // 400 apart sideways or 200 apart vertically do not overlap; two at the same offset cover each
    // other, which the Under and Cover pair relies on.
    template <typename T>
    T& Widget(const std::string& name, engine::Vec2 offset, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o =
            engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        T& w = o.AddComponent<T>();
        w.size = {200, 80};
        w.GetTransform().SetLocalPosition({offset.x, offset.y, 0});
        return w;
    }

    engine::Button& Button(const std::string& name, engine::Vec2 offset,
                           engine::SceneObject* parent = nullptr) {
        engine::Button& b = Widget<engine::Button>(name, offset, parent);
        // Copies the name, because the handler outlives this call and the reference it was passed.
        // A test may add a second handler to the button; both then run on a click.
        b.AddClickHandler([this, name] { log.push_back("click " + name); });
        return b;
    }

    /// Runs `script` for `frames` frames; the runner's error, if any.
    std::optional<std::string> Run(const std::string& script, int frames = 10) {
        std::istringstream in(script);
        // Each call gets a new runner, so script time and line numbers start over while the
        // engine, its widgets and the log carry on.
        app::ScriptRunner runner(app::ParseScript(in));
        app::AddUiScriptCommands(runner);
        // Ten frames reach about 0.167 s. Lines at 0, 0.05 and 0.1 start in frames 1, 3 and 6,
        // which leaves the last one four more frames to finish a drag.
        for (int frame = 1; frame <= frames && !runner.Error(); ++frame) {
            runner.BeforeFrame(*engine, frame / 60.0);
            engine->Frame();
        }
        return runner.Error();
    }

    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> log;
};

TEST_F(UiCommandsTest, AClickReachesOnlyAButtonAPlayerCouldPress) {
    Button("Play", {-400, 0});
    Button("Locked", {0, 0}).isEnabled = false;
    engine::SceneObject& panel = engine->CreateObject("Panel");
    Button("Retry", {400, 0}, &panel);
    // Switching off the panel takes its child Retry out of play, though the button itself stays
    // enabled.
    panel.SetActive(false);
    Button("Under", {0, 200});
    Widget<engine::Sprite>("Cover", {0, 200}).depth = 5;  // drawn over "Under", takes the press

    // A click that gets nowhere is no script error: the three unreachable buttons are still found
    // by name, and just their handlers stay silent.
    EXPECT_EQ(Run("0 click Play\n0 click Locked\n0 click Retry\n0 click Under\n"), std::nullopt);
    EXPECT_EQ(log, (std::vector<std::string>{"click Play"}));
}

TEST_F(UiCommandsTest, ADragChangesThenFinishesOnceAndLandsOnTheValue) {
    auto& zoom = Widget<engine::Slider>("Zoom", {0, 0});
    zoom.SetMinValue(20);
    zoom.SetMaxValue(60);
    // Starts at the far end so that the drag has to move: 30 lies a quarter of the way along, (30
    // - 20) / (60 - 20).
    zoom.SetValue(60);
    // Added after the setup calls, so those cannot log a change. Adding 0.5 before the cast rounds
    // to nearest; a value of 29.99 would otherwise be logged as 29.
    zoom.AddChangeHandler(
        [this](float v) { log.push_back("change " + std::to_string(static_cast<int>(v + 0.5f))); });
    zoom.AddDragFinishedHandler([this] { log.push_back("finished"); });

    EXPECT_EQ(Run("0 drag Zoom 30\n"), std::nullopt);
    EXPECT_NEAR(zoom.Value(), 30, 0.01);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "finished");
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 1);
    // The entry just before the finish must carry the final value, so a finish handler that reads
    // the slider sees the value it landed on.
    EXPECT_EQ(log[log.size() - 2], "change 30");
}

TEST_F(UiCommandsTest, ClickAndDragNameWidgetsBySuffixOrFromARootAndRefuseATie) {
    engine::SceneObject& screens = engine->CreateObject("Screens");
    engine::SceneObject& pause = engine->CreateObject("Pause", &screens.GetTransform());
    engine::SceneObject& over = engine->CreateObject("Over", &screens.GetTransform());
    // The fixture's own handler logs "click Retry" for both buttons and cannot tell them apart;
    // this second one shows which panel's button was pressed.
    Button("Retry", {-400, 0}, &pause).AddClickHandler([this] { log.push_back("pause retry"); });
    Button("Retry", {400, 0}, &over).AddClickHandler([this] { log.push_back("over retry"); });
    auto& volume = Widget<engine::Slider>("Volume", {0, 200}, &pause);
    volume.SetMaxValue(1);
    volume.AddDragFinishedHandler([this] { log.push_back("volume set"); });

    // A path without a leading slash matches the end of an object's full path, so Pause/Retry
    // finds /Screens/Pause/Retry. A leading slash starts the match at a root object.
    EXPECT_EQ(Run("0 click Pause/Retry\n0.05 click /Screens/Over/Retry\n0.1 drag Volume 0.25\n"),
              std::nullopt);
    EXPECT_NEAR(volume.Value(), 0.25, 0.01);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click Retry"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pause retry"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "over retry"), 1);
    EXPECT_EQ(log.back(), "volume set");

    // Emptied so that the check after the loop shows the refused lines pressed and dragged
    // nothing.
    log.clear();
    // The anchored rows fail because Pause and Volume are not root objects; the last row has an
    // empty name between its slashes.
    const std::pair<const char*, const char*> refused[] = {
        {"0 click Retry\n",
         "script line 1: 0 click Retry: \"Retry\" is ambiguous: 2 showing objects match: "
         "\"/Screens/Pause/Retry\", \"/Screens/Over/Retry\""},
        {"0 click /Pause/Retry\n", "no object \"/Pause/Retry\""},
        {"0 drag /Volume 0.5\n", "no object \"/Volume\""},
        {"0 drag Screens//Volume 0.5\n", "is not a path of object names"},
    };
    for (const auto& [script, error] : refused) {
        const auto result = Run(script);
        ASSERT_TRUE(result.has_value()) << script;
        EXPECT_NE(result->find(error), std::string::npos) << *result;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(UiCommandsTest, BadTargetsAndValuesNameTheirLine) {
    Button("Play", {0, 0});
    Widget<engine::Slider>("Volume", {0, 200});
    const std::pair<const char*, const char*> cases[] = {
        {"0 click Nowhere\n", "script line 1: 0 click Nowhere: no object \"Nowhere\""},
        {"0 click Volume\n", "\"Volume\" is not a button"},
        {"0 drag Play 1\n", "\"Play\" is not a slider"},
        {"0 drag Volume loud\n", "expected a number"},
        {"0 drag Volume\n", "expected drag OBJECT VALUE"},
    };
    for (const auto& [script, error] : cases) {
        const auto result = Run(script);
        ASSERT_TRUE(result.has_value()) << script;
        EXPECT_NE(result->find(error), std::string::npos) << *result;
    }
    // Play's handler is the one thing that logs here, so an empty log shows that trying to drag
    // the button did not click it.
    EXPECT_TRUE(log.empty());
}

}  // namespace
