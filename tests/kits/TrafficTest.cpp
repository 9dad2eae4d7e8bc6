#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CarFollowing.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/VisualShape.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Shapes.h"
#include "tests/kits/TrafficChecks.h"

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
            hint = &s.createRoot("wrongSideUi");
            hint->setActive(false);
            traffic->wrongSideHint = hint->handle();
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
    SceneObject* hint = nullptr;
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

// A bus standing the wrong way in a car's lane, facing it, is given room to steer out to
// its own side: the car stops well short of it, not at its bumper as behind a bus (the
// test above).
TEST_F(TrafficTest, ACarStopsWellShortOfABusFacingItInItsLane) {
    load(straight(2000), 1, {0, 0, 400});
    bus->object().setRotation(Quat::euler(0, 180, 0));
    ASSERT_TRUE(traffic->addCar(0, 100, 13));
    host.runSeconds(40);
    ASSERT_EQ(traffic->carCount(), 1u);
    const auto& car = traffic->cars().front();
    EXPECT_LT(car.speed, 0.05f);
    const float room = 394 - (car.s + TrafficSystem::kCarLength / 2);
    EXPECT_GE(room, TrafficSystem::kRoomForOncomingBus - 0.1f);
    EXPECT_LT(room, TrafficSystem::kRoomForOncomingBus + 6);
}

// A bus that has come to stand against a car's front (it ran into a standing car, nose to
// nose) is not left stuck: after a few seconds the car backs off until the bus has room to
// steer away, and never nearer the car behind it than the minimum gap.
TEST_F(TrafficTest, ACarWithAStandingBusAgainstItsFrontBacksOffToGiveItRoom) {
    load(straight(2000), 2, {50, 0, 300});
    ASSERT_TRUE(traffic->addCar(0, 300, 0));
    ASSERT_TRUE(traffic->addCar(0, 280, 0));
    host.runFrames(1);
    // The bus, facing the cars, stands 0.3 m from the front car's bumper.
    bus->object().setRotation(Quat::euler(0, 180, 0));
    bus->object().setPosition({0, 0, 300 + TrafficSystem::kCarLength / 2 + 6 + 0.3f});
    const auto front = [&] {
        const auto& cars = traffic->cars();
        return cars.size() == 2 && cars[1].s > cars[0].s ? cars[1] : cars.at(0);
    };
    host.runSeconds(2);
    ASSERT_EQ(traffic->carCount(), 2u);
    EXPECT_NEAR(front().s, 300, 0.05f) << "it waits a moment first";
    float least = INFINITY;
    for (int f = 0; f < 60 * 8; ++f) {
        host.runFrames(1);
        least = std::min(least, smallestGap());
    }
    EXPECT_LT(front().s, 300 - 2.0f) << "it has backed off";
    EXPECT_GE(least, 2.5f - 1e-3f) << "never nearer the car behind than the minimum gap";
}

// Where the bus's box comes nearest a car coming up its lane along +Z.
float nearestZOfBus(const SceneObject& bus) {
    const Vec3 f = bus.rotation().rotate({0, 0, 1}), r{f.z, 0, -f.x};
    float least = INFINITY;
    for (const float a : {-6.0f, 6.0f}) {
        for (const float b : {-1.3f, 1.3f})
            least = std::min(least, (bus.position() + f * a + r * b).z);
    }
    return least;
}

// However the bus stands in a car's lane, the car stops short of it by the room such a bus
// needs: to swing on when it stands across the lane, to pull over to its own side when it
// faces the car (angled, partly in the lane), to reverse a little when the car comes up
// behind it. Beyond that room it keeps about its minimum gap, as behind a car.
struct RoomCase {
    const char* how;
    float yaw, x;  // the bus's heading, and its centre beside the lane's
    float room;
};

