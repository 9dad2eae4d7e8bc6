/*
 * Checks how a clock turns frame steps into time and how a headless host turns seconds into a
 * frame count. The tables pair an input with its expected result, and each row of the clock tables
 * gets a fresh clock so that no time carries over. Negative, NaN, infinite and huge inputs sit
 * beside ordinary ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/HeadlessHost.h"

namespace bd {
namespace {

constexpr Ticks kFrame = kTicksPerSecond / 60;

TEST(ClockTest, TimeScaleStaysInItsRangeAndGameTimeNeverRunsBackwards) {
    struct Case {
        float set;
        float kept;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{std::nanf(""), 0}, Case{inf, 0},
                          Case{250, 100}, Case{1e30f, 100}}) {
        SCOPED_TRACE(c.set);
        Clock clock;
        clock.setTimeScale(c.set);
        EXPECT_EQ(clock.timeScale(), c.kept);
        for (int i = 0; i < 3; ++i) clock.advance(kFrame);
        // The scaled step is rounded to whole ticks on each advance, so the expected sum is three
        // times one rounded step and not the rounded total.
        EXPECT_EQ(clock.gameTicks(), 3 * std::llround(static_cast<double>(kFrame) * c.kept));
    }
}

TEST(ClockTest, RealStepIsClampedToAThirdOfASecond) {
    struct Case {
        Ticks step;
        Ticks counted;
    };
    for (const Case& c :
         {Case{kFrame, kFrame}, Case{kTicksPerSecond, kTicksPerSecond / 3}, Case{-kFrame, 0}}) {
        SCOPED_TRACE(c.step);
        Clock clock;
        clock.advance(c.step);
        EXPECT_EQ(clock.realStepTicks(), c.counted);
        EXPECT_EQ(clock.gameTicks(), c.counted);
        EXPECT_EQ(clock.frame(), 1);
    }
}

TEST(HeadlessHostTest, FramesForASpanOfTime) {
    Engine engine;
    HeadlessHost host(engine, 60);
    struct Case {
        double seconds;
        long long frames;
    };
    const long long most = std::numeric_limits<long long>::max();
    // 8 s at 60 frames a second is 480 frames, and 0.01 s, which is 0.6 of a frame, still counts
    // as 1. Spans too long for the type give its largest value.
    for (const Case& c :
         {Case{8, 480}, Case{0.01, 1}, Case{0, 0}, Case{-1, 0}, Case{std::nan(""), 0},
          Case{1e300, most}, Case{std::numeric_limits<double>::infinity(), most}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(host.framesFor(c.seconds), c.frames);
    }
}

}  // namespace
}  // namespace bd
