/*
 * Checks the conversion between calendar dates and tick counts, the parsing of dates and zone
 * offsets, and the clocks built on them. Ticks count from the start of year 1, ten million to a
 * second. The settable clock is moved by hand and compared exactly, while the system clock can
 * only be held to wide bounds.
 */
#include <gtest/gtest.h>

#include "platform/core/LocalClock.h"

namespace bd {
namespace {

using calendar::DateTime;

TEST(CalendarTest, KnownDatesHaveTheirTickCounts) {
    struct Case {
        DateTime dt;
        std::int64_t ticks;
    };
    // 1 March 2000 lies 11,017 days after 1 January 1970, which holds only if 2000 has a 29
    // February. The last row is the start of the final second, 9,999,999 ticks before the largest
    // count.
    for (const Case& c :
         {Case{{1, 1, 1, 0, 0, 0}, 0}, Case{{1970, 1, 1, 0, 0, 0}, 621'355'968'000'000'000},
          Case{{2000, 3, 1, 0, 0, 0}, 630'874'656'000'000'000},
          Case{{9999, 12, 31, 23, 59, 59}, calendar::kMaxTicks - 9'999'999}}) {
        SCOPED_TRACE(calendar::formatIso(c.dt));
        EXPECT_EQ(calendar::toTicks(c.dt), c.ticks);
        EXPECT_EQ(calendar::fromTicks(c.ticks), c.dt);
    }
}

TEST(CalendarTest, EveryDayOfALeapCenturyRoundTrips) {
    // The range runs to the end of 2100 and so takes in 2000, a leap year, and 2100, which is not
    // one.
    for (std::int64_t day = calendar::toTicks({1999, 1, 1}) / calendar::kTicksPerDay;
         day < calendar::toTicks({2101, 1, 1}) / calendar::kTicksPerDay; ++day) {
        // 12345 s puts the time at 03:25:45, so hours, minutes and seconds are all non-zero.
        const std::int64_t ticks = day * calendar::kTicksPerDay + 12345 * calendar::kTicksPerSecond;
        ASSERT_EQ(calendar::toTicks(calendar::fromTicks(ticks)), ticks);
    }
}

TEST(CalendarTest, ParsesOnlyValidDateTimes) {
    EXPECT_EQ(calendar::parseIso("2024-02-29T23:59:59"), (DateTime{2024, 2, 29, 23, 59, 59}));
    // Each text breaks one rule: no such day, month 13, a space for the T, hour 24, a one-digit
    // month, no text, year 0.
    for (const char* bad :
         {"2023-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01 12:00:00",
          "2026-01-01T24:00:00", "2026-1-01T12:00:00", "", "0000-01-01T00:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(calendar::parseIso(bad));
    }
    EXPECT_EQ(calendar::parseOffset("+05:30"), 19'800 * calendar::kTicksPerSecond);
    EXPECT_EQ(calendar::parseOffset("-08:00"), -28'800 * calendar::kTicksPerSecond);
    EXPECT_FALSE(calendar::parseOffset("05:30"));
    EXPECT_FALSE(calendar::parseOffset("+5:30"));
}

TEST(SettableLocalClockTest, ZoneChangeKeepsTheInstantAndRealTimeMovesIt) {
    SettableLocalClock clock;
    clock.setLocalNow(calendar::toTicks({2026, 1, 1, 12, 0, 0}));
    const std::int64_t utc = clock.utcNowTicks();
    clock.setOffset(*calendar::parseOffset("+02:00"));
    EXPECT_EQ(clock.utcNowTicks(), utc);
    // UTC stays at 12:00, so an offset of two hours shows 14:00 on the local clock.
    EXPECT_EQ(calendar::fromTicks(clock.localNowTicks()), (DateTime{2026, 1, 1, 14, 0, 0}));
    // 60 frames of 1/60 s, in engine ticks, is one calendar second exactly.
    for (int i = 0; i < 60; ++i) clock.advanceReal(kTicksPerSecond / 60);
    EXPECT_EQ(clock.utcNowTicks(), utc + calendar::kTicksPerSecond);
}

TEST(SystemLocalClockTest, NowIsNearTheSystemClock) {
    SystemLocalClock clock;
    const std::int64_t now = clock.utcNowTicks();
    // A count from 1970 instead of year 1 would fall far short of this bound.
    EXPECT_GT(now, calendar::toTicks({2020, 1, 1}));
    const std::int64_t offset = clock.offsetTicksAt(now);
    // No zone in use is further than 14 hours from UTC.
    EXPECT_LE(std::abs(offset), 14 * 3600 * calendar::kTicksPerSecond);
}

}  // namespace
}  // namespace bd
