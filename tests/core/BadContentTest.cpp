// Whole content folders that are wrong in ways a scene table cannot show: the project file, files
// that are too big, too deep or not files, numbers no double holds, paths leading out of the
// content folder, and templates that contain themselves or fan out past any real scene. Each
// fails at once with a LoadError naming the file, the JSON path and what was allowed, never with
// a crash or a hang.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/core/Log.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

namespace fs = std::filesystem;

// Writes a small content folder to disk for each table row, opens it with a real Engine and checks
// the text of the error that comes back. The fixture gives each test its own temporary folder:
// SetUp creates it, Write fills it with the row's files over a working default project, LoadError
// opens it and returns the message, and TearDown deletes it. The test body then looks for the
// file, path and reason the row names. A separate test at the end covers a scene requested while
// another is running, where the error is stored for collection and the running scene stays.
const char* const kProject =
    R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "tags": ["Player"],
        "layers": {"8": "Player"}, "build": {"physicsStep": 0.02}})";

// `times` must not be negative: cast to size_t it would ask reserve for an impossible size. Zero
// gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// `depth` objects each the only child of the one before.
std::string DeepChildren(int depth) {
    // Each object opens two levels, its own brace and its children array, inside the two of the
    // scene itself. A depth of 2 gives {"objects": [{"name": "A", "children": [{"name": "A",
    // "children": []}]}]}.
    return R"({"objects": [)" + Repeat(R"({"name": "A", "children": [)", depth) +
           Repeat("]}", depth) + "]}";
}

// A template whose children are `copies` instances of `child`.
std::string FanOut(const std::string& child, int copies) {
    // The comma goes before every entry but the first, as JSON allows no trailing one. `child` is
    // pasted in unescaped, so it must be a plain name.
    std::string list;
    for (int i = 0; i < copies; ++i)
        list += std::string(i ? ", " : "") + R"({"template": ")" + child + R"("})";
    return R"({"name": "T", "children": [)" + list + "]}";
}

// `files` is a function so that a row's text, up to 17 MiB of it, is built only while that row's
// test runs, not when the table is registered.
struct BadContent {
    const char* name;
    /// Files of the content folder (relative path to text); the project above unless given.
    std::function<std::map<std::string, std::string>()> files;
    const char* file;      ///< the file the error names (its end)
    const char* where;     ///< the JSON path it names
    const char* expected;  ///< a fragment of what it says was allowed
};

class BadContentTest : public ::testing::TestWithParam<BadContent> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "arrowtime-content-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so they must end the pattern. root_ is set only
        // once the folder exists; after a failure here TearDown gets an empty path and removes
        // nothing.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal here instead of throwing, so leftovers
        // in the temporary folder don't fail a test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void Write(const std::map<std::string, std::string>& files) {
        // Defaults go in first and the row's files replace them by path. A row giving only
        // scenes/S.json keeps kProject, and one giving only project.json keeps the empty scene.
        std::map<std::string, std::string> all = {{"project.json", kProject},
                                                  {"scenes/S.json", R"({"objects": []})"}};
        for (const auto& [path, text] : files) all[path] = text;
        for (const auto& [path, text] : all) {
            // An ofstream creates no folders, so the parents have to exist first.
            fs::create_directories((root_ / path).parent_path());
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the engine reads it. Binary mode keeps the bytes as the row wrote them.
            std::ofstream(root_ / path, std::ios::binary) << text;
        }
    }

    // Opens the project and starts scene "S"; the message of the LoadError either throws.
    std::string LoadError() {
        RegisterTestTypes();
        EngineOptions options;
        options.contentRoot = root_.string();
        // Project errors and scene errors are both caught here, so a row needn't say which call
        // throws. Other exception types escape and fail the test. The catch spells out
        // engine::LoadError because this method's own name hides the type.
        try {
            Engine engine(std::move(options));
            engine.StartScene("S");
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        // An empty string means nothing was thrown, which the test reports as content that loaded.
        return {};
    }

    fs::path root_;
};

TEST_P(BadContentTest, FailsAtOnceNamingFilePathAndWhatIsAllowed) {
    const BadContent& c = GetParam();
    Write(c.files());
    const std::string message = LoadError();
    ASSERT_FALSE(message.empty()) << "the content loaded";
    // The closing ": " pins the whole path: a row expecting "/" isn't satisfied by an error at
    // "/objects". Only the end of the file name is matched, as the temporary folder differs on
    // each run.
    const std::string file = std::string(c.file) + ": at " + c.where + ": ";
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // Rows with a string of 1048576 letters would go far past this limit if the message repeated
    // their input.
    EXPECT_LT(message.size(), 1600u) << "an error line quotes only an excerpt of the input";
}

