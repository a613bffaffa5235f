/*
 * Checks calendar dates turned into text and day numbers and back, and a clock whose date comes
 * from the device or from a fixed value.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"

namespace {

TEST(WallClock, ShortDateTextRoundTripsAndCountsDays) {
    // Chosen at edges: day zero, a leap day, a year's end, the day after 29 February 2000, and a
    // date before 1970, where the day number is negative.
    const oc::CivilDate cases[] = {{1970, 1, 1}, {2024, 2, 29}, {2026, 12, 31}, {2000, 3, 1}, {1969, 12, 31}};
    for (const auto& d : cases) {
        SCOPED_TRACE(d.ShortDateText());
        EXPECT_EQ(oc::CivilDate::ParseShortDate(d.ShortDateText()), d);
        EXPECT_EQ(oc::CivilDate::FromDayNumber(d.DayNumber()), d);
    }
    EXPECT_EQ(oc::CivilDate({1970, 1, 1}).DayNumber(), 0);
    EXPECT_EQ(oc::CivilDate({2026, 12, 31}).AddDays(1), (oc::CivilDate{2027, 1, 1}));
    EXPECT_EQ(oc::CivilDate({2024, 3, 1}).AddDays(-1), (oc::CivilDate{2024, 2, 29}));
    EXPECT_EQ(oc::CivilDate({2026, 1, 5}).ShortDateText(), "2026-01-05");
    // Besides empty text: a one-digit month, month 13, 29 February in a common year, slashes, ten
    // characters without separators, and a letter in the day.
    for (const char* bad : {"", "2026-1-05", "2026-13-01", "2025-02-29", "2026/01/05", "20260105xx", "2026-01-0a"})
        EXPECT_FALSE(oc::CivilDate::ParseShortDate(bad)) << bad;
}

TEST(WallClock, TodayCanBeFixedForTests) {
    oc::Engine engine;
    oc::WallClock& clock = engine.time().wallClock();
    EXPECT_FALSE(clock.isFixed());
    const oc::CivilDate device = clock.Today();
    // The device date changes, so only its form can be checked.
    EXPECT_TRUE(oc::CivilDate::ParseShortDate(device.ShortDateText()));
    clock.SetToday({2030, 6, 1});
    EXPECT_EQ(clock.Today(), (oc::CivilDate{2030, 6, 1}));
    clock.UseDeviceDate();
    EXPECT_FALSE(clock.isFixed());
}

}  // namespace