class TrafficRoomTest : public TrafficTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(TrafficRoomTest, ACarStopsShortOfABusInItsWayByTheRoomThatBusNeeds) {
    const RoomCase c = GetParam();
    load(straight(2000), 1, {c.x, 0, 400});
    bus->object().setRotation(Quat::euler(0, c.yaw, 0));
    ASSERT_TRUE(traffic->addCar(0, 100, 13));
    host.runSeconds(40);
    ASSERT_EQ(traffic->carCount(), 1u);
    const auto& car = traffic->cars().front();
    EXPECT_LT(car.speed, 0.05f);
    const float room = nearestZOfBus(bus->object()) - (car.s + TrafficSystem::kCarLength / 2);
    EXPECT_GE(room, c.room + traffic->follow.minGap / 2);
    EXPECT_LT(room, c.room + traffic->follow.minGap + 6);
}

INSTANTIATE_TEST_SUITE_P(
    BusStanding, TrafficRoomTest,
    ::testing::Values(RoomCase{"AcrossTheLane", 90, 0, TrafficSystem::kRoomForCrossingBus},
                      RoomCase{"AngledAcrossIt", 70, 0.5f, TrafficSystem::kRoomForCrossingBus},
                      RoomCase{"FacingTheCarPartlyInItsLane", 165, -1.0f,
                               TrafficSystem::kRoomForOncomingBus},
                      RoomCase{"GoingTheCarsWay", 0, 0, TrafficSystem::kRoomBehindBus}),
    [](const ::testing::TestParamInfo<RoomCase>& p) { return std::string(p.param.how); });

// A queue standing at its minimum gaps with the standing bus against the first car (turned
// to face it, or reversed up to it) makes room for the bus
// car by car: the first car backs off, each one behind it backs as it comes near, never
// nearer the next than the minimum gap.
class TrafficQueueTest : public TrafficTest, public ::testing::WithParamInterface<float> {};

