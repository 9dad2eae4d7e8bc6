// The real-time loop's beat, with the times handed in.
#include "platform/window/FramePacer.h"

#include <gtest/gtest.h>

#include <limits>

namespace bd::window {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(FramePacer, FramesOnTimeKeepTheBeat) {
    FramePacer p(60);
    EXPECT_EQ(p.beginFrame(10.0), 0.0);  // the first frame has no step before it
    // Drawn in 5 ms, the loop sleeps the rest of the frame.
    EXPECT_NEAR(p.sleepAfter(10.005), kFrame - 0.005, 1e-9);
    EXPECT_NEAR(p.beginFrame(10.0 + kFrame), kFrame, 1e-9);
    // Woken a little late, the next frame still starts on the beat, not a frame after.
    EXPECT_NEAR(p.beginFrame(10.0 + 2 * kFrame + 0.002), kFrame + 0.002, 1e-9);
    EXPECT_NEAR(p.sleepAfter(10.0 + 2 * kFrame + 0.004), kFrame - 0.004, 1e-9);
}

TEST(FramePacer, ALateFrameDoesNotMakeTheNextOnesRush) {
    FramePacer p(60);
    p.beginFrame(0);
    // A frame that took 100 ms: the step says so, and the next frame gets a whole period.
    EXPECT_NEAR(p.beginFrame(0.1), 0.1, 1e-9);
    EXPECT_NEAR(p.sleepAfter(0.1 + 0.002), kFrame - 0.002, 1e-9);
    EXPECT_EQ(p.sleepAfter(0.5), 0.0);
}

TEST(FramePacer, TimeAwayInTheBackgroundIsNoStep) {
    FramePacer p(60);
    p.beginFrame(0);
    p.resume(30);
    EXPECT_NEAR(p.beginFrame(30 + kFrame), kFrame, 1e-9);
}

TEST(FramePacer, ABadRateFallsBackTo60) {
    for (double fps : {0.0, -5.0, std::numeric_limits<double>::infinity()}) EXPECT_NEAR(FramePacer(fps).period(), kFrame, 1e-12);
    EXPECT_NEAR(FramePacer(30).period(), 1.0 / 30, 1e-12);
}

}  // namespace
}  // namespace bd::window
