#include <gtest/gtest.h>

#include <cmath>

#include "platform/kits/DriveModel.h"

namespace bd::test {
namespace {

constexpr float kDt = 1.0f / 60;

// Seconds and metres to reach `until` (or a standstill) from `speed` with these pedals.
struct Rolled {
    float seconds = 0, metres = 0, speed = 0;
};
Rolled roll(const DriveSpec& spec, DrivePedals pedals, float speed, float slope, bool reverse,
         float seconds) {
    Rolled r{0, 0, speed};
    for (; r.seconds < seconds; r.seconds += kDt) {
        r.speed = nextSpeed(spec, pedals, r.speed, slope, reverse, kDt);
        r.metres += r.speed * kDt;
    }
    return r;
}

TEST(DriveModel, AHeavyBusPullsAwaySlowlyAndTopsOutNearOneHundred) {
    const DriveSpec spec;
    const Rolled tenSeconds = roll(spec, {1, 0, 0}, 0, 0, false, 10);
    EXPECT_GT(tenSeconds.speed * 3.6f, 45);  // 0 to 50 km/h takes about ten seconds
    EXPECT_LT(tenSeconds.speed * 3.6f, 65);
    const Rolled flatOut = roll(spec, {1, 0, 0}, 0, 0, false, 180);
    EXPECT_GT(flatOut.speed * 3.6f, 95);
    EXPECT_LE(flatOut.speed * 3.6f, 100);
    // Reverse is slow.
    const Rolled back = roll(spec, {1, 0, 0}, 0, 0, true, 30);
    EXPECT_LT(back.speed, 0);
    EXPECT_GT(back.speed * 3.6f, -15.01f);
}

TEST(DriveModel, FullBrakeStopsWithinTheBrakingDistanceAndNeverReverses) {
    const DriveSpec spec;
    for (float kmh : {20.0f, 50.0f, 80.0f, 100.0f}) {
        SCOPED_TRACE(kmh);
        const float v = kmh / 3.6f;
        const Rolled stop = roll(spec, {0, 1, 0}, v, 0, false, 20);
        EXPECT_EQ(stop.speed, 0);
        EXPECT_LE(stop.metres, brakingDistance(spec, v) + v * kDt);
        // A bus brakes as hard as its tyres allow, not harder: not under 2/3 of the distance.
        EXPECT_GT(stop.metres, brakingDistance(spec, v) * 0.66f);
    }
    // Reversing, the brake stops it too without driving it forward.
    EXPECT_EQ(roll(spec, {0, 1, 0}, -3, 0, true, 5).speed, 0);
}

TEST(DriveModel, TheSlopeSlowsAClimbAndTheBrakesHoldAStandingBus) {
    const DriveSpec spec;
    const float fivePercent = 0.05f;
    const Rolled flat = roll(spec, {1, 0, 0}, 0, 0, false, 20);
    const Rolled uphill = roll(spec, {1, 0, 0}, 0, fivePercent, false, 20);
    EXPECT_LT(uphill.speed, flat.speed * 0.9f);
    EXPECT_GT(uphill.speed, 0);
    // Standing on the slope with the brake on, it stays; with nothing on, it rolls back.
    EXPECT_EQ(roll(spec, {0, 1, 0}, 0, fivePercent, false, 5).speed, 0);
    EXPECT_LT(roll(spec, {0, 0, 0}, 0, fivePercent, false, 5).speed, 0);
    // Coasting downhill it picks up speed.
    EXPECT_GT(roll(spec, {0, 0, 0}, 5, -fivePercent, false, 5).speed, 5);
}

TEST(DriveModel, TheSteeringLockFallsWithSpeed) {
    const DriveSpec spec;
    float last = steerLock(spec, 0);
    EXPECT_FLOAT_EQ(last, spec.steerLockAtRest);
    // Manoeuvring speeds keep full lock; past them it falls.
    EXPECT_FLOAT_EQ(steerLock(spec, 10 / 3.6f), spec.steerLockAtRest);
    for (float kmh : {30.0f, 50.0f, 80.0f, 100.0f}) {
        const float lock = steerLock(spec, kmh / 3.6f);
        EXPECT_LT(lock, last) << kmh;
        last = lock;
    }
    EXPECT_LT(last, 5);  // at 100 km/h a touch of the wheel is a lane change, not a turn
    // Full lock at speed corners no harder than a bus can stand (about 0.4 g).
    for (float kmh : {20.0f, 50.0f, 100.0f}) {
        const float v = kmh / 3.6f;
        const float lateral = v * yawRate(spec, v, steerLock(spec, v)) / 57.2957795f;
        EXPECT_LT(lateral, 0.41f * 9.81f) << kmh;
    }
}

TEST(DriveModel, SteeringInputIsShapedBySensitivityAndFullInputIsFullLock) {
    const DriveSpec spec;
    const float lock = steerLock(spec, 0);
    EXPECT_FLOAT_EQ(steerTarget(spec, 1, 0, 0.35f), lock);
    EXPECT_FLOAT_EQ(steerTarget(spec, -1, 0, 1.0f), -lock);
    // Half input: gentle turns less than half the lock, the sharpest setting exactly half.
    EXPECT_LT(steerTarget(spec, 0.5f, 0, 0.35f), 0.5f * lock * 0.8f);
    EXPECT_FLOAT_EQ(steerTarget(spec, 0.5f, 0, 1.0f), 0.5f * lock);
    EXPECT_LT(steerTarget(spec, 0.5f, 0, 0.2f), steerTarget(spec, 0.5f, 0, 0.6f));
    EXPECT_EQ(steerTarget(spec, NAN, 0, 0.5f), 0);
    EXPECT_FLOAT_EQ(steerTarget(spec, 3, 0, 0.5f), lock);
}

// A key held for `seconds` from `held` at `kmh`, then what the steering has come to.
float holdKey(float held, float key, float sensitivity, float seconds, float kmh) {
    for (float t = 0; t < seconds - kDt / 2; t += kDt)
        held = followSteering(held, key, sensitivity, kmh / 3.6f, kDt);
    return held;
}

TEST(DriveModel, KeysBringTheSteeringInAtTheSensitivitysPaceAndLetItGoFaster) {
    struct Case {
        const char* what;
        float from, key, sensitivity, seconds, kmh, low, high;
    };
    const Case cases[] = {
        {"a tap, at the default", 0, 1, 0.35f, 0.2f, 20, 0.15f, 0.25f},
        {"held, at the default: full within a second", 0, 1, 0.35f, 1.0f, 20, 1, 1},
        {"a tap, at the gentlest", 0, -1, 0.1f, 0.2f, 20, -0.2f, -0.14f},
        {"a tap, at the quickest: near full", 0, 1, 1.0f, 0.2f, 20, 0.75f, 0.85f},
        {"let go from full at 30 km/h: back in a third of the time", 1, 0, 0.35f, 0.33f, 30, 0, 0.05f},
        {"let go from full at 10 km/h: back in the time it took", 1, 0, 0.35f, 0.5f, 10, 0.4f, 0.55f},
        {"let go from full at a crawl: most of it kept for a while", 1, 0, 0.35f, 0.5f, 2, 0.7f, 0.8f},
        {"the other key from full at a crawl: across the centre fast", 1, -1, 0.35f, 0.33f, 2, -0.05f, 0.05f},
        {"a stray value is clamped", 0, 5, 1.0f, 1.0f, 20, 1, 1},
        {"no value lets go", 0.5f, NAN, 0.35f, 1.0f, 30, 0, 0},
    };
    for (const Case& c : cases) {
        const float got = holdKey(c.from, c.key, c.sensitivity, c.seconds, c.kmh);
        EXPECT_GE(got, c.low) << c.what;
        EXPECT_LE(got, c.high) << c.what;
    }
    EXPECT_EQ(followSteering(0.3f, 1, 0.35f, 5, 0), 0.3f) << "no time, no change";
}

TEST(DriveModel, TheBodyLeansOutOfTheTurnWithinItsLimit) {
    const DriveSpec spec;
    EXPECT_EQ(bodyRoll(spec, 0, 30), 0);
    const float right = bodyRoll(spec, 10, 20);
    EXPECT_GT(right, 0);
    EXPECT_FLOAT_EQ(bodyRoll(spec, 10, -20), -right);
    EXPECT_FLOAT_EQ(bodyRoll(spec, 30, 90), spec.maxRoll);
}

}  // namespace
}  // namespace bd::test
