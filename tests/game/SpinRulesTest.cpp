/*
 * Pins three functions down by value: the wheel segment for an angle, the countdown text for a
 * number of remaining ticks, and the age read from a text. Tables hold the edge cases and print
 * the failing input, so a new rule is mostly one more row. A sweep over the full turn backs up the
 * segment table, since rows alone could miss a gap between shares.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "Scripts/ProfileAge.h"
#include "Scripts/SpinRules.h"
#include "platform/core/LocalClock.h"

namespace bd::test {
namespace {

TEST(SpinSegment, TheDrawnAngleBeyondFiveTurnsPicksTheSegment) {
    struct Case {
        float drawn;
        std::size_t segments;
        std::optional<std::size_t> segment;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values just under a boundary survive the added turns: floats of this size are at most
    // 0.00025 apart, so 44.999 + 1800 stays below 1845.
    const Case cases[] = {
        {0.0f, 8, 0},           {44.999f, 8, 0},
        {45.0f, 8, 1},          {100.0f, 8, 2},
        {359.99f, 8, 7},        {360.0f, 8, 0},  // a full extra turn is the start again
        {359.9f, 7, 6},         {180.0f, 1, 0},
        {250.0f, 3, 2},         {100.0f, 0, std::nullopt},  // no prizes, no segment
        {nan, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        // The function takes the whole turn, extra turns included: 100 + 1800 goes in, 100 is what
        // counts, and 100 / 45 = 2.2 gives segment 2 of 8.
        EXPECT_EQ(spinSegment(c.drawn + kSpinExtraTurns, c.segments), c.segment)
            << c.drawn << " of " << c.segments;
    }
}

TEST(SpinSegment, EverySegmentIsReachedOnlyFromItsOwnShare) {
    // A ninth of the wheel each: step through it and see each angle land in its share.
    constexpr std::size_t n = 9;
    // A step of 0.25 is exact in binary, so r gathers no rounding error over the 1440 angles.
    for (float r = 0.0f; r < 360.0f; r += 0.25f) {
        const auto segment = spinSegment(r + kSpinExtraTurns, n);
        ASSERT_TRUE(segment.has_value());
        ASSERT_LT(*segment, n);
        // The 0.01 lets an angle on a boundary fall to either side: at r = 40 both segment 0 and
        // segment 1 pass.
        EXPECT_LE(static_cast<float>(*segment) * 40.0f, r + 0.01f) << r;
        EXPECT_GT(static_cast<float>(*segment + 1) * 40.0f, r - 0.01f) << r;
    }
}

TEST(SpinCountdownText, ShowsHoursOfTheDayMinutesAndTruncatedSeconds) {
    constexpr std::int64_t sec = calendar::kTicksPerSecond;
    struct Case {
        std::int64_t remaining;
        const char* text;
    };
    // Whole days drop out and fractions are cut, not rounded: 1 day 2:03:04.9 reads 02:03:04. A
    // time already past reads as zero.
    const Case cases[] = {
        {24 * 3600 * sec - 1, "23:59:59"},
        {24 * 3600 * sec - sec - 1, "23:59:58"},
        {1, "00:00:00"},
        {59 * sec + sec / 2, "00:00:59"},
        {3600 * sec, "01:00:00"},
        {calendar::kTicksPerDay + (2 * 3600 + 3 * 60 + 4) * sec + 9 * sec / 10, "02:03:04"},
        {400 * calendar::kTicksPerDay + 5 * sec, "00:00:05"},
        {-5 * sec, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(spinCountdownText(c.remaining), c.text) << c.remaining;
}

TEST(ParseAge, OnlyAWhole32BitNumberIsAnAge) {
    struct Case {
        const char* text;
        std::optional<int> age;
    };
    // Leading zeros stay decimal, so "0042" is 42 and not octal 34. One past the int range fails,
    // and so does a number too long for 64 bits.
    const Case cases[] = {
        {"42", 42},
        {"0042", 42},
        {"-5", -5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"4-2", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseAge(c.text), c.age) << '"' << c.text << '"';
}

}  // namespace
}  // namespace bd::test
