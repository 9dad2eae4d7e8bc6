#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CarFollowing.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"

namespace bd::test {
namespace {

TEST(CarFollowing, BrakesForWhatIsAheadAndAcceleratesOnFreeRoad) {
    const FollowSpec spec;
    struct Case {
        const char* name;
        float v, gap, leader;
        bool accelerates;
    };
    const Case cases[] = {
        {"free road from a standstill", 0, INFINITY, 0, true},
        {"far behind a car at the same speed", 10, 200, 10, true},
        {"closing on a standing car", 14, 40, 0, false},
        {"standing at the minimum gap", 0, 2.5f, 0, false},
        {"at the safe gap behind a car as fast", 10, 2.5f + 14, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float a = followAcceleration(spec, c.v, 14, c.gap, c.leader);
        EXPECT_EQ(a > 0, c.accelerates) << a;
        EXPECT_GE(a, -spec.hardestBrake);
        EXPECT_LE(a, spec.acceleration);
    }
    // Smooth: closing on a standing car from far away, it brakes gently first.
    EXPECT_GT(followAcceleration(spec, 14, 14, 80, 0), -spec.comfortBrake);
}

TEST(TrafficLights, PhasesTakeTurnsWithAmberAndAllRedBetween) {
    int bothGreen = 0;
    for (double t = 0; t < 2 * TrafficLightCycle::kPeriod; t += 0.25) {
        const LightColour a = trafficLightColour(0, t), b = trafficLightColour(1, t);
        if (a == LightColour::Green && b != LightColour::Red) ++bothGreen;
        if (b == LightColour::Green && a != LightColour::Red) ++bothGreen;
    }
    EXPECT_EQ(bothGreen, 0);
    EXPECT_EQ(trafficLightColour(0, 1), LightColour::Green);
    EXPECT_EQ(trafficLightColour(0, 17), LightColour::Amber);
    EXPECT_EQ(trafficLightColour(0, 20), LightColour::Red);
    EXPECT_EQ(trafficLightColour(1, 22), LightColour::Green);
    EXPECT_EQ(trafficLightColour(0, NAN), LightColour::Red);
}

// A bus (standing where the test puts it) and a traffic container with the test's network.
class TrafficTest : public ::testing::Test {
  protected:
    void load(TrafficNetwork net, int cars, Vec3 busAt = {0, 0, -1000}) {
        engine.scenes().addToBuild("Roads", [this, net, cars, busAt](Scene& s) {
            SceneObject& b = s.createRoot("bus");
            b.setPosition(busAt);
            b.addComponent<Body>();
            b.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2.5f, 3, 12});
            bus = &b.addComponent<VehicleController>();
            container = &s.createRoot("TrafficSpawnedVehicles");
            traffic = &container->addComponent<TrafficSystem>();
            traffic->network = net;
            traffic->maxCars = cars;
            traffic->removeRadius = 1000;
        });
        engine.start();
    }
    // One straight lane along +Z from the origin.
    static TrafficNetwork straight(float length, int phase = -1, float stopAt = 0) {
        TrafficNetwork net;
        TrafficLane lane;
        lane.from = {0, 0, 0};
        lane.to = {0, 0, length};
        lane.lightPhase = phase;
        lane.stopAt = stopAt;
        net.lanes.push_back(lane);
        return net;
    }
    // A square block of four streets, both ways, each lane leading on round the block.
    static TrafficNetwork block(float side) {
        TrafficNetwork net;
        const Vec3 c[4] = {{0, 0, 0}, {0, 0, side}, {side, 0, side}, {side, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            TrafficLane ahead;
            ahead.from = c[i];
            ahead.to = c[(i + 1) % 4];
            ahead.next = {(i + 1) % 4 * 2};
            TrafficLane back;
            back.from = c[(i + 1) % 4];
            back.to = c[i];
            back.next = {(i + 3) % 4 * 2 + 1};
            net.lanes.push_back(ahead);
            net.lanes.push_back(back);
        }
        return net;
    }
    // The smallest bumper-to-bumper gap between neighbours on one lane.
    float smallestGap() const {
        float least = INFINITY;
        const auto& cars = traffic->cars();
        for (std::size_t i = 0; i < cars.size(); ++i) {
            for (std::size_t j = 0; j < cars.size(); ++j) {
                if (i == j || cars[i].lane != cars[j].lane || cars[j].s < cars[i].s) continue;
                least = std::min(least, cars[j].s - cars[i].s - TrafficSystem::kCarLength);
            }
        }
        return least;
    }

    Engine engine;
    HeadlessHost host{engine, 60};
    VehicleController* bus = nullptr;
    SceneObject* container = nullptr;
    TrafficSystem* traffic = nullptr;
};

TEST_F(TrafficTest, AQueueBehindAStoppingCarNeverClosesBelowTheMinimumGap) {
    // The bus stands in the lane ahead; six cars come up on it at speed, fairly close.
    load(straight(2000), 6, {0, 0, 360});
    for (int k = 0; k < 6; ++k) ASSERT_TRUE(traffic->addCar(0, 300 - 12.0f * k, 14));
    const float minGap = traffic->follow.minGap;
    float least = INFINITY;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        host.runFrames(1);
        least = std::min(least, smallestGap());
    }
    ASSERT_EQ(traffic->carCount(), 6u);
    EXPECT_GE(least, minGap - 1e-3f);
    for (const auto& car : traffic->cars()) EXPECT_LT(car.speed, 0.05f);
}

TEST_F(TrafficTest, ACarStopsForAStandingBusInItsLaneAndPullsAwayGraduallyWhenItGoes) {
    load(straight(2000), 1, {0, 0, 400});
    ASSERT_TRUE(traffic->addCar(0, 100, 13));
    host.runSeconds(40);
    ASSERT_EQ(traffic->carCount(), 1u);
    const auto& car = traffic->cars().front();
    EXPECT_LT(car.speed, 0.05f);
    // Its front stays short of the bus's back (400 - 6).
    EXPECT_LE(car.s + TrafficSystem::kCarLength / 2, 394.0f);
    EXPECT_GT(car.s + TrafficSystem::kCarLength / 2, 380.0f);
    // The bus drives off the road: the car takes a moment, then picks up speed bit by bit.
    bus->object().setPosition({50, 0, 400});
    host.runSeconds(0.3);
    EXPECT_LT(traffic->cars().front().speed, 0.05f);
    host.runSeconds(1.5);
    const float after = traffic->cars().front().speed;
    EXPECT_GT(after, 0.1f);
    EXPECT_LT(after, 2.5f);
    host.runSeconds(10);
    EXPECT_GT(traffic->cars().front().speed, after * 3);
}

TEST_F(TrafficTest, ACarBesideTheBusKeepsDriving) {
    // The bus stands 4 m to the side of the lane (the next lane over): no reason to stop.
    load(straight(2000), 1, {4, 0, 300});
    ASSERT_TRUE(traffic->addCar(0, 100, 13));
    host.runSeconds(30);
    ASSERT_EQ(traffic->carCount(), 1u);
    EXPECT_GT(traffic->cars().front().s, 350);
    EXPECT_GT(traffic->cars().front().speed, 10);
}

TEST_F(TrafficTest, ACarWaitsAtARedLightAndGoesOnGreen) {
    // Phase 1 is red until 21 s into the cycle.
    load(straight(2000, 1, 300), 1, {0, 0, 200});
    ASSERT_TRUE(traffic->addCar(0, 150, 13));
    bus->object().setPosition({30, 0, 200});  // near, off the road
    host.runSeconds(20);
    ASSERT_EQ(traffic->carCount(), 1u);
    const auto& car = traffic->cars().front();
    EXPECT_LT(car.speed, 0.05f);
    EXPECT_LE(car.s + TrafficSystem::kCarLength / 2, 300.01f);
    EXPECT_GT(car.s + TrafficSystem::kCarLength / 2, 295.0f);
    host.runSeconds(4);
    EXPECT_GT(traffic->cars().front().s, 299 - TrafficSystem::kCarLength / 2);
    EXPECT_LT(traffic->cars().front().speed, 5);  // pulling away, not at once at top speed
}

TEST_F(TrafficTest, TrafficStaysWithinItsLimitAroundTheBusAndGoesWithItsContainer) {
    load(block(150), 10, {75, 0, 75});
    std::size_t most = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        host.runFrames(1);
        most = std::max(most, traffic->carCount());
    }
    EXPECT_EQ(most, 10u);
    EXPECT_EQ(container->childCount(), 10u);
    // Far from the bus no car is kept.
    traffic->removeRadius = 280;
    bus->object().setPosition({5000, 0, 5000});
    host.runFrames(2);
    EXPECT_EQ(traffic->carCount(), 0u);
    bus->object().setPosition({75, 0, 75});
    host.runSeconds(5);
    ASSERT_GT(traffic->carCount(), 0u);
    std::vector<Handle<SceneObject>> cars;
    for (const auto& car : traffic->cars()) cars.push_back(car.object);
    container->destroy();
    host.runFrames(1);
    for (const auto& car : cars) EXPECT_FALSE(car);
    EXPECT_TRUE(engine.service<VehicleKit>().obstacles().empty());
}

