// The girl's pose table: exact scene-name matching and the single-precision speeds.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/targets/PoseTable.h"

namespace {

using game::FindPose;

// One scene name and the row the lookup should give for it. Null and 0 are this table's own marks
// for absence, so a row that really held a speed of 0 could not be written as a case here.
struct PoseCase {
    const char* scene;
    const char* trigger;  ///< null: no row
    float speed;          ///< 0: no speed set
};

void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << '"' << c.scene << '"';
}

class PoseTableTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseTableTest, MatchesTheSceneNameExactly) {
    const PoseCase& c = GetParam();
    const game::PoseRow* row = FindPose(c.scene);
    // Cases without a row end here, before anything reads through the null pointer.
    if (!c.trigger) {
        EXPECT_EQ(row, nullptr);
        return;
    }
    // ASSERT rather than EXPECT: a missing row must stop the test before the lines below
    // dereference it.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->trigger, c.trigger);
    if (c.speed == 0) {
        EXPECT_FALSE(row->speed.has_value());
    } else {
        ASSERT_TRUE(row->speed.has_value());
        EXPECT_EQ(*row->speed, c.speed);  // the same float, not merely close
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PoseTableTest,
    ::testing::Values(PoseCase{"L4-2", "BellyDanceFull", 1.7f}, PoseCase{"L1-6", "JumpingUp", 0},
                      PoseCase{"L8-3", "Dribble", 0.45f}, PoseCase{"L7-5", "FIghtIdle", 0.5f},
                      PoseCase{"L2-6", "JazzDance", 0.6f}, PoseCase{"L9-7", "JumpingUp", 0.7f},
                      PoseCase{"Shots", "CanCan", 0},
                      // Levels without a row, a case mismatch, a trailing space.
                      PoseCase{"L3", nullptr, 0}, PoseCase{"L9-4", nullptr, 0},
                      PoseCase{"l4-2", nullptr, 0}, PoseCase{"L4-2 ", nullptr, 0},
                      PoseCase{"shots", nullptr, 0}, PoseCase{"", nullptr, 0}));

// Walks the whole table and collects names in sets; insert's `second` is false for a name already
// there, which reports the repeated scene. 56 scenes share 21 triggers, so a new row raises the
// first count, and the second only when its trigger is new.
TEST(PoseTable, HoldsEveryLevelOnceWithItsTriggers) {
    std::set<std::string> scenes, triggers;
    for (const game::PoseRow& row : game::PoseTable()) {
        EXPECT_TRUE(scenes.insert(std::string(row.scene)).second) << row.scene << " repeats";
        triggers.insert(std::string(row.trigger));
    }
    EXPECT_EQ(scenes.size(), 56u);
    EXPECT_EQ(triggers.size(), 21u);
}

}  // namespace
