// Watched values: every path form, its errors, and the headless command line end to end.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "app/HeadlessRun.h"
#include "app/Watch.h"
#include "platform/engine/core/JsonText.h"
#include "tests/app/ExeRun.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

nlohmann::json Sample(Engine& e, const std::string& path) {
    app::WatchPath p;
    std::string error;
    EXPECT_TRUE(app::WatchPath::Parse(path, p, error)) << error;
    return p.Sample(e);
}

using apptest::ExeRun;
using apptest::RunExe;

}  // namespace

TEST(Watch, EveryPathFormSamplesItsValue) {
    auto engine = MakeEngine(0.25);
    engine->StartScene("Start");
    engine->Settings().SetInt("L1", 1);
    engine->Settings().SetFloat("vol", 0.3f);
    Time::SetScale(0.35f);
    engine->RunFrames(2);
    EXPECT_EQ(Sample(*engine, "time.scale").dump(), "0.35");
    EXPECT_EQ(Sample(*engine, "time.real").dump(), "0.5");
    EXPECT_EQ(Sample(*engine, "time.physicsStep").dump(), "0.02");
    EXPECT_EQ(Sample(*engine, "scene.name"), "Start");
    EXPECT_EQ(Sample(*engine, "scene.number"), 1);
    EXPECT_EQ(Sample(*engine, "settings.L1"), 1);
    EXPECT_EQ(Sample(*engine, "settings.vol").dump(), "0.3");
    EXPECT_TRUE(Sample(*engine, "settings.L2").is_null());
    // First Recorder in scene order, the i-th, on a named object, on a path.
    EXPECT_EQ(Sample(*engine, "Recorder.label"), "player");
    EXPECT_EQ(Sample(*engine, "Recorder#1.label"), "camera");
    EXPECT_EQ(Sample(*engine, "Recorder#3.label"), "pickup");
    EXPECT_EQ(Sample(*engine, "Target:Recorder.label"), "target");
    EXPECT_EQ(Sample(*engine, "Player/Main Camera:Recorder.label"), "camera");
    // A derived class counts as its base; vectors print as arrays, references as paths.
    EXPECT_EQ(Sample(*engine, "Player:Recorder.offset").dump(), "[0,0,0]");
    EXPECT_EQ(Sample(*engine, "Player:Recorder.other"), "Target");
    EXPECT_EQ(Sample(*engine, "Player/Main Camera:Recorder.peer"), "Player");
    EXPECT_EQ(Sample(*engine, "Pickup/Lid:active"), false);
    EXPECT_EQ(Sample(*engine, "Player:active"), true);
    // Gone objects print null.
    EXPECT_TRUE(Sample(*engine, "Recorder#99.label").is_null());
    engine->Destroy(*engine->FindObject("Target"));
    engine->Frame();
    EXPECT_TRUE(Sample(*engine, "Target:Recorder.label").is_null());
    EXPECT_TRUE(Sample(*engine, "Target:active").is_null());
    EXPECT_TRUE(Sample(*engine, "Player:Recorder.other").is_null());
}

TEST(Watch, MalformedPathsUnknownTypesAndFieldsAreRefused) {
    RegisterTestTypes();
    for (const char* bad :
         {"time.speed", "scene.size", "settings.", "Recorder", "Recorder.", "Nope.field",
          "Recorder.nope", "Recorder#x.label", ":Recorder.label", "Player:Recorder#1.label",
          "Recorder#99999999999.label", "Recorder#-1.label", "Recorder#+1.label"}) {
        app::WatchPath p;
        std::string error;
        EXPECT_FALSE(app::WatchPath::Parse(bad, p, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

TEST(Watch, ValuesThatAreNotUtf8PrintAsReplacementCharacters) {
    auto engine = MakeEngine();
    engine->StartScene("Plain");
    engine->Settings().SetString("Name",
                                 "A\xff"
                                 "B");
    std::vector<app::WatchPath> paths(2);
    std::string error;
    ASSERT_TRUE(app::WatchPath::Parse("settings.Name", paths[0], error));
    ASSERT_TRUE(app::WatchPath::Parse("settings.\xfe", paths[1], error));
    const std::string line = engine::DumpJson(app::SampleAll(*engine, paths));
    EXPECT_EQ(line,
              "{\"settings.Name\":\"A\xef\xbf\xbd"
              "B\",\"settings.\xef\xbf\xbd\":null}");
}

TEST(HeadlessCommandLine, StatusesAndJsonLines) {
    const std::string content =
        std::string("--content ") + ARROWTIME_SOURCE_DIR + "/tests/fixtures";
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"--headless --frames 2", 0},     {"--headless --scene NoSuchScene", 2},
        {"--headless --scene Broken", 1}, {"--headless --watch NoSuchType.field", 2},
        {"--headless --dt 0", 2},         {"--headless --frames 2 --seconds 1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(RunExe(content + " " + c.args).status, c.status);
    }

    const ExeRun run = RunExe(content +
                              " --headless --scene Plain --seconds 1 --every 0.5 --watch "
                              "scene.name --watch Hidden:active");
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> parsed;
    for (std::string line; std::getline(lines, line);)
        parsed.push_back(nlohmann::json::parse(line));
    // After the first frame, after each frame crossing a multiple of 0.5 s, after the last.
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]["frame"], 1);
    EXPECT_EQ(parsed[1]["frame"], 30);
    EXPECT_EQ(parsed[1]["t"], 0.5);
    EXPECT_EQ(parsed[2]["frame"], 60);
    EXPECT_EQ(parsed[2]["values"]["scene.name"], "Plain");
    EXPECT_EQ(parsed[2]["values"]["Hidden:active"], false);
    EXPECT_EQ(run.out.find("\"values\":{\"scene.name\""), run.out.find("\"values\""))
        << "keys keep their order";

    // The same run twice prints the same bytes.
    EXPECT_EQ(
        RunExe(content + " --headless --scene Plain --frames 30 --every 0.1 --watch time.game").out,
        RunExe(content + " --headless --scene Plain --frames 30 --every 0.1 --watch time.game")
            .out);
}
