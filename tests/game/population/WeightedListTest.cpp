/*
 * Draws from a two-item list under a fixed seed and compares the second item's share with the
 * expected one, then checks how drawing has rewritten the weights in place. A list without items
 * is tested separately.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/population/WeightedList.h"

namespace {

TEST(WeightedListTest, DrawsFollowTheRunningSumsWithLeftoverToTheLastItem) {
    struct Case {
        float first, second;
        double secondShare;  // expected share of the second item
    };
    const Case cases[] = {
        {0.2f, 0.3f, 0.8},  // 0.3 plus the unassigned 0.5
        {0.7f, 0.7f, 0.3},  // the running sum passes 1: only 0.3 is left for it
    };
    for (const auto& c : cases) {
        oc::EngineConfig config;
        config.seed = 42;
        oc::Engine engine(config);
        WeightedList<int> list;
        list.items = {{1, c.first}, {2, c.second}};
        constexpr int kDraws = 20000;
        int seconds = 0;
        for (int i = 0; i < kDraws; ++i) seconds += list.GetRandom() == 2;
        EXPECT_NEAR(static_cast<double>(seconds) / kDraws, c.secondShare, 0.015) << c.first << " / " << c.second;
        // Drawing turns 0.2 and 0.3 into the running sums 0.2 and 0.5 and appends an entry of 1. A
        // size still at 3 after 20000 draws shows that the sums are not built again.
        ASSERT_EQ(list.items.size(), 3u) << "running sums once, closed at 1";
        EXPECT_FLOAT_EQ(list.items[1].weight, c.first + c.second);
        EXPECT_FLOAT_EQ(list.items[2].weight, 1.0f);
    }
}

TEST(WeightedListTest, AnEmptyListAnswersTheDefault) {
    oc::Engine engine;
    WeightedList<int> list;
    EXPECT_EQ(list.GetRandom(), 0);
    EXPECT_TRUE(list.empty());
}

}  // namespace
