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

class AutoplayLevels : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayLevels, CompletesWithinItsArrows) {
    const std::string args = std::string("--headless --autoplay --scene ") + GetParam();
    const apptest::ExeRun run = apptest::RunExe(args);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<nlohmann::json> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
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
                         ::testing::Values("L1", "L1-2", "L1-3", "L1-4", "L1-5", "L1-6", "L1-7",
                                           "L1-8", "Shots"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace
