// Every level of the shipped content played end to end by `arrowtime --headless --autoplay`:
// it completes within its arrows (so the girl was never hit), a line per shot, and the same
// lines on a second run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ExeRun.h"

namespace {

std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

struct Level {
    const char* name;
    int sceneNumber;
};

void PrintTo(const Level& level, std::ostream* os) {
    *os << level.name;
}

class AutoplayLevels : public ::testing::TestWithParam<Level> {};

TEST_P(AutoplayLevels, CompletesWithinItsArrows) {
    const Level& level = GetParam();
    // What the game itself decided: the unlock key it wrote and the panel it opened.
    const std::string unlockKey = "settings.L" + std::to_string(level.sceneNumber);
    const std::string args = std::string("--headless --autoplay --scene ") + level.name +
                             " --watch " + unlockKey + " --watch LevelCompletedPanel:active";
    const apptest::ExeRun run = apptest::RunExe(args);
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<nlohmann::json> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2u);
    const nlohmann::json watched = lines.back()["values"];
    lines.pop_back();
    EXPECT_EQ(watched[unlockKey], 1) << watched;
    EXPECT_EQ(watched["LevelCompletedPanel:active"], true) << watched;
    const nlohmann::json& outcome = lines.back();
    EXPECT_EQ(outcome["outcome"], "completed") << outcome;
    const int shots = outcome["arrows"].get<int>();
    ASSERT_EQ(static_cast<int>(lines.size()), shots + 1) << "a line per shot, then the outcome";
    for (int i = 0; i < shots; ++i) {
        EXPECT_EQ(lines[i]["shot"], i + 1);
        EXPECT_TRUE(lines[i]["target"].is_string() && lines[i]["broken"].is_boolean()) << lines[i];
    }
    // The run goes on 5 s of real time past the outcome, then ends.
    EXPECT_EQ(apptest::RunExe(args).out, run.out) << "the same run prints the same lines";
}

INSTANTIATE_TEST_SUITE_P(FirstWorld, AutoplayLevels,
                         ::testing::Values(Level{"L1", 1}, Level{"L1-2", 2}, Level{"L1-3", 3},
                                           Level{"L1-4", 4}, Level{"L1-5", 5}, Level{"L1-6", 6},
                                           Level{"L1-7", 7}, Level{"L1-8", 8}, Level{"Shots", 10}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace
