// Authored values outside their field's domain fail the load, naming the file, the JSON path and
// the allowed range: the game never runs with a weightless body, a step that never comes or an
// arrow count that overflows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Types.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "tests/content/ContentFiles.h"

namespace contenttest {
namespace {

using namespace engine;

// Runs one test per table row, each giving a real engine a component with one bad field. The body
// wraps the row's component JSON in a one-object scene built in memory, starts it as "Level" and
// expects a LoadError. The row's `field` completes the JSON path and `expected` gives the range
// text, so a row passes only when the error blames the right field for the right reason.
struct OutOfDomain {
    const char* name;
    const char* component;  ///< the component object, "type" included
    const char* field;
    const char* expected;  ///< the range the message names
};

class FieldDomainTest : public ::testing::TestWithParam<OutOfDomain> {};

TEST_P(FieldDomainTest, RefusesTheValueNamingFilePathAndRange) {
    const OutOfDomain& c = GetParam();
    app::RegisterAllTypes();
    EngineOptions options;
    options.contentRoot = ContentRoot();
    // Built outside the try, so a LoadError from opening the content folder itself fails the test
    // instead of passing for the expected one.
    Engine engine(std::move(options));
    const Json doc = {{"objects", {{{"name", "A"}, {"components", {Json::parse(c.component)}}}}}};
    try {
        engine.StartSceneFromJson(doc, "Level");
        FAIL() << "loaded " << c.component;
    } catch (const LoadError& e) {
        const std::string message = e.what();
        const std::string where = std::string("<Level>: at /objects/0/components/0/") + c.field;
        // The row's text must follow the path directly but may stop early, so a row can give the
        // range alone or add the refused value.
        EXPECT_NE(message.find(where + ": expected " + c.expected), std::string::npos) << message;
    }
}

// 1e39 fits a double but not a float, whose largest value is about 3.4e38. 2147483647 is the
// largest 32-bit int, so adding five would overflow; -5 plus five is exactly 0, and -6 falls below
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldDomainTest,
    ::testing::Values(
        OutOfDomain{"MassNegative", R"({"type": "RigidBody", "mass": -1})", "mass",
                    "a number above 0, not -1"},
        OutOfDomain{"MassZero", R"({"type": "RigidBody", "mass": 0})", "mass", "a number above 0"},
        OutOfDomain{"MassNoFloatHolds", R"({"type": "RigidBody", "mass": 1e39})", "mass",
                    "a number within ±3.4e38"},
        OutOfDomain{"DragNegative", R"({"type": "RigidBody", "drag": -0.5})", "drag",
                    "a number of at least 0"},
        OutOfDomain{"FieldOfViewFlat", R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView",
                    "a number from 1 to 179"},
        OutOfDomain{"ArrowsThatOverflowWithTheFiveAdded",
                    R"({"type": "LevelPrefsManager", "ThisMaxArrow": 2147483647})", "ThisMaxArrow",
                    "an integer from -5 to 999, not 2147483647"},
        OutOfDomain{"FewerArrowsThanNone", R"({"type": "LevelPrefsManager", "ThisMaxArrow": -6})",
                    "ThisMaxArrow", "an integer from -5 to 999"},
        OutOfDomain{"ArrowsBeyondInt",
                    R"({"type": "LevelPrefsManager", "ThisMaxArrow": 99999999999})", "ThisMaxArrow",
                    "an integer from -5 to 999"},
        OutOfDomain{"ZoomBeyondAHalfTurn",
                    R"({"type": "LevelPrefsManager", "ThisMaxZoomFov": 400})", "ThisMaxZoomFov",
                    "a number from 1 to 179"}),
    [](const ::testing::TestParamInfo<OutOfDomain>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace contenttest
