// Click lists authored in scene files: resolved by name through the type registry at load,
// and a bad target, type or method failing the whole load with a message that names it.

#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/TypeInfo.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Tween.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

/// A scene with a target object and a button whose click list is `onClick` (JSON text).
Json SceneWithClickList(const std::string& onClick) {
    // The list is spliced in as raw text, so it must be valid JSON by itself. Play is the second
    // object and Button its first component, which gives the path /objects/1/components/0/onClick
    // that the failure tests look for.
    return Json::parse(R"({"objects": [
        {"name": "Panels", "children": [
            {"name": "Target", "components": [{"type": "ClickTarget"}]}]},
        {"name": "Play", "components": [
            {"type": "Button", "size": [200, 80], "onClick": )" +
                       onClick + R"(}]}]})");
}

TEST_F(UiTest, ClickListEntriesCallTheirMethodsByNameInOrder) {
    // The four entries cover a method without an argument, one with a number, one with a string,
    // and one that acts on the button itself.
    engine->StartSceneFromJson(SceneWithClickList(R"([
        {"target": "Panels/Target", "type": "ClickTarget", "method": "Ping"},
        {"target": "Panels/Target", "type": "ClickTarget", "method": "Add", "arg": 3},
        {"target": "Panels/Target", "type": "ClickTarget", "method": "Name", "arg": "L12"},
        {"target": "Play", "type": "Widget", "method": "SetAlpha", "arg": 0.5}])"));
    auto* target = engine->FindObject("Panels/Target")->GetComponent<ClickTarget>();
    auto* play = engine->FindObject("Play")->GetComponent<Button>();
    ASSERT_EQ(play->onClick.size(), 4u);
    // The path and type are already resolved to the component when the scene has loaded, so a
    // click needs no lookup by name.
    EXPECT_EQ(play->onClick[0].target.Get(), target);

    Tap(CentreOf(*play));
    // The target logs its calls in order, so one comparison checks the order, the methods and the
    // converted arguments together.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "Add 3", "Name L12"}));
    EXPECT_FLOAT_EQ(play->alpha, 0.5f) << "a method of a base class, found through the type's base";
}

TEST_F(UiTest, ATypeNamedByItsBaseClassFindsTheDerivedComponent) {
    // Play has a Button and no plain Widget component, so the entry resolves only if the search
    // accepts a component whose type derives from the named one.
    engine->StartSceneFromJson(SceneWithClickList(
        R"([{"target": "Play", "type": "Widget", "method": "SetAlpha", "arg": 0}])"));
    auto* play = engine->FindObject("Play")->GetComponent<Button>();
    EXPECT_EQ(play->onClick[0].target.Get(), play);
}

TEST_F(UiTest, SliderAndTweenListsAreAuthoredTheSameWay) {
    engine->StartSceneFromJson(Json::parse(R"({"objects": [
        {"name": "Target", "components": [{"type": "ClickTarget"}]},
        {"name": "Volume", "components": [{"type": "Slider",
            "onChange": [{"target": "Target", "type": "ClickTarget", "method": "Take"}],
            "onDragFinished": [{"target": "Target", "type": "ClickTarget", "method": "Ping"}]}]},
        {"name": "Panel", "components": [{"type": "Widget"},
            {"type": "AlphaTween", "duration": 0,
             "onFinished": [{"target": "Target", "type": "ClickTarget", "method": "Add", "arg": 1}]}]}]})"));
    auto* target = engine->FindObject("Target")->GetComponent<ClickTarget>();
    // Setting the value from code fires onChange but not onDragFinished: the list expected below
    // has no Ping.
    engine->FindObject("Volume")->GetComponent<Slider>()->SetValue(0.25f);
    // The component is an AlphaTween, found here by its base class. Its duration is 0, so the one
    // frame that follows is enough for it to finish and call its list.
    engine->FindObject("Panel")->GetComponent<Tween>()->PlayForward();
    engine->Frame();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Take 0.25", "Add 1"}))
        << "a change entry without an arg receives the slider's value";
}

TEST_F(UiTest, ClickListsWriteBackAsTheyWereAuthored) {
    engine->StartSceneFromJson(SceneWithClickList(
        R"([{"target": "Panels/Target", "type": "ClickTarget", "method": "Add", "arg": 3}])"));
    auto* play = engine->FindObject("Play")->GetComponent<Button>();
    // Reads the field through the type registry. The resolved target has to be turned back into
    // its path and the argument has to stay a number for the result to equal the authored text.
    const Json written = play->Type().FindField("onClick")->get(*play);
    EXPECT_EQ(written, Json::parse(R"([{"target": "Panels/Target", "type": "ClickTarget",
                                        "method": "Add", "arg": 3}])"));
}

