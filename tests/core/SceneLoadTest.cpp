// Scene files: what a good file builds, and a table of bad files that fail as a whole with a
// message naming the file, the JSON path and what was expected.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/core/Log.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

// The expected values mirror the fixture scene "Start" and the template behind "Pickup", so an
// edit to either fixture has to be matched here.
TEST(SceneLoad, BuildsObjectsFieldsReferencesAndTemplateInstances) {
    auto engine = MakeEngine();
    engine->StartScene("Start");
    EXPECT_EQ(engine->ActiveScene().Name(), "Start");
    EXPECT_EQ(engine->ActiveScene().Number(), 1);
    SceneObject* player = engine->FindObject("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->Layer(), 8);  // by layer name
    EXPECT_EQ(player->GetTransform().Position(), Vec3(0, 1, 0));
    auto* rec = player->GetComponent<Recorder>();
    EXPECT_FLOAT_EQ(rec->speed, 0.35f);
    // A Ref to an object resolves to the very object that a lookup by name returns, and a Ref to a
    // component (`peer` below) to the component on the named object. Comparing pointers rules out
    // a copy.
    EXPECT_EQ(rec->other.Get(), engine->FindObject("Target"));
    auto* camera = engine->FindObject("Player/Main Camera")->GetComponent<Recorder>();
    EXPECT_EQ(camera->peer.Get(), rec);
    EXPECT_EQ(engine->FindObject("Target")->GetComponent<Recorder>()->numbers,
              (std::vector<int>{1, 2, 3}));

    // The instance: its name and placement from the scene, the template's content, overrides.
    SceneObject* pickup = engine->FindObject("Pickup");
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->Tag(), "BreakAble");
    EXPECT_EQ(pickup->GetTransform().Position(), Vec3(2, 0, 5));
    EXPECT_EQ(pickup->GetComponent<Recorder>()->label, "pickup");
    // The lid is inactive, as checked below, and this is the one lookup in the test that passes
    // the second argument.
    SceneObject* lid = engine->FindObject("Pickup/Lid", true);
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->ActiveSelf());
    // The reference ends at the lid inside this instance, the same object the path lookup gave.
    EXPECT_EQ(pickup->GetComponent<Recorder>()->other.Get(), lid);
}

// One row of the table below. `name` becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores, as gtest requires. `where` has to be the whole JSON path, while
// `expected` may be any part of the message.
struct BadScene {
    const char* name;
    const char* json;
    const char* where;     // expected JSON path in the message
    const char* expected;  // expected fragment of the message
};

