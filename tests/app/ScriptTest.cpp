// Input scripts: parsing, timing against frames, the built-in commands and their errors.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Script.h"
#include "app/Types.h"
#include "platform/engine/input/InputSystem.h"
#include "tests/core/Recorder.h"

using namespace enginetest;

namespace {

// Checks how script text becomes timed lines and how a runner turns those lines into engine input
// or an error. Parse feeds the text through an in-memory stream to ParseScript, and a ScriptRunner
// is built on the result. From there a test either calls Check, which needs no engine, or
// alternates BeforeFrame with Engine::Frame so that the input is in place before the frame that
// reads it. Errors are optional strings matched by substring, so the tables hold just the part
// that tells one error from another.
std::vector<app::ScriptLine> Parse(const std::string& text) {
    std::istringstream in(text);
    return app::ParseScript(in);
}

}  // namespace

TEST(Script, SplitsQuotedNamesAndKeepsFileOrderAmongEqualTimes) {
    const auto lines =
        Parse("# a comment\n\n0.5 press \"Bullet Time\"\n0.25 key Space down\n0.5 release Fire\n");
    ASSERT_EQ(lines.size(), 3u);
    // Numbers count from 1 and include comments and blanks: the 0.25 line is fourth in the text,
    // yet comes first once sorted by time.
    EXPECT_EQ(lines[0].number, 4);
    // The two 0.5 lines must stay in file order; swapping equal times could put a release ahead of
    // its press.
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"press", "Bullet Time"}));
    EXPECT_EQ(lines[2].words, (std::vector<std::string>{"release", "Fire"}));
    EXPECT_EQ(lines[1].time, 0.5);
}

TEST(Script, MalformedLinesFailWhenReachedNamingTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"0 nonsense\n", "script line 1: 0 nonsense: unknown command \"nonsense\""},
        {"\n\nsoon key Space down\n",
         "script line 3: soon key Space down: expected a time in seconds"},
        {"0 key \"Space down\n", "script line 1: 0 key \"Space down: unclosed double quote"},
        {"0 key NoSuchKey tap\n", "unknown key \"NoSuchKey\""},
        {"0 key Space press\n", "expected down, up or tap"},
        {"0 pointer 1 down 0.5\n", "expected pointer ID down|move|up X Y"},
        {"0 scene Nowhere\n", "unknown scene \"Nowhere\""},
        {"0 quit now\n", "expected quit with no arguments"},
        {"0.5\n", "expected TIME COMMAND ARGS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto engine = MakeEngine();
        engine->StartScene("Plain");
        // No commands are added here, so these errors come from what the runner knows by itself:
        // key, pointer, scene and quit.
        app::ScriptRunner runner(Parse(c.script));
        // Sixty frames cover one second of script time, past the latest time in the table, 0.5.
        // The loop ends at the first error.
        for (int frame = 1; frame <= 60 && !runner.Error(); ++frame) {
            runner.BeforeFrame(*engine, frame / 60.0);
            engine->Frame();
        }
        // Has to be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(runner.Error().has_value());
        EXPECT_NE(runner.Error()->find(c.error), std::string::npos) << *runner.Error();
    }
}

