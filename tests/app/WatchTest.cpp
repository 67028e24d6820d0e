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

// Checks that watch paths parse, read live values as JSON and come out right from the executable.
// Parse turns text into a WatchPath or returns false with an error; sampling that path reads the
// engine as it is at that moment, gives null for something that is gone and throws WatchError for
// a name that fits several objects. This helper parses anew on each call, so no sample depends on
// an earlier one. The command-line tests start the executable through RunExe and judge its exit
// status and output.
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
    // Compared as text to pin down the printed form: 0.35f widened to double would print as
    // 0.3499999940395355.
    EXPECT_EQ(Sample(*engine, "time.scale").dump(), "0.35");
    // Two frames of 0.25 s give 0.5; the 0.35 time scale set above does not slow real time.
    EXPECT_EQ(Sample(*engine, "time.real").dump(), "0.5");
    EXPECT_EQ(Sample(*engine, "time.physicsStep").dump(), "0.02");
    EXPECT_EQ(Sample(*engine, "scene.name"), "Start");
    EXPECT_EQ(Sample(*engine, "scene.number"), 1);
    EXPECT_EQ(Sample(*engine, "settings.L1"), 1);
    EXPECT_EQ(Sample(*engine, "settings.vol").dump(), "0.3");
    // A key that was never set reads as null, which keeps it apart from a stored 0.
    EXPECT_TRUE(Sample(*engine, "settings.L2").is_null());
    // A key is no object path: slashes are its own business.
    EXPECT_TRUE(Sample(*engine, "settings.a//b").is_null());
    // First Recorder in scene order, the i-th, on a named object, on a path.
    EXPECT_EQ(Sample(*engine, "Recorder.label"), "player");
    // Indexes count from 0, so the bare type name in the line above means the same component as
    // Recorder#0.
    EXPECT_EQ(Sample(*engine, "Recorder#1.label"), "camera");
    EXPECT_EQ(Sample(*engine, "Recorder#3.label"), "pickup");
    EXPECT_EQ(Sample(*engine, "Target:Recorder.label"), "target");
    EXPECT_EQ(Sample(*engine, "Player/Main Camera:Recorder.label"), "camera");
    // A derived class counts as its base; vectors print as arrays, references as paths.
    EXPECT_EQ(Sample(*engine, "Player:Recorder.offset").dump(), "[0,0,0]");
    EXPECT_EQ(Sample(*engine, "Player:Recorder.other"), "Target");
    EXPECT_EQ(Sample(*engine, "Player/Main Camera:Recorder.peer"), "Player");
    // An inactive object can still be watched: the answer is false, not null.
    EXPECT_EQ(Sample(*engine, "Pickup/Lid:active"), false);
    EXPECT_EQ(Sample(*engine, "Player:active"), true);
    // Gone objects print null.
    EXPECT_TRUE(Sample(*engine, "Recorder#99.label").is_null());
    engine->Destroy(*engine->FindObject("Target"));
    // The frame after Destroy has to run before sampling, so that the object's removal is
    // complete.
    engine->Frame();
    EXPECT_TRUE(Sample(*engine, "Target:Recorder.label").is_null());
    EXPECT_TRUE(Sample(*engine, "Target:active").is_null());
    // Player is still there; it is the object its field refers to that is gone, and the reference
    // reads as null.
    EXPECT_TRUE(Sample(*engine, "Player:Recorder.other").is_null());
}

TEST(Watch, WorldPlacementOfObjectsNamedByPathOrTypeIndex) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    engine->Frame();
    engine->FindObject("Player")->GetTransform().SetEuler({0, 90, 0});
    engine->FindObject("Target")->GetTransform().SetPosition({1.5f, 0, 10});
    // Runs a frame after the moves, so the samples below see the placement as it stands at a
    // frame's end.
    engine->Frame();
    auto near = [&](const std::string& path, std::array<float, 3> expected) {
        const nlohmann::json v = Sample(*engine, path);
        // A failed ASSERT leaves just this lambda, so the remaining placements are still checked.
        // It also guards the indexing below against a null sample.
        ASSERT_TRUE(v.is_array() && v.size() == 3) << path << ": " << v.dump();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i].get<float>(), expected[i], 1e-4) << path;
    };
    // A child's world placement follows its parent: the lid sits 0.5 m above the crate at
    // [2, 0, 5]; the camera turns with the player.
    near("Pickup/Lid:position", {2, 0.5f, 5});
    // Three spellings reach the same lid: the end of its path, the full path from the root, and
    // its bare name, which is enough while no other object shares it.
    near("/Pickup/Lid:position", {2, 0.5f, 5});
    near("Lid:position", {2, 0.5f, 5});
    near("Target:position", {1.5f, 0, 10});
    near("Player/Main Camera:rotation", {0, 90, 0});
    // Turning the player about its own position changes its rotation alone, so its place is still
    // the scene's.
    near("Player:position", {0, 1, 0});
    // Type#i names the object of the i-th component: player, camera, target, crate, lid.
    near("Recorder#2:position", {1.5f, 0, 10});
    // Names the camera by index and must agree with the path form above: the camera takes its 90
    // degrees from the player.
    near("Recorder#1:rotation", {0, 90, 0});
    EXPECT_TRUE(Sample(*engine, "Recorder#9:position").is_null());
    EXPECT_TRUE(Sample(*engine, "/Lid:position").is_null()) << "anchored: the lid is no root";
    EXPECT_EQ(Sample(*engine, "/Pickup/Lid:active"), false);
    // Index 4 is the lid, so inactive objects count in the numbering; leaving them out would shift
    // the later indexes whenever something is hidden.
    EXPECT_EQ(Sample(*engine, "Recorder#4:active"), false);
}