using Files = std::map<std::string, std::string>;

INSTANTIATE_TEST_SUITE_P(
    Table, BadContentTest,
    ::testing::Values(
        BadContent{"NumberOverflowInAScene",
                   [] {
                       // On the second line a space, {"position": and another space fill columns 1
                       // to 14 and the bracket is column 15, so the number starts at column 16.
                       // 1e400 is beyond a double's largest value, about 1.8e308.
                       return Files{
                           {"scenes/S.json", "{\"objects\": [\n {\"position\": [1e400, 0, 0]}]}"}};
                   },
                   "scenes/S.json", "/", "1e400 overflows at line 2, column 16"},
        BadContent{
            "NumberOverflowInTheProject",
            [] {
                return Files{
                    {"project.json",
                     R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "build": {"x": -1e999}})"}};
            },
            "project.json", "/", "a number a double can hold"},
        BadContent{
            "TemplatesFolderNotAString",
            [] {
                return Files{
                    {"project.json",
                     R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "templates": 5})"}};
            },
            "project.json", "/templates", "expected a templates folder as a path"},
        BadContent{
            "TemplatesFolderOutside",
            [] {
                return Files{
                    {"project.json",
                     R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "templates": "../.."})"}};
            },
            "project.json", "/templates", "inside the content folder"},
        BadContent{"SceneFileOutside",
                   [] {
                       // No such file is written, yet the row expects the path itself to be
                       // refused, not a missing file to be reported.
                       return Files{
                           {"project.json", R"({"scenes": [{"name": "S", "file": "../S.json"}]})"}};
                   },
                   "project.json", "/scenes/0/file", "inside the content folder"},
        BadContent{"SceneFileAbsolute",
                   [] {
                       // Joining an absolute path to a folder with std::filesystem drops the
                       // folder, so this path leads outside without any "..".
                       return Files{{"project.json",
                                     R"({"scenes": [{"name": "S", "file": "/etc/hostname"}]})"}};
                   },
                   "project.json", "/scenes/0/file", "inside the content folder"},
        BadContent{"SceneFileNotAString",
                   [] {
                       return Files{{"project.json", R"({"scenes": [{"name": "S", "file": 7}]})"}};
                   },
                   "project.json", "/scenes/0/file", "expected a scene file as a path"},
        BadContent{"SceneFileAFolder",
                   [] {
                       // Writing x.json is what makes scenes/dir a folder, so the scene entry
                       // names something that exists but can't be read as a file.
                       return Files{
                           {"project.json", R"({"scenes": [{"name": "S", "file": "scenes/dir"}]})"},
                           {"scenes/dir/x.json", "{}"}};
                   },
                   "scenes/dir", "/", "expected a regular file"},
        BadContent{
            "LayerNumberWithJunk",
            [] {
                // Reading only the leading digits would accept this key as layer 1; the whole key
                // has to be a number.
                return Files{
                    {"project.json",
                     R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "layers": {"1junk": "A"}})"}};
            },
            "project.json", "/layers/1junk", "layer number 0..31"},
        BadContent{
            "PhysicsStepNegative",
            [] {
                return Files{
                    {"project.json",
                     R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "build": {"physicsStep": -1}})"}};
            },
            "project.json", "/build/physicsStep", "from 0.001 to 0.1 s, not -1"},
        BadContent{
            "PhysicsStepText",
            [] {
                return Files{
                    {"project.json",
                     R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "build": {"physicsStep": "fast"}})"}};
            },
            "project.json", "/build/physicsStep", "not \"fast\""},
        BadContent{
            "PhysicsStepHuge",
            [] {
                // Unlike 1e400, 1e300 is a valid double, so the range check has to refuse it, and
                // the error names the field instead of "/".
                return Files{
                    {"project.json",
                     R"({"scenes": [{"name": "S", "file": "scenes/S.json"}], "build": {"physicsStep": 1e300}})"}};
            },
            "project.json", "/build/physicsStep", "from 0.001 to 0.1 s"},
        BadContent{"ChildrenFiftyThousandDeep",
                   [] {
                       // This nests 2 * 50000 + 2 = 100002 levels against the 128 allowed.
                       return Files{{"scenes/S.json", DeepChildren(50000)}};
                   },
                   "scenes/S.json", "/", "at most 128 levels"},
        BadContent{"DeepArrayAsATemplateName",
                   [] {
                       // The brackets balance, so the text is well-formed JSON and only its depth
                       // is wrong.
                       return Files{{"scenes/S.json", R"({"objects": [{"template": )" +
                                                          Repeat("[", 100000) +
                                                          Repeat("]", 100000) + "}]}"}};
                   },
                   "scenes/S.json", "/", "at most 128 levels"},
        BadContent{"DeepArrayAsATag",
                   [] {
                       return Files{{"scenes/S.json", R"({"objects": [{"tag": )" +
                                                          Repeat("[", 100000) +
                                                          Repeat("]", 100000) + "}]}"}};
                   },
                   "scenes/S.json", "/", "at most 128 levels"},
        BadContent{"FileTooBig",
                   [] {
                       // Spaces inside an empty array keep the JSON valid, so only the size is at
                       // fault: 17 << 20 is 17825792 bytes, and 16 MiB is 16777216.
                       return Files{{"scenes/S.json",
                                     R"({"objects": [])" + std::string(17 << 20, ' ') + "]}"}};
                   },
                   "scenes/S.json", "/", "at most 16 MiB"},
        BadContent{"TemplateInstancingItselfThrice",
                   [] {
                       return Files{{"templates/Loop.json", FanOut("Loop", 3)},
                                    {"scenes/S.json", R"({"objects": [{"template": "Loop"}]})"}};
                   },
                   "templates/Loop.json", "/children/0/template", "\"Loop\" > \"Loop\" loops"},
        BadContent{"TemplateInstancingItselfTenTimes",
                   [] {
                       return Files{{"templates/Loop.json", FanOut("Loop", 10)},
                                    {"scenes/S.json", R"({"objects": [{"template": "Loop"}]})"}};
                   },
                   "templates/Loop.json", "/children/0/template", "does not contain itself"},
        BadContent{"TwoTemplatesInstancingEachOther",
                   [] {
                       // The scene starts A, A instances B, and B names A again, so the loop
                       // closes in B.json and the error belongs there.
                       return Files{{"templates/A.json", FanOut("B", 2)},
                                    {"templates/B.json", FanOut("A", 2)},
                                    {"scenes/S.json", R"({"objects": [{"template": "A"}]})"}};
                   },
                   "templates/B.json", "/children/0/template", "\"A\" > \"B\" > \"A\" loops"},
        BadContent{"TemplatesFanningOutPastAnyScene",
                   [] {
                       Files files = {{"templates/T6.json", R"({"name": "Leaf"})"},
                                      {"scenes/S.json", R"({"objects": [{"template": "T0"}]})"}};
                       // T0 to T5 each hold ten instances of the next template, down to the leaf
                       // T6. Nothing loops, but full expansion gives 1 + 10 + ... + 1000000 =
                       // 1111111 objects, past the limit of 200000.
                       for (int i = 0; i < 6; ++i)
                           files["templates/T" + std::to_string(i) + ".json"] =
                               FanOut("T" + std::to_string(i + 1), 10);
                       return files;
                   },
                   "scenes/S.json", "/objects", "expected at most 200000 objects"},
        BadContent{"TemplateNameOfAMegabyte",
                   [] {
                       return Files{{"scenes/S.json", R"({"objects": [{"template": ")" +
                                                          std::string(1 << 20, 'x') + "\"}]}"}};
                   },
                   "scenes/S.json", "/objects/0/template", "names none"},
        BadContent{"InvalidUtf8InAString",
                   [] {
                       // The byte 0xff never occurs in UTF-8. It comes after a megabyte of valid
                       // text, so the length check also applies to this message.
                       return Files{{"scenes/S.json", R"({"objects": [{"name": ")" +
                                                          std::string(1 << 20, 'x') + "\xff\"}]}"}};
                   },
                   "scenes/S.json", "/", "ill-formed UTF-8"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.name); });

TEST(SceneList, ASceneTheGameAsksForThatTheListLacksIsALoadError) {
    auto engine = MakeEngine();
    engine->StartScene("Plain");
    LogCapture capture;
    // The echo setting is static and outlives this test, so it is switched back on right after the
    // one call expected to log an error.
    ErrorLog::SetEchoToStderr(false);
    engine->LoadScene("Menu");
    ErrorLog::SetEchoToStderr(true);
    // LoadScene doesn't throw to its caller here; the engine keeps the error until it is taken.
    const auto error = engine->TakeLoadError();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("project.json: at /scenes: "), std::string::npos) << *error;
    EXPECT_NE(error->find("\"Menu\""), std::string::npos) << *error;
    // Runs a frame after the refusal, so that a scene change left pending would show up in the
    // check of the active scene.
    engine->Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), "Plain");
}

}  // namespace
