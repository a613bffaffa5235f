/*
 * Checks the random source and the shuffle bag by drawing from fixed seeds, so that a failure
 * repeats from run to run. Draws must stay within their bounds and also come close to both ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, RangesKeepTheirEndsAndTheSameSeedRepeats) {
    oc::Random r(7);
    std::set<int> ints;
    bool low = false, high = false;
    for (int i = 0; i < 20000; ++i) {
        // The int overload leaves out its upper end, so only 3, 4 and 5 may appear; the float
        // overload below may return its upper end.
        const int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        ints.insert(v);
        const float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const auto d = r.InsideUnitCircle();
        ASSERT_LE(d.x * d.x + d.y * d.y, 1.0001f);
        low = low || u < 0.001f;
        high = high || u > 0.999f;
    }
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5}));
    EXPECT_TRUE(low && high);
    EXPECT_EQ(r.Range(5, 5), 5);
    // A reversed range gives its first argument, as the empty range above does.
    EXPECT_EQ(r.Range(5, 2), 5);

    oc::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, AShuffleBagDrawsEachItemOncePerRound) {
    oc::Random r(3);
    oc::ShuffleBag<int> bag({1, 2, 3, 4, 5});
    for (int round = 0; round < 4; ++round) {
        // A multiset keeps repeats, so an item drawn twice in one round would show.
        std::multiset<int> seen;
        for (int i = 0; i < 5; ++i) seen.insert(bag.Next(r));
        EXPECT_EQ(seen, (std::multiset<int>{1, 2, 3, 4, 5}));
    }
}

}  // namespace