TEST_P(TrafficQueueTest, AQueueBacksOffTogetherForTheBusAgainstItsFirstCar) {
    // The cars come up on the bus standing ahead and queue behind it.
    load(straight(2000), 3, {0, 0, 330});
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(traffic->addCar(0, 300 - 10.0f * k, 0));
    host.runSeconds(30);
    ASSERT_EQ(traffic->carCount(), 3u);
    ASSERT_LT(smallestGap(), traffic->follow.minGap + 1);
    const auto& queue = traffic->cars();
    const float firstAt = std::max({queue[0].s, queue[1].s, queue[2].s});
    // The bus's end stands 0.3 m from the first car's front, whichever way it faces.
    bus->object().setRotation(Quat::euler(0, GetParam(), 0));
    bus->object().setPosition({0, 0, firstAt + TrafficSystem::kCarLength / 2 + 6 + 0.3f});
    float least = INFINITY;
    for (int f = 0; f < 60 * 20; ++f) {
        host.runFrames(1);
        least = std::min(least, smallestGap());
    }
    ASSERT_EQ(traffic->carCount(), 3u);
    float first = -INFINITY;
    for (const auto& car : traffic->cars()) first = std::max(first, car.s);
    EXPECT_GT(firstAt - first, 4.0f) << "the first car has backed off far enough for the bus";
    EXPECT_GE(least, traffic->follow.minGap - 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(BusAgainstTheFirstCar, TrafficQueueTest, ::testing::Values(180.0f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& p) {
                             return std::string(p.param > 90 ? "FacingIt" : "ReversedUpToIt");
                         });

TEST_F(TrafficTest, ACarBesideTheBusKeepsDriving) {
    // The bus stands 4 m to the side of the lane (the next lane over): no reason to stop.
    load(straight(2000), 1, {4, 0, 300});
    ASSERT_TRUE(traffic->addCar(0, 100, 13));
    host.runSeconds(30);
    ASSERT_EQ(traffic->carCount(), 1u);
    EXPECT_GT(traffic->cars().front().s, 350);
    EXPECT_GT(traffic->cars().front().speed, 10);
}

// Cars are alike at both ends but for their lamps: white ones at the front, red ones at the
// back, so a driver sees which way a car in front of him faces (on both lanes of a street).
TEST_F(TrafficTest, ACarShowsWhichWayItFacesByItsLamps) {
    TrafficNetwork net = straight(400);
    TrafficLane oncoming;
    oncoming.from = {3.6f, 0, 400};
    oncoming.to = {3.6f, 0, 0};
    net.lanes.push_back(oncoming);
    load(net, 2, {40, 0, 0});
    ASSERT_TRUE(traffic->addCar(0, 100, 0));
    ASSERT_TRUE(traffic->addCar(1, 100, 0));
    host.runFrames(1);
    for (const auto& car : traffic->cars()) {
        const SceneObject& body = *car.object.get();
        const Vec3 heading = traffic->headingOf(car);
        const SceneObject* head = body.findDescendant("HeadLamps");
        const SceneObject* tail = body.findDescendant("TailLamps");
        ASSERT_TRUE(head && tail);
        EXPECT_GT(Vec3::dot(head->position() - body.position(), heading), TrafficSystem::kCarLength / 2 - 0.1f);
        EXPECT_LT(Vec3::dot(tail->position() - body.position(), heading), -TrafficSystem::kCarLength / 2 + 0.1f);
        const Color front = head->getComponent<VisualShape>()->tint;
        const Color back = tail->getComponent<VisualShape>()->tint;
        EXPECT_GT(std::min({front.r, front.g, front.b}), 0.7f);
        EXPECT_GT(back.r, 0.7f);
        EXPECT_LT(std::max(back.g, back.b), 0.2f);
    }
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

// A car that came a little into the bus (a car backing off, or one that pulled in by its
// corner) is still a car: the bus can back away from it, never drive on through it.
TEST_F(TrafficTest, ABusAlreadyTouchingACarCannotDriveOnThroughIt) {
    load(straight(2000), 1, {0, 0, 100});
    // The car's back at 105.6 is 0.4 m inside the bus's front at 106.
    ASSERT_TRUE(traffic->addCar(0, 105.6f + TrafficSystem::kCarLength / 2, 0));
    traffic->follow.acceleration = 0.0001f;
    host.runFrames(1);
    bus->throttleInput = 1;
    host.runSeconds(10);
    ASSERT_EQ(traffic->carCount(), 1u);
    EXPECT_LE(bus->object().position().z + 6, 106.05f);
    // Backed away, it is free.
    bus->throttleInput = 0;
    bus->brakeInput = 1;
    host.runSeconds(4);
    EXPECT_LT(bus->object().position().z + 6, 105.0f);
}

// On the wrong side of the road (facing against its lane, moving or held up by the cars
// it faces) the player is told after a moment; on its own side, off the road, or on foot
// the hint goes.
TEST_F(TrafficTest, TheBusFacingAgainstItsLaneIsToldToKeepRight) {
    load(straight(400), 1, {0, 0, 200});
    const struct {
        const char* where;
        float yaw;
        Vec3 at;
        bool shown;
    } cases[] = {
        {"against the lane", 180, {0.5f, 0, 200}, true},
        {"against it, beside the road", 180, {6, 0, 200}, false},
        {"against it again", 180, {-1, 0, 100}, true},
        {"along the lane", 0, {0, 0, 200}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        bus->object().setRotation(Quat::euler(0, c.yaw, 0));
        bus->object().setPosition(c.at);
        host.runSeconds(0.5);
        EXPECT_FALSE(hint->activeSelf() && c.shown) << "shown at once";
        host.runSeconds(1);
        EXPECT_EQ(hint->activeSelf(), c.shown);
    }
    // Off the bus (the walker has no vehicle), the hint goes.
    bus->object().setActive(false);
    host.runFrames(2);
    EXPECT_FALSE(hint->activeSelf());
}

// Two streets crossing at the origin, one lane each way (right-hand traffic, lanes 3.6 m
// wide), each arm `arm` metres long. Lanes 0-3 come in heading +Z, -Z, +X, -X; lanes 4-7
// go out heading the same ways and lead nowhere. A lane in leads on to every lane out but
// the way back.
enum : int { InNorth, InSouth, InEast, InWest, OutNorth, OutSouth, OutEast, OutWest };
TrafficNetwork crossroads(float arm, bool lights) {
    const float half = 3.6f, offset = 1.8f;
    const Vec3 heading[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    TrafficNetwork net;
    net.lanes.resize(8);
    for (int d = 0; d < 4; ++d) {
        const Vec3 h = heading[d], right{h.z, 0, -h.x};
        TrafficLane& in = net.lanes[static_cast<std::size_t>(d)];
        in.from = h * -(half + arm) + right * offset;
        in.to = h * -half + right * offset;
        for (int out = 0; out < 4; ++out) {
            if (Vec3::dot(heading[out], h) > -0.5f) in.next.push_back(4 + out);
        }
        if (lights) {
            in.lightPhase = std::fabs(h.z) > 0.5f ? 0 : 1;
            in.stopAt = arm;
        }
        TrafficLane& out = net.lanes[static_cast<std::size_t>(4 + d)];
        out.from = h * half + right * offset;
        out.to = h * (half + arm) + right * offset;
    }
    return net;
}

// The traffic of `net` with room for `cars` cars (the test puts them on), and the bus
// standing where the test puts it, facing `busYaw`.
struct JunctionScene {
    Engine engine;
    HeadlessHost host{engine, 60};
    TrafficSystem* traffic = nullptr;
    SceneObject* bus = nullptr;
    JunctionScene(TrafficNetwork net, int cars, Vec3 busAt, float busYaw = 0) {
        engine.scenes().addToBuild("Roads", [this, net, cars, busAt, busYaw](Scene& s) {
            bus = &s.createRoot("bus");
            bus->setPosition(busAt);
            bus->setRotation(Quat::euler(0, busYaw, 0));
            bus->addComponent<VehicleController>();
            traffic = &s.createRoot("TrafficSpawnedVehicles").addComponent<TrafficSystem>();
            traffic->network = net;
            traffic->maxCars = cars;
            traffic->removeRadius = 5000;
        });
        engine.start();
    }
};

TEST(TrafficJunction, ABusyJunctionOverMinutesHasNoOverlapAndEveryCarGetsThrough) {
    for (const bool lights : {true, false}) {
        SCOPED_TRACE(lights ? "with lights" : "without lights");
        Engine engine;
        HeadlessHost host(engine, 60);
        TrafficSystem* traffic = nullptr;
        engine.scenes().addToBuild("Roads", [&](Scene& s) {
            // The bus stands off the road by the junction: the cars come in all round it.
            s.createRoot("bus").addComponent<VehicleController>().object().setPosition(
                {25, 0, 25});
            traffic = &s.createRoot("TrafficSpawnedVehicles").addComponent<TrafficSystem>();
            traffic->network = crossroads(180, lights);
            traffic->maxCars = 28;
            traffic->removeRadius = 1000;
        });
        engine.start();
        std::map<std::uint64_t, float> standing;  // seconds each car has stood so far
        float longestStand = 0;
        int overlapFrames = 0, through = 0, turnedAcross = 0;
        std::map<std::uint64_t, int> crossed;  // the way each car took, once it is across
        const float dt = 1.0f / 60;
        for (int frame = 0; frame < 60 * 300; ++frame) {
            host.runFrames(1);
            if (anyCarsOverlap(*traffic)) ++overlapFrames;
            for (const auto& car : traffic->cars()) {
                float& stood = standing[car.id];
                stood = car.speed < 0.1f ? stood + dt : 0;
                longestStand = std::max(longestStand, stood);
                if (car.crossing >= 0 && !crossed.count(car.id)) {
                    crossed[car.id] = car.crossing;
                    ++through;
                    const JunctionMove& way = traffic->junctions().move(car.crossing);
                    const bool left = Vec3::dot(way.dirOut, {way.dirIn.z, 0, -way.dirIn.x}) < -0.5f;
                    if (left) ++turnedAcross;
                }
            }
        }
        EXPECT_EQ(overlapFrames, 0);
        // No car waits longer than two turns of the lights.
        EXPECT_LT(longestStand, 2 * TrafficLightCycle::kPeriod);
        // Cars keep coming through, turning across the oncoming lanes among them (a car
        // pulling away from the line takes about five seconds to clear the junction).
        EXPECT_GT(through, 40);
        EXPECT_GT(turnedAcross, 10);
    }
}

TEST(TrafficJunction, ACarTurningAcrossWaitsForAGapInTheOncomingTraffic) {
    struct Case {
        const char* name;
        float oncomingAt;  // metres from the junction, coming at 13 m/s
        bool turnsFirst;
    };
    const Case cases[] = {
        {"oncoming car three seconds away", 40, false},
        {"oncoming car far away", 160, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        HeadlessHost host(engine, 60);
        TrafficSystem* traffic = nullptr;
        engine.scenes().addToBuild("Roads", [&](Scene& s) {
            s.createRoot("bus").addComponent<VehicleController>().object().setPosition(
                {500, 0, 500});
            traffic = &s.createRoot("TrafficSpawnedVehicles").addComponent<TrafficSystem>();
            TrafficNetwork net = crossroads(200, false);
            net.lanes[InNorth].next = {OutWest};    // it turns left, across the oncoming lane
            net.lanes[InSouth].next = {OutSouth};   // the oncoming car goes straight on
            traffic->network = net;
            traffic->maxCars = 2;
            traffic->removeRadius = 5000;
        });
        engine.start();
        ASSERT_TRUE(traffic->addCar(InNorth, 200 - 3, 0));  // standing at the line
        ASSERT_TRUE(traffic->addCar(InSouth, 200 - c.oncomingAt, 13));
        bool overlapped = false;
        int turnerFirst = -1;  // whether the turner began to cross before the oncoming car
        for (int frame = 0; frame < 60 * 30 && turnerFirst < 0; ++frame) {
            host.runFrames(1);
            overlapped = overlapped || anyCarsOverlap(*traffic);
            ASSERT_EQ(traffic->carCount(), 2u);
            const auto& turner = traffic->cars()[0];
            const auto& oncoming = traffic->cars()[1];
            if (turner.crossing >= 0) turnerFirst = oncoming.lane == InSouth ? 1 : 0;
        }
        EXPECT_FALSE(overlapped);
        ASSERT_GE(turnerFirst, 0) << "the turner never went";
        EXPECT_EQ(turnerFirst == 1, c.turnsFirst);
    }
}

TEST(TrafficJunction, ACarStillInTheJunctionWhenTheLightsChangeIsLetOut) {
    TrafficNetwork net = crossroads(200, true);
    net.lanes[InNorth].next = {OutNorth};
    net.lanes[InEast].next = {OutEast};  // straight across the first car's way
    // The bus stands just past the junction on the lane going north: a car that follows
    // it across stops with its back still in the junction.
    JunctionScene scene(net, 2, {1.8f, 0, 8.5f + TrafficSystem::kRoomBehindBus});
    TrafficSystem* traffic = scene.traffic;
    SceneObject* bus = scene.bus;
    HeadlessHost& host = scene.host;
    ASSERT_TRUE(traffic->addCar(InNorth, 200 - 3, 0));  // green until 16 s
    ASSERT_TRUE(traffic->addCar(InEast, 200 - 3, 0));   // red until 21 s
    bool overlapped = false;
    auto run = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            host.runFrames(1);
            overlapped = overlapped || anyCarsOverlap(*traffic);
        }
    };
    run(30);
    ASSERT_EQ(traffic->carCount(), 2u);
    const auto& inside = traffic->cars()[0];
    const auto& waiting = traffic->cars()[1];
    EXPECT_EQ(inside.lane, OutNorth);
    EXPECT_GE(inside.crossing, 0) << "the first car is still in the junction";
    EXPECT_EQ(waiting.lane, InEast) << "its light is green, but the junction is not clear";
    EXPECT_LT(waiting.speed, 0.05f);
    // The bus drives off: the first car gets out, then the other goes across before its
    // light turns amber at 37 s.
    bus->setPosition({60, 0, 60});
    run(6.5);
    EXPECT_EQ(traffic->cars()[1].lane, OutEast);
    EXPECT_FALSE(overlapped);
}

// A car turning at a junction looks for the bus along the curve it takes, not straight on
// from where it is. With the bus standing on that curve (there as the car came up, or
// stopped there as the car had begun to turn, boxing it in: then it backs off along its way)
// the car stops short of it, never drives into it, and goes on when the bus leaves; with the
// bus straight ahead of it but beside the way it turns, it goes on round.
TEST(TrafficJunction, ACarTurningHoldsOnlyForTheBusOnTheWayItTakesAcross) {
    const struct {
        const char* name;
        int from, to;
        Vec3 busAt;  // facing north
        bool comesAsItTurns;
        bool inTheWay;
    } cases[] = {
        {"on the curve of a left turn", InNorth, OutWest, {-1.5f, 0, 0}, false, true},
        {"stopped on it as the car began to turn", InNorth, OutWest, {-1.5f, 0, 0}, true, true},
        {"straight ahead of a right turn, beside its way", InEast, OutSouth, {1.8f, 0, -4}, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 away{60, 0, 60};
        TrafficNetwork net = crossroads(200, false);
        net.lanes[static_cast<std::size_t>(c.from)].next = {c.to};
        JunctionScene scene(net, 1, c.comesAsItTurns ? away : c.busAt);
        TrafficSystem* traffic = scene.traffic;
        SceneObject* bus = scene.bus;
        HeadlessHost& host = scene.host;
        ASSERT_TRUE(traffic->addCar(c.from, 200 - 12, 6));
        const auto touching = [&] {
            std::vector<VehicleObstacle> found;
            traffic->overlapping(makeWorldBox(bus->position() + Vec3{0, 1.5f, 0}, bus->rotation(),
                                              {}, {2.6f, 3, 12}),
                                 found);
            return !found.empty();
        };
        bool touched = false;
        float cameAt = 0;  // where the car was when the bus came
        for (int frame = 0; frame < 60 * 15; ++frame) {
            host.runFrames(1);
            ASSERT_EQ(traffic->carCount(), 1u);
            const auto& car = traffic->cars().front();
            // Just begun to turn: its centre a metre or so into the way across.
            if (c.comesAsItTurns && bus->position().x > 30 && car.lane == c.to &&
                car.s < -traffic->junctions().move(car.crossing).length + 1.5f) {
                bus->setPosition(c.busAt);
                cameAt = car.s;
            }
            touched = touched || touching();
        }
        EXPECT_FALSE(touched);
        const auto& car = traffic->cars().front();
        if (!c.inTheWay) {
            EXPECT_EQ(car.lane, c.to) << "it has gone round";
            EXPECT_GT(car.s, 20);
            continue;
        }
        ASSERT_LT(bus->position().x, 30) << "the car never began to turn";
        EXPECT_LT(car.speed, 0.05f);
        EXPECT_TRUE(car.lane == c.from || car.s < 0) << "it waits short of the bus";
        // Boxed in by the bus in the junction, it has backed off along its way across.
        if (c.comesAsItTurns) {
            EXPECT_LT(car.s, cameAt);
        }
        bus->setPosition(away);
        host.runSeconds(8);
        EXPECT_EQ(traffic->cars().front().lane, c.to);
        EXPECT_GT(traffic->cars().front().s, 5);
    }
}

// A car the bus holds in a junction backs along its way across only as far as no car let
// across the junction since can be touched: here the bus reverses up to a car turning left,
// and as it begins to back a car comes up to go straight across behind it. That car is let
// through, the turner waits for it to pass and backs on, and no two cars ever overlap.
TEST(TrafficJunction, ACarBackingInAJunctionNeverBacksIntoACarLetThroughBehindIt) {
    TrafficNetwork net = crossroads(200, false);
    net.lanes[InNorth].next = {OutWest};
    net.lanes[InEast].next = {OutEast};
    // On the lane the turner goes out on, facing the way it goes.
    JunctionScene scene(net, 1, {-16, 0, 1.8f}, -90);
    TrafficSystem* traffic = scene.traffic;
    SceneObject* bus = scene.bus;
    HeadlessHost& host = scene.host;
    ASSERT_TRUE(traffic->addCar(InNorth, 200 - 12, 6));
    const std::uint64_t turnerId = traffic->cars()[0].id;
    bool overlapped = false, reversed = false, backed = false, across = false;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        host.runFrames(1);
        overlapped = overlapped || anyCarsOverlap(*traffic);
        for (const auto& car : traffic->cars()) {
            if (car.id != turnerId) {
                across = across || car.lane == OutEast;
                continue;
            }
            // Stopped behind the bus inside the junction: the bus backs up to it.
            if (!reversed && car.lane == OutWest && car.s < 0 && car.speed < 0.05f &&
                frame > 60 * 3) {
                const Vec3 front = traffic->pointOf(car) + traffic->headingOf(car) * 2.2f;
                bus->setPosition({front.x - 6.3f, 0, 1.8f});
                reversed = true;
            }
            if (!backed && car.heldByBus > 3.2f) {
                backed = true;
                traffic->maxCars = 2;
                ASSERT_TRUE(traffic->addCar(InEast, 200 - 3, 0));
                break;
            }
        }
    }
    ASSERT_TRUE(reversed) << "the turner never stood in the junction";
    EXPECT_TRUE(backed) << "the turner was never boxed in";
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(across) << "the car behind it went across";
}

TEST(TrafficJunctions, WaysAcrossFollowTheLanesAndKnowWhichCross) {
    TrafficJunctions j;
    j.build(crossroads(100, false), TrafficSystem::kCarLength, TrafficSystem::kCarWidth);
    const int straight = j.moveOf(InNorth, OutNorth), left = j.moveOf(InNorth, OutWest),
              right = j.moveOf(InNorth, OutEast), oncoming = j.moveOf(InSouth, OutSouth);
    ASSERT_GE(straight, 0);
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    ASSERT_GE(oncoming, 0);
    EXPECT_EQ(j.moveOf(InNorth, OutSouth), -1);  // no way back
    EXPECT_EQ(j.moveOf(InNorth, InSouth), -1);
    EXPECT_EQ(j.move(left).junction, j.move(oncoming).junction);
    EXPECT_TRUE(j.move(straight).straight);
    EXPECT_FALSE(j.move(left).straight);
    // A way leaves its lane along it and joins the next one along that: the curve has no kink.
    for (const int m : {straight, left, right}) {
        const JunctionMove& way = j.move(m);
        for (const float p : {-1.0f, 0.0f, way.length * 0.5f, way.length, way.length + 1}) {
            const Vec3 a = j.pointAt(m, p - 0.05f), b = j.pointAt(m, p + 0.05f);
            EXPECT_NEAR(Vec3::distance(a, b), 0.1f, 0.01f) << m << " at " << p;
            EXPECT_GT(Vec3::dot((b - a).normalized(), j.headingAt(m, p)), 0.99f);
        }
    }
    // Straight on and the oncoming straight pass each other; turning left crosses the
    // oncoming lane and going straight on, turning right stays clear of the oncoming car.
    EXPECT_EQ(j.clearOf(straight, oncoming), TrafficJunctions::kNeverTouch);
    EXPECT_EQ(j.clearOf(right, oncoming), TrafficJunctions::kNeverTouch);
    EXPECT_GT(j.clearOf(left, oncoming), 0);
    EXPECT_GT(j.clearOf(oncoming, left), 0);
    // Two cars merging onto one lane touch until the one ahead is out past the junction.
    const int fromEast = j.moveOf(InWest, OutNorth);
    ASSERT_GE(fromEast, 0);
    EXPECT_GT(j.clearOf(straight, fromEast), j.move(fromEast).length);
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
