// Bad input through the real executable: command lines, scripts, content and settings files
// that once crashed, hung, lost a player's progress or were silently accepted. Each ends with its
// status (1 for content, 2 for options and script lines) and one clear line, before the first
// frame where it can be known then.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/engine/core/StoredSettings.h"
#include "tests/app/ExeRun.h"

namespace {

namespace fs = std::filesystem;
using apptest::ExeRun;
using apptest::RunExe;

// A folder of the test's own, removed afterwards.
class ExeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern is a writable string and dir_ is
        // taken from it only after the call. A failed assertion here keeps the test body from
        // running.
        std::string pattern = (fs::temp_directory_path() / "arrowtime-exe-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal instead of throwing, so a leftover file
        // does not turn into a test failure.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Parent folders are made first, so a name may hold subfolders. The stream is a temporary
    // closed at the semicolon, which puts the text in the file before the path reaches a command
    // line.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // A copy of the test fixtures' content folder with `change` applied to it.
    std::string Content(const std::function<void(const fs::path&)>& change) {
        // The folder name is fixed, so a test can hold one copy at a time: fs::copy reports an
        // error for a file that already exists. A caller with several cases removes each copy
        // before asking for the next.
        const fs::path root = dir_ / "content";
        fs::copy(std::string(ARROWTIME_SOURCE_DIR) + "/tests/fixtures", root,
                 fs::copy_options::recursive);
        change(root);
        return root.string();
    }

    fs::path dir_;
};

std::string Fixtures() {
    return std::string("--content ") + ARROWTIME_SOURCE_DIR + "/tests/fixtures";
}

TEST_F(ExeTest, BadScriptsAndOptionsAreRefusedBeforeTheFirstFrame) {
    struct Case {
        const char* script;  ///< null: no script
        const char* options;
        const char* error;
    };
    const Case cases[] = {
        {"nan key Space tap\n", "", "expected a time in seconds"},
        {"1e400 key Space tap\n", "", "not \"1e400\""},
        {"0 quit\n5000 nonsense\n", "", "script line 2: 5000 nonsense: unknown command"},
        {"0 pointer -2 down 0.5 0.5\n", "", "expected a pointer id from -1 (the mouse) to 99"},
        {"0 aim Recorder#99999999999\n", "", "expected Type#i with i from 0 to 2147483647"},
        {nullptr, "--seconds nan", "--seconds: expected seconds above 0"},
        {nullptr, "--dt 1e-300", "--dt: expected seconds per frame"},
        {nullptr, "--frames 99999999999999999999", "--frames: expected a frame count"},
        {nullptr, "--size 1280x720junk", "--size: expected WIDTHxHEIGHT"},
        {nullptr, "--settings ''", "--settings: expected a settings file"},
        {nullptr, "--screenshot shot.png", "--screenshot: only for a run in a window"},
        {nullptr, "--watch Recorder#99999999999.label", "expected Type#i with i from 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script ? c.script : c.options);
        // Every case watches time.real, so a run that got as far as a frame would have something
        // to print. The check for empty output below rests on that.
        std::string args = Fixtures() + " --headless --scene Plain --watch time.real " + c.options;
        // A row with a null script gets no --script at all, so its error has to come from the
        // option it names.
        if (c.script) args += " --script " + Write("script.txt", c.script);
        const ExeRun run = RunExe(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "no frame ran";
    }
    // A script naming a folder, and a scene of no name.
    EXPECT_EQ(RunExe(Fixtures() + " --headless --script " + dir_.string()).status, 2);
    // The shell turns '' into an empty word, so --scene does receive a value and it is the value
    // that is refused.
    EXPECT_EQ(RunExe(Fixtures() + " --headless --scene ''").status, 2);
}

TEST_F(ExeTest, BadContentEndsTheRunWithStatusOneNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"overflowing number",
         [](const fs::path& root) {
             // Opening the stream truncates the copied scene, so this text replaces it whole.
             // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308.
             std::ofstream(root / "scenes/Plain.json")
                 << R"({"objects": [{"position": [1e400, 0, 0]}]})";
         },
         "scenes/Plain.json: at /: expected a number a double can hold; 1e400 overflows"},
        {"templates not a folder name",
         [](const fs::path& root) {
             std::ofstream(root / "project.json")
                 << R"({"scenes": [{"name": "Plain", "file": "scenes/Plain.json"}], "templates": 5})";
         },
         "project.json: at /templates: expected a templates folder"},
        {"a template containing itself ten times",
         [](const fs::path& root) {
             std::string copies;
             // Joins ten references to Crate with commas, the first (i = 0) without one, to make
             // Crate its own child ten times over. Following them would take 10 objects, then 100,
             // then 1000 and so on without end, so the run can only finish if the loader notices
             // the cycle.
             for (int i = 0; i < 10; ++i)
                 copies += std::string(i ? "," : "") + R"({"template": "Crate"})";
             std::ofstream(root / "templates/Crate.json")
                 << R"({"name": "Crate", "children": [)" + copies + "]}";
             std::ofstream(root / "scenes/Plain.json") << R"({"objects": [{"template": "Crate"}]})";
         },
         "templates/Crate.json: at /children/0/template: expected a template that does not "
         "contain itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = Content(c.change);
        const ExeRun run = RunExe("--content " + content + " --headless --scene Plain --frames 2");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // Content() needs the folder gone before the next case, and each case must start from
        // unchanged fixtures.
        fs::remove_all(content);
    }
}

TEST_F(ExeTest, TextThatIsNotUtf8PrintsAsValidJsonLines) {
    // A script line under --log, and a stored string that is not UTF-8.
    const std::string settings = (dir_ / "settings.db").string();
    // The literal is split because a hex escape takes every hex digit after it: "\xffB" would be
    // read as one escape. The store object is a temporary, so the test no longer holds it when the
    // game starts.
    engine::StoredSettings(settings).SetString("Name",
                                               "A\xff"
                                               "B");
    const ExeRun run =
        RunExe(Fixtures() + " --headless --scene Plain --frames 3 --log --settings " + settings +
               " --watch settings.Name --script " + Write("script.txt", "0.02 scene \"Pl\xff\"\n"));
    EXPECT_EQ(run.status, 2) << "the scene is unknown, found when the line runs";
    // The lone byte 0xFF comes back as U+FFFD, which is EF BF BD in UTF-8. The script's quotes are
    // escaped once for JSON and once more for C++.
    EXPECT_NE(run.out.find("\"cmd\":\"0.02 scene \\\"Pl\xef\xbf\xbd\\\"\""), std::string::npos)
        << run.out;
    // The same store without the script: nothing ends this run early, so the status must be 0 and
    // the replaced byte can only come from the stored string.
    const ExeRun watch = RunExe(Fixtures() + " --headless --scene Plain --frames 3 --settings " +
                                settings + " --watch settings.Name");
    EXPECT_EQ(watch.status, 0);
    EXPECT_NE(watch.out.find("\"settings.Name\":\"A\xef\xbf\xbd"
                             "B\""),
              std::string::npos)
        << watch.out;
}

// A player's store: progress, gems and "Version1" as the game writes them.
void WritePlayerFile(const std::string& path) {
    // The settings object goes out of scope on return, so callers can open the file themselves
    // afterwards. Seven gems differ from the two that a first start gives, so a store that was
    // reset by mistake shows up in the count.
    engine::StoredSettings settings(path);
    settings.SetInt("Version1", 1);
    settings.SetInt("L1", 1);
    settings.SetInt("BlueDiamonds", 7);
}

// Runs raw SQL on the file, past StoredSettings, to put it in states the game's own setters are
// not used for here. The ASSERT leaves only this function; the calling test carries on.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(ExeTest, ADamagedVersion1KeepsThePlayersProgress) {
    const std::string settings = (dir_ / "settings.db").string();
    WritePlayerFile(settings);
    // Puts text where SetInt stored a number, and leaves the other rows alone.
    Exec(settings, "UPDATE settings SET value = 'one' WHERE key = 'Version1'");
    const ExeRun run = RunExe("--headless --frames 3 --settings " + settings +
                              " --watch settings.BlueDiamonds --watch settings.L1");
    EXPECT_EQ(run.status, 0);
    // Both values are looked for in one string, so they must appear in the same watch line: the 7
    // gems and the unlocked level as WritePlayerFile stored them.
    EXPECT_NE(run.out.find(R"("values":{"settings.BlueDiamonds":7,"settings.L1":1})"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("unreadable value under \"Version1\""), std::string::npos) << run.err;
}

TEST_F(ExeTest, AFirstStartWhileAnotherProcessHoldsTheLockLosesNoWrite) {
    const std::string settings = (dir_ / "settings.db").string();
    WritePlayerFile(settings);
    // Removes the rows but keeps the table, so the game finds a store with no Version1 in it and
    // the lock below has an existing database to act on.
    Exec(settings, "DELETE FROM settings");
    // This test's process holds the write lock through the game's first start (before its first
    // frame) and lets go once the game has printed its first frame's line.
    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open(settings.c_str(), &lock), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // leave the game free to store its values meanwhile.
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string errFile = (dir_ / "stderr.txt").string();
    const std::string cmd = std::string(ARROWTIME_EXE) + " --headless --frames 120 --every 1 " +
                            "--watch settings.Version1 --settings " + settings + " 2>" + errFile;
    // RunExe returns only after the game has exited, but here the lock must be released while it
    // runs, so the test holds the pipe itself. The pipe carries standard output only; standard
    // error goes to a file.
    FILE* game = popen(cmd.c_str(), "r");
    ASSERT_NE(game, nullptr);
    char first[512] = {};
    // Blocks until the first line arrives or the output ends, which is what orders the game's
    // first frame before the release of the lock.
    const bool printed = std::fgets(first, sizeof first, game) != nullptr;
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
    std::string rest;
    // Reads on to the end of the output so the game cannot stall on a full pipe or lose its reader
    // before it exits.
    for (char buf[512]; std::fgets(buf, sizeof buf, game);) rest += buf;
    const int status = pclose(game);
    // Checked only now, so that a game that printed nothing has still been waited for and the lock
    // is already released.
    ASSERT_TRUE(printed);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream errIn(errFile);
    const std::string err((std::istreambuf_iterator<char>(errIn)),
                          std::istreambuf_iterator<char>());
    EXPECT_NE(err.find("tries again on later frames"), std::string::npos) << err;
    EXPECT_NE(err.find("reached"), std::string::npos) << err;
    // Opened after the game has exited, so these values are what it left in the file and not
    // something it still held in memory.
    engine::StoredSettings after(settings);
    EXPECT_EQ(after.GetInt("Version1"), 1);
    EXPECT_EQ(after.GetInt("BlueDiamonds"), 2);
    EXPECT_EQ(after.GetInt("L0"), 1);
    // The fallback of -1 tells a stored 0 from a missing key: L69 must have been written as
    // locked.
    EXPECT_EQ(after.GetInt("L69", -1), 0);
}

TEST_F(ExeTest, AWindowOfAnySizeDrawsItsInterfaceForThatSizeAndAnUnwritableShotFails) {
    // The shell's "command -v" exits with a nonzero status when Xvfb is not installed, and the
    // test is then skipped rather than failed.
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    const std::string shot = (dir_ / "shot.png").string();
    const ExeRun run =
        RunExe(Fixtures() + " --scene Plain --size 800x600 --screenshot " + shot + " --at 0.1",
               ARROWTIME_WITH_DISPLAY);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(run.err.find("pointers will miss"), std::string::npos) << run.err;

    // A folder no file can be made in (refused before the run, or when the frame is written
    // where the check lets it through, as for root).
    const ExeRun unwritable =
        RunExe(Fixtures() + " --scene Plain --screenshot /proc/self/shot.png --at 0.1",
               ARROWTIME_WITH_DISPLAY);
    // Both routes, refusal up front and failure at writing time, must give the same status and
    // name the path, so the test need not know which was taken.
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("/proc/self/shot.png"), std::string::npos) << unwritable.err;
}

}  // namespace