// Carries no state of its own; it only ties the row type to the parameterized test, and each row
// builds a fresh engine.
class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, FailsAsAWholeNamingFilePathAndExpectation) {
    const BadScene& c = GetParam();
    auto engine = MakeEngine();
    engine->StartScene("Plain");
    // Counted once "Plain" is running, so its objects are part of the baseline. Equality at the
    // end then shows both that the failed build released what it made and that the old scene lost
    // nothing.
    const uint32_t objectsBefore = Object::LiveCount();
    // The call log is shared by every Recorder, so it is emptied here to leave only steps caused
    // by the bad load.
    Calls().clear();
    Json doc;
    bool parsed = true;
    try {
        doc = Json::parse(c.json);
    } catch (...) {
        // Parsing is kept apart from loading so that a typo in the table is reported as a broken
        // fixture and cannot pass for the refusal under test.
        parsed = false;
    }
    ASSERT_TRUE(parsed) << "fixture JSON must parse";
    try {
        // The document comes from memory, so the message carries the given name in angle brackets,
        // "<Bad>", where a file load would name the file.
        engine->StartSceneFromJson(doc, "Bad");
        // FAIL returns from the test, so the checks after the catch run only when the load was
        // refused.
        FAIL() << "loaded a bad scene";
    } catch (const LoadError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("<Bad>"), std::string::npos) << msg;
        // The leading "at " and the closing colon pin both ends of the path: an error reported at
        // /objects/0/layer would not satisfy a row that expects /objects/0.
        EXPECT_NE(msg.find(std::string("at ") + c.where + ":"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
    // Nothing half-built: no step ran, no object left over, the old scene still active.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Object::LiveCount(), objectsBefore);
    EXPECT_EQ(engine->ActiveScene().Name(), "Plain");
}

// Each row is valid JSON with one fault in its content. The numeric rows sit beyond what the field
// can hold: 5000000000 exceeds 2147483647, 1e39 exceeds the float limit of about 3.4e38, and
// 4294967297 is 2^32 + 1, which cut to 32 bits would become the valid layer 1, so the range must
// be checked before narrowing. A bad element in a list or vector is reported at the field, without
// its index. The lambda at the end turns each row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneTest,
    ::testing::Values(
        BadScene{"UnknownComponent", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                 "/objects/0/components/0/type", "unknown component type \"Nope\""},
        BadScene{"UnknownField",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","sped":1}]}]})",
                 "/objects/0/components/0/sped", "unknown field \"sped\" of Recorder"},
        BadScene{"WrongType",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","speed":"fast"}]}]})",
                 "/objects/0/components/0/speed", "expected a number"},
        BadScene{"WrongVector", R"({"objects":[{"name":"A","position":[1,2]}]})",
                 "/objects/0/position", "expected an array of 3 numbers"},
        BadScene{
            "MissingReference",
            R"({"objects":[{"name":"A","components":[{"type":"Recorder","other":"Nobody"}]},{"name":"B","components":[{"type":"Recorder"}]}]})",
            "/objects/0/components/0/other", "\"Nobody\" names none"},
        BadScene{
            "ReferenceWithoutComponent",
            R"({"objects":[{"name":"A","components":[{"type":"Recorder","peer":"B"}]},{"name":"B"}]})",
            "/objects/0/components/0/peer", "with a Recorder component"},
        BadScene{"MissingTemplate", R"({"objects":[{"name":"A"},{"template":"NoSuchTemplate"}]})",
                 "/objects/1/template", "names none"},
        BadScene{"UnknownTag", R"({"objects":[{"name":"A","tag":"Enemy"}]})", "/objects/0/tag",
                 "\"Enemy\" is not one"},
        BadScene{"BadLayer", R"({"objects":[{"name":"A","layer":40}]})", "/objects/0/layer",
                 "layer 0..31"},
        BadScene{"UnknownObjectKey", R"({"objects":[{"name":"A","colour":[1,0,0]}]})",
                 "/objects/0/colour", "unknown object key"},
        BadScene{
            "DeepChildError",
            R"({"objects":[{"name":"A","children":[{"name":"B","children":[{"name":"C","components":[{"type":"Recorder","counter":1.5}]}]}]}]})",
            "/objects/0/children/0/children/0/components/0/counter", "expected an integer"},
        BadScene{"BadOverridePath",
                 R"({"objects":[{"template":"Crate","overrides":{"Handle":{"active":false}}}]})",
                 "/objects/0/overrides/Handle", "\"Handle\" names none"},
        BadScene{"NotAnObjectList", R"({"objects":{"name":"A"}})", "/objects", "expected an array"},
        BadScene{
            "IntegerBeyondInt",
            R"({"objects":[{"name":"A","components":[{"type":"Recorder","counter":5000000000}]}]})",
            "/objects/0/components/0/counter",
            "expected an integer from -2147483648 to 2147483647"},
        BadScene{"HugeWholeNumberInAnIntegerField",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","counter":1e30}]}]})",
                 "/objects/0/components/0/counter", "expected an integer from"},
        BadScene{
            "NegativeBeyondIntInAList",
            R"({"objects":[{"name":"A","components":[{"type":"Recorder","numbers":[1,-3000000000]}]}]})",
            "/objects/0/components/0/numbers", "an integer from -2147483648"},
        BadScene{"NumberNoFloatHolds",
                 R"({"objects":[{"name":"A","components":[{"type":"Recorder","speed":1e300}]}]})",
                 "/objects/0/components/0/speed", "expected a number within ±3.4e38"},
        BadScene{"VectorNoFloatHolds", R"({"objects":[{"name":"A","position":[0,1e39,0]}]})",
                 "/objects/0/position", "numbers within ±3.4e38"},
        BadScene{"LayerThatTruncatesToAValidOne",
                 R"({"objects":[{"name":"A","layer":4294967297}]})", "/objects/0/layer",
                 "layer 0..31"},
        BadScene{
            "OverrideIndexBeyondInt",
            R"({"objects":[{"template":"Crate","overrides":{".:Recorder#99999999999":{"label":"x"}}}]})",
            "/objects/0/overrides/.:Recorder#99999999999", "Type#N with N a component index"},
        BadScene{
            "HugeArrayAsATag",
            R"({"objects":[{"name":"A","tag":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]}]})",
            "/objects/0/tag", "an array of 20 values is not one"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.name); });

// Covers two routes: a content error met by a running engine, which is kept for TakeLoadError, and
// a syntax error, which ReadJsonFile throws to its caller.
TEST(SceneLoad, FileErrorsNameTheFileAndPosition) {
    auto engine = MakeEngine();
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    engine->StartScene("Plain");
    // Unlike StartSceneFromJson above, this request does not throw to the caller; the test runs a
    // frame and then collects the message.
    engine->LoadScene("Broken");
    engine->Frame();
    // The echo switch is static and outlives this test, so it is restored before the first ASSERT,
    // whose early return would otherwise skip it.
    ErrorLog::SetEchoToStderr(true);
    auto error = engine->TakeLoadError();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("scenes/Broken.json: at /objects/0/components/0/type"), std::string::npos)
        << *error;
    EXPECT_EQ(engine->ActiveScene().Name(), "Plain");

    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/syntax.json";
    FILE* f = std::fopen(path.c_str(), "w");
    // The comma after "A" is the syntax error, and it stands on the third line of the text, which
    // is the line the message has to name.
    std::fputs("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n", f);
    std::fclose(f);
    try {
        ReadJsonFile(path);
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

// A scene is looked up by its name or number in the project, so text shaped like a path simply
// matches nothing.
TEST(SceneLoad, UnknownSceneNamesAreErrorsNotPaths) {
    auto engine = MakeEngine();
    engine->StartScene("Plain");
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    engine->LoadScene("../../etc/passwd");
    engine->LoadScene(99);
    ErrorLog::SetEchoToStderr(true);
    // One error for each refused request, already logged before any frame runs.
    EXPECT_EQ(capture.Errors().size(), 2u);
    engine->Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), "Plain");
    // Template lookup follows the same rule: the name is not joined to a folder, and no match
    // gives an empty string.
    EXPECT_EQ(engine->GetProject().TemplateFile("../templates/Crate"), "");
}