TEST(Script, EveryLineIsCheckedBeforeTheFirstFrameWhateverItsTime) {
    struct Case {
        const char* script;
        const char* error;
    };
    const std::string longName(10'000'000, 'x');
    // Case holds bare pointers, so this string needs a name and a life as long as the table's; a
    // temporary would be gone before the loop read it.
    const std::string longLine = "0 key " + longName + " tap\n";
    const Case cases[] = {
        {"0 quit\nnan key Space tap\n", "script line 2: nan key Space tap: expected a time"},
        {"5 quit\n4 nonsense\n1x quit\n", "script line 2: 4 nonsense: unknown command"},
        {"inf quit\n", "expected a time in seconds, 0 or more, not \"inf\""},
        {"1e400 quit\n", "not \"1e400\""},
        {"1x quit\n", "not \"1x\""},
        {"-0.5 quit\n", "not \"-0.5\""},
        {"0x10 quit\n", "not \"0x10\""},
        {"100000 nonsense\n", "script line 1: 100000 nonsense: unknown command \"nonsense\""},
        {"9 key Space\n", "expected key NAME down|up|tap"},
        {"9 key NoSuchKey tap\n", "unknown key \"NoSuchKey\""},
        {"9 pointer -2 down 0.5 0.5\n", "expected a pointer id from -1 (the mouse) to 99"},
        {"9 pointer 99999999999 down 0.5 0.5\n", "expected a pointer id from -1"},
        {"9 pointer 100 down 0.5 0.5\n", "expected a pointer id from -1"},
        {"9 pointer 1.5 down 0.5 0.5\n", "expected a pointer id from -1"},
        {"9 pointer 1 down nan 0.5\n", "expected screen fractions X Y"},
        {"9 scene\n", "expected scene NAME"},
        {"9 quit now\n", "expected quit with no arguments"},
        {"9 click\n", "expected click OBJECT"},
        {"9 drag Volume loud\n", "expected a number for the slider's value, not \"loud\""},
        {"9 press Fire Zoom\n", "expected press BUTTON"},
        {"9 look 10 inf\n", "expected look angles in degrees"},
        {"9 aim Target 1.5\n", "expected a draw from 0 to 1"},
        {"9 aim Weapon#99999999999\n", "expected Type#i with i from 0 to 2147483647"},
        {longLine.c_str(), "unknown key \"xxx"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters because the last script runs to over ten million, which would swamp
        // a failure's output.
        SCOPED_TRACE(std::string(c.script).substr(0, 60));
        app::ScriptRunner runner(Parse(c.script));
        // Must precede Check: a command word that is not registered is reported as unknown, while
        // rows such as look and aim expect errors about their arguments.
        app::AddScriptCommands(runner);
        const auto error = runner.Check();
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        EXPECT_LT(error->size(), 400u) << "the line and its words are quoted in short";
    }
}

TEST(Script, NamesOfObjectsButtonsAndScenesAreLookedUpOnlyWhenTheLineRuns) {
    // Check is given no engine, so there is nothing to look these names up in, and a scene line
    // may bring the objects in later. Key names differ: the test above expects an unknown one to
    // fail at once.
    app::ScriptRunner runner(
        Parse("0 click B1\n0 drag Volume 0.5\n0 press Jump\n0 aim Nobody\n0 aim Gizmo#3\n"
              "0 scene Later\n1 quit\n"));
    app::AddScriptCommands(runner);
    EXPECT_EQ(runner.Check(), std::nullopt);
}

TEST(Script, CommandsRunAtTheStartOfTheFirstFrameAtOrPastTheirTimeAndATapIsOneFrame) {
    // With 0.1 s steps the seven frames start at script times 0.1 to 0.7. The tap due at 0.25
    // misses frame 2 (0.2) and runs in frame 3 (0.3); the pointer line due at 0.5 runs in frame 5.
    auto engine = MakeEngine(0.1);
    engine->StartScene("Plain");
    auto& input = engine->Service<InputSystem>();
    const KeyCode space = InputSystem::KeyFromName("Space");
    app::ScriptRunner runner(Parse("0.25 key Space tap\n0.5 pointer 2 down 0.25 0.5\n"));
    std::vector<int> downFrames, heldFrames, upFrames;
    for (int frame = 1; frame <= 7; ++frame) {
        runner.BeforeFrame(*engine, frame * 0.1);
        engine->Frame();
        // Read after Frame, so each list records what game code could see during that frame.
        if (input.KeyDown(space)) downFrames.push_back(frame);
        if (input.KeyHeld(space)) heldFrames.push_back(frame);
        if (input.KeyUp(space)) upFrames.push_back(frame);
        if (frame == 5) {
            ASSERT_EQ(input.PointerEvents().size(), 1u);
            EXPECT_EQ(input.PointerEvents()[0].id, 2);
            // Screen fractions scale by the screen's size: 0.25 × 1280 = 320 and 0.5 × 720 = 360.
            EXPECT_EQ(input.PointerEvents()[0].position, Vec2(320, 360));  // 1280 × 720 screen
        }
    }
    EXPECT_FALSE(runner.Error().has_value());
    EXPECT_EQ(downFrames, (std::vector<int>{3}));  // first frame at or past 0.25 s
    EXPECT_EQ(heldFrames, (std::vector<int>{3}));
    // One tap line spans two frames: down and held in frame 3, up in frame 4, with no held state
    // left in the second.
    EXPECT_EQ(upFrames, (std::vector<int>{4}));
}
