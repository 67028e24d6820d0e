// The autoplay bot on small ranges built from the game's real templates (RigCommandsTest's
// range): it completes a level, runs out of arrows, leads a moving target, and spends no gem.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "tests/app/RangeFixture.h"

namespace {

using apptest::RangeOptions;

// One range and the result the bot must reach on it. arrowsUsed also fixes the number of output
// lines, and targetsBroken is counted from the shot lines, not from the scene.
struct Case {
    const char* name;
    RangeOptions range;
    const char* outcome;
    int arrowsUsed;
    int targetsBroken;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class AutoplayTest : public ::testing::TestWithParam<Case> {};

// Uses ordered_json, which keeps keys as they were written, so comparing the result checks the
// field order of the output as well as the names.
std::vector<std::string> Keys(const nlohmann::ordered_json& line) {
    std::vector<std::string> keys;
    for (auto& [key, value] : line.items()) keys.push_back(key);
    return keys;
}

// Plays the range twice, each time with a new engine and bot, checks every line of output, then
// compares the two runs.
TEST_P(AutoplayTest, PlaysTheLevelToItsOutcomeWithALinePerShot) {
    const Case& c = GetParam();
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        engine::LogCapture log;
        auto engine = apptest::MakeRange(c.range);
        std::vector<std::string> lines;
        // The callback holds lines by reference, so lines must be declared before the bot and
        // outlive it.
        app::Autoplay bot([&](const std::string& line) { lines.push_back(line); });
        // At most 5400 frames, 90 s at 60 per second, so a bot that never finishes fails the
        // Finished check below instead of hanging the test.
        for (int frame = 1; frame <= 90 * 60 && !bot.Finished(); ++frame) {
            // The bot acts before the frame and looks at its result afterwards, so both calls must
            // surround the same Frame().
            bot.BeforeFrame(*engine);
            engine->Frame();
            bot.AfterFrame(*engine);
        }
        EXPECT_EQ(bot.Error(), "");
        EXPECT_TRUE(bot.Finished());
        // Stops here on a wrong count, since lines.back() below needs at least one line. Three
        // arrows give four lines.
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.arrowsUsed) + 1)
            << "a line per shot and the outcome";
        int broken = 0;
        // Leaves out the last line, the outcome; adding to i avoids the wrap that size() - 1 would
        // give on an empty list.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const auto shot = nlohmann::ordered_json::parse(lines[i]);
            EXPECT_EQ(Keys(shot),
                      (std::vector<std::string>{"t", "frame", "shot", "target", "broken"}));
            EXPECT_EQ(shot["shot"], static_cast<int>(i) + 1);
            EXPECT_TRUE(engine->FindObject(shot["target"].get<std::string>(), true))
                << shot["target"];
            broken += shot["broken"].get<bool>() ? 1 : 0;
        }
        EXPECT_EQ(broken, c.targetsBroken);
        const auto outcome = nlohmann::ordered_json::parse(lines.back());
        EXPECT_EQ(Keys(outcome),
                  (std::vector<std::string>{"t", "frame", "outcome", "arrows", "game"}));
        EXPECT_EQ(outcome["outcome"], c.outcome);
        EXPECT_EQ(outcome["arrows"], c.arrowsUsed);
        // The loop ends in the frame that finishes the bot, so the engine's clock still shows the
        // frame and game time that the outcome line reported.
        EXPECT_EQ(outcome["frame"].get<long long>(), engine->Clock().frame);
        EXPECT_DOUBLE_EQ(outcome["game"].get<double>(), engine->Clock().game);
        // Gems are the player's to spend, never the bot's.
        EXPECT_EQ(engine->Settings().GetInt("BlueDiamonds", 0), c.range.blueGems);
        for (auto& e : log.Errors()) ADD_FAILURE() << e;
        runs.push_back(lines);
    }
    // Whole lines are compared, times and frame numbers included, so any dependence on real time
    // or unseeded chance shows up here.
    EXPECT_EQ(runs[0], runs[1]);  // deterministic
}

// Range values are arrows, targets and, where given, gems; a target's last number is its speed. In
// ArrowsOver one arrow meets two targets, so one breaks and the level ends with two lines of
// output.
const Case kCases[] = {
    {"Completed",
     {10, {{"Near", {-2, 0, 6}}, {"Middle", {3, 0, 12}}, {"Far", {-1, 0, 20}}}},
     "completed",
     3,
     3},
    {"ArrowsOver", {1, {{"Near", {-2, 0, 6}}, {"Far", {3, 0, 14}}}}, "arrows over", 1, 1},
    // A moving target is met where the arrow finds it.
    {"MovingTarget", {2, {{"Still", {-2, 0, 8}}, {"Moving", {3, 0, 12}, 0.6f}}}, "completed", 2, 2},
    // Gems held are not spent: the bow runs dry and the level ends with arrows over.
    {"SpendsNoGems", {1, {{"Near", {-2, 0, 6}}, {"Far", {3, 0, 14}}}, 1}, "arrows over", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Ranges, AutoplayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
