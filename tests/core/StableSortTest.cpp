// StableSort against the standard library's stable sort: the same order for every length around
// the run and merge boundaries, with many equal keys whose original positions must survive.

#include "platform/engine/core/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Item = std::pair<int, int>;  // key, original position

bool ByKey(const Item& a, const Item& b) {
    return a.first < b.first;
}

std::vector<Item> Items(size_t n, int keys, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> key(0, keys - 1);
    std::vector<Item> items;
    for (size_t i = 0; i < n; ++i) items.emplace_back(key(random), static_cast<int>(i));
    return items;
}

TEST(StableSort, MatchesStdStableSortKeepingEqualKeysInOrder) {
    struct Case {
        int keys;        // distinct keys: few make long runs of equal elements
        bool presorted;  // already in order, reversed otherwise-random input aside
    };
    const Case cases[] = {{1, false}, {3, false}, {50, false}, {1000, false}, {7, true}};
    std::vector<Item> scratch;
    for (const Case& c : cases) {
        for (size_t n : {0, 1, 2, 15, 16, 17, 31, 32, 33, 64, 65, 100, 257}) {
            std::vector<Item> items = Items(n, c.keys, static_cast<unsigned>(n * 31 + c.keys));
            if (c.presorted) std::stable_sort(items.begin(), items.end(), ByKey);
            std::vector<Item> expected = items;
            std::stable_sort(expected.begin(), expected.end(), ByKey);
            StableSort(items.begin(), items.end(), ByKey, scratch);
            EXPECT_EQ(items, expected) << n << " items, " << c.keys << " keys";
        }
    }
}

TEST(StableSort, DescendingInputWithTiesAndAReusedScratch) {
    std::vector<Item> scratch{{9, 9}, {9, 9}};
    std::vector<Item> items;
    for (int i = 0; i < 90; ++i) items.emplace_back(90 - i / 3, i);
    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(), ByKey);
    StableSort(items.begin(), items.end(), ByKey, scratch);
    EXPECT_EQ(items, expected);
}

}  // namespace
}  // namespace engine