TEST_F(TrafficTest, TrafficOffRemovesEveryCarAndALimitCapsTheLevelsNumber) {
    load(block(150), 10, {75, 0, 75});
    host.runSeconds(5);
    ASSERT_GT(traffic->carCount(), 0u);
    engine.service<TrafficKit>().setEnabled(false);
    host.runFrames(1);
    EXPECT_EQ(traffic->carCount(), 0u);
    engine.service<TrafficKit>().setEnabled(true);
    engine.service<TrafficKit>().setCarLimit(3);
    host.runSeconds(10);
    EXPECT_EQ(traffic->carCount(), 3u);
}

TEST_F(TrafficTest, TheBusCannotDriveThroughACar) {
    load(straight(2000), 1, {0, 0, 100});
    ASSERT_TRUE(traffic->addCar(0, 140, 0));
    traffic->follow.acceleration = 0.0001f;  // it stays where it is
    // The car stands at 140, its back at 137.8.
    bus->throttleInput = 1;
    host.runSeconds(20);
    ASSERT_EQ(traffic->carCount(), 1u);
    EXPECT_TRUE(bus->blocked());
    EXPECT_LE(bus->object().position().z + 6, 137.8f + 0.05f);
    EXPECT_GT(bus->object().position().z + 6, 136.0f);
}