TEST(Watch, AnAmbiguousObjectStopsTheRunNamingTheCandidates) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    // The scene already has a Target, so this makes two at the root, which is why the message
    // below lists the same path twice.
    engine->CreateObject("Target");
    engine->Frame();
    app::WatchPath path;
    std::string error;
    // Parsing succeeds because a tie depends on the objects alive at the time; it can show up no
    // earlier than sampling.
    ASSERT_TRUE(app::WatchPath::Parse("Target:position", path, error)) << error;
    try {
        path.Sample(*engine);
        // Reached if nothing was thrown. The try block stands in for EXPECT_THROW because the
        // message is checked too.
        ADD_FAILURE() << "two showing objects named Target: expected an error";
    } catch (const app::WatchError& e) {
        EXPECT_STREQ(e.what(),
                     "watch path \"Target:position\": \"Target\" is ambiguous: 2 showing objects "
                     "match: \"/Target\", \"/Target\"");
    }
    // Through the game's own content: the three retry buttons of the level's panels are all
    // hidden at the start; the pause panel's is one of them.
    EXPECT_EQ(RunExe("--headless --scene L1 --frames 2 --watch RetryButton:active").status, 2);
    // One more name in the path settles the tie, and the run ends with status 0 where the bare
    // name gave 2.
    const ExeRun one =
        RunExe("--headless --scene L1 --frames 2 --watch PausePanel/RetryButton:active");
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("\"PausePanel/RetryButton:active\":false"), std::string::npos)
        << one.out;
}

TEST(Watch, MalformedPathsUnknownTypesAndFieldsAreRefused) {
    // No engine is made here, and Parse checks types and fields against the registered ones.
    // Without this call, Recorder.nope would be refused for its type and its field would go
    // untested.
    RegisterTestTypes();
    // The index rows cover a non-number, a value beyond int range and both signs. An index is also
    // refused after a named object, since the object part has already picked the component's
    // owner.
    for (const char* bad :
         {"time.speed", "scene.size", "settings.", "Recorder", "Recorder.", "Nope.field",
          "Recorder.nope", "Recorder#x.label", ":Recorder.label", "Player:Recorder#1.label",
          "Recorder#99999999999.label", "Recorder#-1.label", "Recorder#+1.label", "Player:place",
          "Player//Eyes:position", "Player/:active"}) {
        app::WatchPath p;
        std::string error;
        EXPECT_FALSE(app::WatchPath::Parse(bad, p, error)) << bad;
        // The error must quote the whole path, so that one bad watch among several can be found.
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

TEST(Watch, ValuesThatAreNotUtf8PrintAsReplacementCharacters) {
    auto engine = MakeEngine();
    engine->StartScene("Plain");
    // The literal is split because B is a hex digit: written in one piece, the escape would read
    // on as \xffB.
    engine->Settings().SetString("Name",
                                 "A\xff"
                                 "B");
    std::vector<app::WatchPath> paths(2);
    std::string error;
    ASSERT_TRUE(app::WatchPath::Parse("settings.Name", paths[0], error));
    // Any bytes after "settings." pass as a key, so this parses; the path itself becomes the JSON
    // key and needs the same replacement as a value.
    ASSERT_TRUE(app::WatchPath::Parse("settings.\xfe", paths[1], error));
    const std::string line = engine::DumpJson(app::SampleAll(*engine, paths));
    // Each invalid byte turns into U+FFFD, the bytes EF BF BD, in the value and in the key alike.
    // The second setting was never stored, hence null.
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
    // Status 2 answers a request that cannot be met as given: an unknown scene or type, a zero
    // step, or a length in both frames and seconds. The Broken scene gives 1 instead, so a caller
    // can tell the two kinds of failure apart.
    const Case cases[] = {
        {"--headless --frames 2", 0},     {"--headless --scene NoSuchScene", 2},
        {"--headless --scene Broken", 1}, {"--headless --watch NoSuchType.field", 2},
        {"--headless --dt 0", 2},         {"--headless --frames 2 --seconds 1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(RunExe(content + " " + c.args).status, c.status);
    }

    // One second is 60 frames, and samples fall after frames 1, 30 and 60. Frame 60 is both a
    // multiple of 0.5 s and the last frame, yet it prints once, which makes three lines.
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
    // Equal positions mean that scene.name directly follows the first "values". In sorted order
    // Hidden:active would come first, as a capital H sorts before a small s.
    EXPECT_EQ(run.out.find("\"values\":{\"scene.name\""), run.out.find("\"values\""))
        << "keys keep their order";

    // The same run twice prints the same bytes.
    EXPECT_EQ(
        RunExe(content + " --headless --scene Plain --frames 30 --every 0.1 --watch time.game").out,
        RunExe(content + " --headless --scene Plain --frames 30 --every 0.1 --watch time.game")
            .out);
}
