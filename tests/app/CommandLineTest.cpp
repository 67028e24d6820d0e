// The command line: every value checked against its range and form, options a mode would ignore
// refused, and good command lines turned into the run's options.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Splits on whitespace without a shell, so quotes do not group words. Only a bare '' is special
// and becomes an empty argument: "--scene ''" gives two words, the second empty.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
    return words;
}

// The variant holds the options of an accepted line, or the exit status when the parser wants the
// program to end. err is kept in both cases so a failed check can show it.
struct Parsed {
    std::variant<app::CommandLine, int> result;
    std::string err;
};

// "content" stands in as the default content folder, which the good-line test looks for later. The
// error text is read after the parse has filled the stream; what goes to out is dropped.
Parsed Parse(const std::string& line) {
    std::ostringstream out, err;
    auto result = app::ParseCommandLine(Words(line), "content", out, err);
    return {std::move(result), err.str()};
}

TEST(CommandLine, RefusesValuesOutOfRangeOrMalformedAndOptionsTheModeIgnores) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each row should have one thing wrong, so the message can be tied to it. "--every 0" comes
    // with a --watch because without one the complaint could be about the missing watch, as in the
    // "--every 1" row. The row with --dt 0.00001 uses the smallest step allowed: 1000000 s /
    // 0.00001 s is 100000000000 frames, over the limit of 1000000000 although each value is in
    // range alone.
    const Case cases[] = {
        {"--headless --seconds nan", "--seconds: expected seconds above 0"},
        {"--headless --seconds inf", "--seconds: expected seconds above 0"},
        {"--headless --seconds -1", "not \"-1\""},
        {"--headless --seconds 1e400", "--seconds"},
        {"--headless --frames 0", "--frames: expected a frame count from 1 to 1000000000"},
        {"--headless --frames -5", "--frames"},
        {"--headless --frames 99999999999999999999", "--frames"},
        {"--headless --frames 2x", "--frames"},
        {"--headless --dt inf", "--dt: expected seconds per frame from 1e-05 to 1"},
        {"--headless --dt 1e-300", "--dt"},
        {"--headless --dt 0", "--dt"},
        {"--headless --seconds 1000000 --dt 0.00001", "makes more than 1000000000 frames"},
        {"--headless --size 1280x720junk", "--size: expected WIDTHxHEIGHT"},
        {"--headless --size 0x720", "--size"},
        {"--headless --size 1280x", "--size"},
        {"--headless --settings ''", "--settings: expected a settings file"},
        {"--headless --scene ''", "--scene: expected the name of a scene"},
        {"--headless --script ''", "--script: expected a script file"},
        {"--headless --content ''", "--content"},
        {"--headless --seed -1", "--seed: expected a whole number"},
        {"--headless --every 0 --watch time.real", "--every: expected seconds above 0"},
        {"--headless --every 1", "add a --watch PATH"},
        {"--headless --screenshot shot.png", "--screenshot: only for a run in a window"},
        {"--headless --at 2", "--at: only for a run in a window"},
        {"--headless --fullscreen", "--fullscreen: only for a run in a window"},
        {"--dt 0.1", "--dt: only for a headless run"},
        {"--seconds 5", "--seconds: only for a headless run"},
        {"--frames 5", "--frames: only for a headless run"},
        {"--log", "--log: only for a headless run"},
        {"--at 2", "--at: gives the time of a --screenshot"},
        {"--screenshot shot.png --at nan", "--at: expected seconds from 0 to 1000000"},
        {"--screenshot /nonexistent-folder/shot.png", "\"/nonexistent-folder\" is not a folder"},
        {"--screenshot /tmp", "\"/tmp\" is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed parsed = Parse(c.line);
        // Must be an ASSERT: std::get<int> on the next line throws if the line was accepted.
        ASSERT_TRUE(std::holds_alternative<int>(parsed.result));
        EXPECT_EQ(std::get<int>(parsed.result), app::kExitBadInput);
        // A substring match, so rows that give just an option's name check that the message names
        // it and leave its wording open.
        EXPECT_NE(parsed.err.find(c.error), std::string::npos) << parsed.err;
    }
}

TEST(CommandLine, GoodLinesBecomeTheRunsOptions) {
    const Parsed headless = Parse(
        "--headless --scene L1 --seconds 2.5 --dt 0.02 --size 640x480 --seed 7 --watch time.real "
        "--every 0.5 --settings s.db --log");
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(headless.result)) << headless.err;
    // Refers into the variant inside headless, so that object has to stay alive and unchanged for
    // the checks below.
    const app::CommandLine& h = std::get<app::CommandLine>(headless.result);
    EXPECT_TRUE(h.headless);
    EXPECT_EQ(h.headlessOptions.scene, "L1");
    EXPECT_EQ(h.headlessOptions.seconds, 2.5);
    // 0.02 has no exact binary form; the equality holds because the text and the literal round to
    // the same double. A value that passed through float would fail here.
    EXPECT_EQ(h.headlessOptions.dt, 0.02);
    EXPECT_EQ(h.headlessOptions.width, 640);
    EXPECT_EQ(h.headlessOptions.height, 480);
    EXPECT_EQ(h.headlessOptions.seed, 7u);
    // A flag beside the number, since the seed's value alone could not show whether the option was
    // given.
    EXPECT_TRUE(h.headlessOptions.seedGiven);
    EXPECT_EQ(h.headlessOptions.every, 0.5);
    EXPECT_EQ(h.headlessOptions.settings, "s.db");
    EXPECT_TRUE(h.headlessOptions.log);
    // The line has no --content, so this is the default that Parse handed in.
    EXPECT_EQ(h.headlessOptions.contentRoot, "content");

    // The counterpart of the refused rows: --at is accepted because a --screenshot goes with it,
    // and "shot.png" names no folder that could be missing.
    const Parsed windowed = Parse("--scene L1 --size 800x600 --screenshot shot.png --at 3.2");
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(windowed.result)) << windowed.err;
    const app::WindowedOptions& w = std::get<app::CommandLine>(windowed.result).windowedOptions;
    EXPECT_EQ(w.width, 800);
    EXPECT_EQ(w.screenshot, "shot.png");
    EXPECT_EQ(w.screenshotAt, 3.2);
    EXPECT_EQ(w.settings, "") << "no --settings: the player's own store";

    // The desktop runs take scripts and watches too.
    EXPECT_TRUE(std::holds_alternative<app::CommandLine>(
        Parse("--scene L1 --script s.txt --watch time.real --every 1").result));
}

}  // namespace