std::vector<Vec3> drive(std::uint32_t seed) {
    Engine engine;
    HeadlessHost host(engine, 60);
    TrafficSystem* traffic = nullptr;
    engine.scenes().addToBuild("Roads", [&](Scene& s) {
        SceneObject& b = s.createRoot("bus");
        b.setPosition({75, 0, 75});
        b.addComponent<VehicleController>();
        traffic = &s.createRoot("TrafficSpawnedVehicles").addComponent<TrafficSystem>();
        TrafficNetwork net;
        for (int i = 0; i < 4; ++i) {
            TrafficLane lane;
            lane.from = {i * 40.0f, 0, 0};
            lane.to = {i * 40.0f, 0, 400};
            lane.lightPhase = i % 2;
            lane.stopAt = 200;
            net.lanes.push_back(lane);
        }
        traffic->network = net;
        traffic->maxCars = 12;
    });
    engine.service<TrafficKit>().setSeed(seed);
    engine.start();
    host.runSeconds(30);
    std::vector<Vec3> at;
    for (const auto& car : traffic->cars()) at.push_back(traffic->pointOf(car));
    return at;
}

TEST(TrafficSeed, TheSameSeedDrivesTheSameTraffic) {
    const auto first = drive(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(drive(7), first);
    EXPECT_NE(drive(8), first);
}

}  // namespace
}  // namespace bd::test