TEST(SceneLoad, AsyncLoadReportsRealProgressAndSwapsWhenDone) {
    auto engine = MakeEngine();
    engine->StartScene("Plain");
    auto load = engine->LoadSceneAsync(engine->GetProject().SceneNumber("Big"));
    std::vector<float> progress;
    int frames = 0;
    // The cap of 100 turns a stalled load into a failed ASSERT instead of an endless loop.
    // Building 400 objects at 64 a frame takes 7 frames, six full ones and a last one of 16, so a
    // normal load ends far below it. Progress is sampled after each frame, including the one that
    // finishes.
    while (!load->IsDone() && frames < 100) {
        engine->Frame();
        ++frames;
        progress.push_back(load->Progress());
        // The frame that finishes the load also swaps the scene, so the old scene is expected only
        // while the load is still open.
        if (!load->IsDone()) {
            EXPECT_EQ(engine->ActiveScene().Name(), "Plain");
        }
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(engine->ActiveScene().Name(), "Big");
    // 400 objects at 64 a frame: a parse frame, then several build frames with rising progress.
    EXPECT_GE(frames, 7);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A sequence that never moves also counts as sorted, so this asks for a real rise between two
    // neighbouring frames.
    EXPECT_GT(progress[2], progress[1]);
    // The last sample but one must be below 1: full progress is reported only on the frame that
    // swaps.
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine->FindComponents<Recorder>().size(), 200u);
    // Creation steps ran at the swap, first-frame steps the frame after.
    EXPECT_EQ(CallsOf("n199.OnCreate").size(), 1u);
    engine->Frame();
    EXPECT_EQ(CallsOf("n0.OnFirstFrame").size(), 1u);
}

// MakeEngine has no parameter for threaded loading, so the options are filled in by hand. The test
// types must be registered first, because the scene "Big" contains Recorder components.
TEST(SceneLoad, ThreadedAsyncLoadSwapsOnTheMainThread) {
    RegisterTestTypes();
    EngineOptions o;
    o.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/fixtures";
    o.threadedLoading = true;
    Engine engine(std::move(o));
    engine.StartScene("Plain");
    auto load = engine.LoadSceneAsync(engine.GetProject().SceneNumber("Big"));
    // The worker runs on its own: give it up to 20 s of wall-clock time.
    for (int i = 0; i < 20000 && !load->IsDone(); ++i) {
        // Frames have to keep running while the worker loads, since the swap happens inside a
        // frame on this thread. The sleep below keeps the loop from using up its 20000 rounds
        // before the worker is done.
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(engine.ActiveScene().Name(), "Big");
    EXPECT_EQ(engine.FindComponents<Recorder>().size(), 200u);
}