TEST_F(UiTest, AClickOnATargetThatWasDestroyedIsOneErrorLine) {
    engine->StartSceneFromJson(SceneWithClickList(
        R"([{"target": "Panels/Target", "type": "ClickTarget", "method": "Ping"}])"));
    // The frame lets the destruction take full effect before the tap. The capture starts after it,
    // so the single error counted belongs to the click.
    engine->Destroy(*engine->FindObject("Panels/Target"));
    engine->Frame();
    LogCapture log;
    Tap(CentreOf(*engine->FindObject("Play")->GetComponent<Button>()));
    // The tap itself must survive the missing target, and the error names the type the entry was
    // meant for.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("ClickTarget"), std::string::npos) << log.Errors()[0];
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores, as GoogleTest requires.
struct BadClickList {
    const char* name;
    const char* onClick;
    const char* named;  // what the message must name
};

// Adds the table row as a parameter to the usual UI fixture, so every row gets a fresh engine.
class BadClickListTest : public UiTest, public ::testing::WithParamInterface<BadClickList> {};

TEST_P(BadClickListTest, FailsTheLoadNamingTheBadName) {
    const BadClickList& c = GetParam();
    try {
        engine->StartSceneFromJson(SceneWithClickList(c.onClick), "Level");
        // Reached when the load does not throw. FAIL records the failure and leaves the test. An
        // exception of another type is not caught here and fails the test as well.
        FAIL() << "loaded a scene with a bad click list";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        // Besides the bad name, the message must give the place in the scene file, down to the
        // field.
        EXPECT_NE(message.find("/objects/1/components/0/onClick"), std::string::npos) << message;
    }
    // The load has to be all or nothing: Play must not remain even though its click list was the
    // part that failed.
    EXPECT_EQ(engine->FindObject("Play", true), nullptr) << "nothing of the bad scene is left";
}

// Each row spoils one thing in an otherwise valid entry: the path, the type, the method, the
// component, the argument, a missing key or an extra key. Most expected texts include the quote
// marks, so the message must quote the name whole; "Pong" inside a longer word would not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClickListTest,
    ::testing::Values(
        BadClickList{"UnknownTarget",
                     R"([{"target": "Panels/Nobody", "type": "ClickTarget", "method": "Ping"}])",
                     "\"Panels/Nobody\""},
        BadClickList{"UnknownType",
                     R"([{"target": "Panels/Target", "type": "ClickTargt", "method": "Ping"}])",
                     "\"ClickTargt\""},
        BadClickList{"UnknownMethod",
                     R"([{"target": "Panels/Target", "type": "ClickTarget", "method": "Pong"}])",
                     "\"Pong\""},
        BadClickList{"TargetWithoutThatComponent",
                     R"([{"target": "Panels", "type": "ClickTarget", "method": "Ping"}])",
                     "ClickTarget component"},
        BadClickList{
            "ArgumentForAMethodWithout",
            R"([{"target": "Panels/Target", "type": "ClickTarget", "method": "Ping", "arg": 1}])",
            "ClickTarget.Ping takes no argument"},
        BadClickList{"MissingMethod", R"([{"target": "Panels/Target", "type": "ClickTarget"}])",
                     "\"method\""},
        BadClickList{
            "UnknownKey",
            R"([{"target": "Panels/Target", "type": "ClickTarget", "method": "Ping", "when": 1}])",
            "\"when\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
