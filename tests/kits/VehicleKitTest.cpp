/*
 * Drives a small world frame by frame through a headless host and checks how vehicles, cameras,
 * routes and walkers behave. Each fixture builds its scene while the engine starts and keeps
 * pointers into it; a test sets inputs or hands over a route, runs frames at 60 a second, and
 * reads back speeds, positions or label texts. Inputs stay as set until the test changes them, so
 * the order of setting and running matters. Speeds are in km/h over distances in metres, hence the
 * factor 3.6 in the expected values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CharacterWalker.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/kits/DriveRoute.h"
#include "platform/kits/PathFollower.h"
#include "platform/kits/Speedometer.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

namespace bd::test {
namespace {

// A flat world with one bus (body, box, controller) and a route along +Z.
class VehicleKitTest : public ::testing::Test {
  protected:
    VehicleKitTest() : host(engine, 60) {
        // The builder writes the fixture's pointers through this, so they stay null until the
        // world is built; tests use them only after start() has returned.
        engine.scenes().addToBuild("World", [this](Scene& s) {
            SceneObject& b = s.createRoot("bus");
            body = &b.addComponent<Body>();
            b.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2.5f, 3, 12});
            low = &b.addChild("low");
            low->setActive(false);
            high = &b.addChild("high");
            high->setActive(false);
            bus = &b.addComponent<VehicleController>();
            bus->lowBeamHeadlights = low;
            bus->highBeamHeadlights = high;
            // The second bus starts switched off, so the first is the active player vehicle until
            // a test switches this one on.
            SceneObject& other = s.createRoot("other");
            other.setActive(false);
            second = &other.addComponent<VehicleController>();
            SceneObject& road = s.createRoot("road");
            route = &road.addComponent<DriveRoute>();
            route->points = {{0, 0, 0}, {0, 0, 100}, {50, 0, 100}};
            SceneObject& cam = s.createRoot("camera");
            chase = &cam.addComponent<ChaseCamera>();
            chase->distance = 12.4f;
            chase->height = 2.59f;
            Text& label = s.createRoot("kmh").addComponent<Text>("");
            auto& meter = s.createRoot("meter").addComponent<Speedometer>();
            meter.label = &label;
            meter.gear = &s.createRoot("gear").addComponent<Text>("");
            kmh = &label;
            gear = meter.gear;
        });
        engine.start();
    }
    VehicleKit& kit() { return engine.service<VehicleKit>(); }

    // Declared before host, which is built from it: members are initialised in this order and
    // destroyed in reverse, so the engine outlives the host.
    Engine engine;
    HeadlessHost host;
    Body* body = nullptr;
    VehicleController* bus = nullptr;
    VehicleController* second = nullptr;
    SceneObject* low = nullptr;
    SceneObject* high = nullptr;
    DriveRoute* route = nullptr;
    ChaseCamera* chase = nullptr;
    Text* kmh = nullptr;
    Text* gear = nullptr;
};

TEST_F(VehicleKitTest, TheActivePlayerVehicleIsTheOneSwitchedOnLast) {
    EXPECT_EQ(kit().activePlayerVehicle(), bus);
    second->object().setActive(true);
    EXPECT_EQ(kit().activePlayerVehicle(), second);
    // Clearing the flag while the object stays on must hand the role back to the first bus.
    second->isPlayerVehicle = false;
    EXPECT_EQ(kit().activePlayerVehicle(), bus);
    second->isPlayerVehicle = true;
    second->object().setActive(false);
    bus->object().setActive(false);
    EXPECT_EQ(kit().activePlayerVehicle(), nullptr);
}

// The read-out says "R" while the bus is in reverse, so backing up is told from going on.
TEST_F(VehicleKitTest, TheSpeedometerShowsReverse) {
    host.runFrames(1);
    EXPECT_EQ(gear->text(), "");
    bus->brakeInput = 1;  // held at a standstill: reverse
    host.runSeconds(1.5);
    ASSERT_TRUE(bus->inReverse());
    EXPECT_EQ(gear->text(), "R");
    EXPECT_NE(kmh->text(), "0") << "backing up";
    bus->brakeInput = 0;
    bus->throttleInput = 1;  // brakes, then forward
    host.runSeconds(3);
    EXPECT_FALSE(bus->inReverse());
    EXPECT_EQ(gear->text(), "");
}

TEST_F(VehicleKitTest, TheMobileControlModeIsKitWide) {
    EXPECT_EQ(kit().mobileControl(), MobileControlMode::SteeringWheel);
    kit().setMobileControl(MobileControlMode::Joystick);
    EXPECT_EQ(kit().mobileControl(), MobileControlMode::Joystick);
}

// The way is 150 m, 100 along +Z and then 50 along +X. At 60 km/h, or 16.67 m/s, that takes 9 s,
// so the 13 s run here leave time to arrive and stand. The bus ends facing along the last leg,
// hence the yaw of 90.
TEST_F(VehicleKitTest, ARouteDriveHoldsItsSpeedExactlyAndStopsAtTheEnd) {
    bus->driveRoute(route->ahead(bus->object().position()), 60);
    host.runSeconds(1);
    // Exactly the speed it was given: a speed camera compares it with its limit.
    EXPECT_EQ(bus->currentSpeed(), 60.0f);
    EXPECT_EQ(kmh->text(), "60");
    // Sixty frames hold 59 steps of movement: 16.67 × 59/60 is about 16.39 m, not 16.67.
    EXPECT_NEAR(bus->object().position().z, 60.0 / 3.6 * (59.0 / 60.0), 0.05);
    host.runSeconds(12);
    EXPECT_FALSE(bus->driving());
    EXPECT_EQ(bus->currentSpeed(), 0.0f);
    EXPECT_NEAR(bus->object().position().x, 50, 0.02);
    EXPECT_NEAR(bus->object().position().z, 100, 0.02);
    EXPECT_NEAR(bus->object().rotation().yaw(), 90, 0.1);
}

TEST_F(VehicleKitTest, WhatTheGameDoesToTheBodyIsTheSpeed) {
    bus->driveRoute(route->ahead(bus->object().position()), 80);
    host.runSeconds(1);
    // A speed camera stops the engine and zeroes the body.
    bus->stopEngine();
    // With the body zeroed from outside, the controller must take its velocity as the truth and
    // not write the route's speed back.
    body->velocity = {};
    host.runFrames(2);
    EXPECT_FALSE(bus->driving());
    EXPECT_EQ(bus->currentSpeed(), 0.0f);
    const Vec3 stoodAt = bus->object().position();
    host.runSeconds(1);
    EXPECT_EQ(bus->object().position(), stoodAt);
    // Started again, it takes inputs once more, and pulls away as a heavy bus does: about
    // 2 m/s² less the rolling resistance.
    bus->startEngine();
    bus->throttleInput = 1;
    host.runSeconds(2);
    // Two seconds at 2 m/s² give 4 m/s, or 14.4 km/h, before any loss, so the upper bound sits
    // just above the ideal.
    EXPECT_GT(bus->currentSpeed(), 11.0f);
    EXPECT_LE(bus->currentSpeed(), 14.5f);
}

TEST_F(VehicleKitTest, DampingSlowsARollingBus) {
    bus->setSpeed(50);
    bus->stopEngine();
    body->linearDamping = 40;
    host.runSeconds(0.5);
    // Rolling resistance of 0.12 m/s², the figure in the brake test, would take off only about 0.2
    // km/h in half a second, so the drop from 50 has to come from the damping.
    EXPECT_LT(bus->currentSpeed(), 1.0f);
}

TEST_F(VehicleKitTest, BrakesAndAKinematicBodyStopTheBus) {
    bus->setSpeed(90);
    bus->brakeInput = 1;
    // The losses add up to 6.57 m/s²; over 59 of the 60 frames they take off 23.3 km/h, leaving
    // about 66.7.
    host.runSeconds(1);
    // 6 m/s² of brake, the rolling resistance and the drag at that speed.
    EXPECT_NEAR(bus->currentSpeed(), 90 - (6 + 0.12 + 0.45) * 3.6 * (59.0 / 60.0), 1.0);
    bus->brakeInput = 0;
    bus->handbrakeInput = 1;
    host.runSeconds(5);
    EXPECT_EQ(bus->currentSpeed(), 0.0f);
    bus->handbrakeInput = 0;
    bus->setSpeed(30);
    // The speed of 30 has just been set, so a kinematic body must drop it rather than carry the
    // bus on.
    body->isKinematic = true;
    const Vec3 at = bus->object().position();
    host.runSeconds(1);
    EXPECT_EQ(bus->currentSpeed(), 0.0f);
    EXPECT_EQ(bus->object().position(), at);
}

TEST_F(VehicleKitTest, ASwitchedOffControllerDrivesNothing) {
    bus->driveRoute(route->ahead(bus->object().position()), 60);
    bus->setControllerEnabled(false);
    EXPECT_FALSE(bus->driving());
    // Clears any speed the drive may have given the body, so a bus that still moved would be
    // driven, not coasting.
    body->velocity = {};
    host.runSeconds(1);
    EXPECT_EQ(bus->object().position(), (Vec3{}));
}

TEST_F(VehicleKitTest, HeadlightsSwitchTheirLightObjects) {
    bus->setLowBeamHeadlights(true);
    bus->setHighBeamHeadlights(true);
    EXPECT_TRUE(low->activeSelf());
    EXPECT_TRUE(high->activeSelf());
    bus->setLowBeamHeadlights(false);
    EXPECT_FALSE(low->activeSelf());
    EXPECT_TRUE(bus->highBeamHeadlightsOn());
    EXPECT_FALSE(bus->lowBeamHeadlightsOn());
}

TEST_F(VehicleKitTest, TheChaseCameraSitsBehindAndAboveTheBus) {
    // Yaw 90 points the bus along +X, so 12.4 m behind it is x 10 − 12.4 = −2.4, at the bus's own
    // z of 5.
    bus->object().setRotation(Quat::euler(0, 90, 0));
    bus->object().setPosition({10, 0, 5});
    host.runFrames(1);
    const Vec3 at = chase->object().position();
    EXPECT_NEAR(at.x, 10 - 12.4, 1e-3);
    EXPECT_NEAR(at.y, 2.59, 1e-3);
    EXPECT_NEAR(at.z, 5, 1e-3);
}

// Set to, the chase camera rises and comes in over a standing bus (to show what stands at
// its nose), and eases back behind it as the bus picks up speed, not in one jump.
TEST_F(VehicleKitTest, NearAStandstillTheChaseCameraRisesOverTheBusAndEasesBackAtSpeed) {
    chase->standingRise = 3;
    chase->standingCloser = 3;
    host.runSeconds(3);
    EXPECT_NEAR(chase->object().position().y, 2.59f + 3, 0.05f);
    EXPECT_NEAR(chase->object().position().z, -12.4f + 3, 0.05f);
    bus->driveRoute(route->ahead(bus->object().position()), 40);
    host.runSeconds(0.25);
    // Shortly after pulling away the height must lie between the two resting places, from 3.59 to
    // 5.49; a jump would already read 2.59.
    const float easing = chase->object().position().y;
    EXPECT_GT(easing, 2.59f + 1);
    EXPECT_LT(easing, 2.59f + 3 - 0.1f);
    // At 40 km/h the bus covers about 47 m in 4.25 s, short of the corner at z 100, so it still
    // faces +Z and the distance behind it can be read from z alone.
    host.runSeconds(4);
    EXPECT_NEAR(chase->object().position().y, 2.59f, 0.05f);
    EXPECT_NEAR(chase->object().position().z - bus->object().position().z, -12.4f, 0.05f);
}

TEST(DriveRoute, TheWayAheadStartsAtTheFirstWaypointNotYetPassedAndEndsAtTheTarget) {
    DriveRoute road;
    road.points = {{0, 0, 0}, {0, 0, 100}, {50, 0, 100}, {50, 0, 200}};
    struct Case {
        Vec3 from;
        std::optional<Vec3> target;
        std::vector<Vec3> ahead;
    };
    // An empty target means the way runs to the route's end. At z 40 the first waypoint is still
    // the nearest, yet it is passed and must be left out. The target {48, 0, 104} lies 2 from the
    // last leg but 4 from the one before, so the corner at {50, 0, 100} stays in. A target behind
    // the start leaves just the target.
    const std::vector<Case> cases = {
        {{6, 0, -25}, {}, road.points},
        {{0, 0, 40}, {}, {{0, 0, 100}, {50, 0, 100}, {50, 0, 200}}},
        {{0, 0, 60}, {}, {{0, 0, 100}, {50, 0, 100}, {50, 0, 200}}},
        {{30, 0, 100}, {}, {{50, 0, 100}, {50, 0, 200}}},
        {{0, 0, 10}, Vec3{48, 0, 104}, {{0, 0, 100}, {50, 0, 100}, {48, 0, 104}}},
        {{50, 0, 150}, Vec3{0, 0, 20}, {{0, 0, 20}}},
        // A target short of a corner is reached before it, not after driving on to the
        // corner and coming back.
        {{0, 0, 10}, Vec3{0, 0, 80}, {{0, 0, 80}}},
        {{0, 0, 10}, Vec3{30, 0, 100}, {{0, 0, 100}, {30, 0, 100}}},
    };
    for (const Case& c : cases) EXPECT_EQ(road.ahead(c.from, c.target), c.ahead);
}

class OnFootTest : public ::testing::Test {
  protected:
    OnFootTest() : host(engine, 60) {
        engine.scenes().addToBuild("World", [this](Scene& s) {
            SceneObject& w = s.createRoot("walker");
            w.addComponent<Body>().isKinematic = true;
            walker = &w.addComponent<CharacterWalker>();
            SceneObject& bus = s.createRoot("bus");
            bus.setPosition({10, 0, 0});
            SceneObject& p = bus.addChild("passenger");
            follower = &p.addComponent<PathFollower>();
            follower->waypoints = {{0, 0, 2}, {2, 0, 2}};
            follower->speed = 2;
            follower->setEnabled(false);
        });
        engine.start();
    }
    Engine engine;
    HeadlessHost host;
    CharacterWalker* walker = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(OnFootTest, AWalkerWalksAtWalkingSpeedAndStopsThere) {
    // The target's height of 5 is not taken up: the walker stays at y 0. At 1.4 m/s the 7 m take 5
    // s, so it is standing well before the 7 s run are over.
    walker->walkTo({7, 5, 0});
    host.runSeconds(2);
    EXPECT_NEAR(walker->object().position().x, 1.4 * 2, 0.1);
    EXPECT_EQ(walker->object().position().y, 0.0f);
    host.runSeconds(5);
    EXPECT_FALSE(walker->walking());
    EXPECT_NEAR(walker->object().position().x, 7, 0.02);
}

TEST_F(OnFootTest, APathFollowerWaitsUntilEnabledAndWalksInItsParentsFrame) {
    host.runSeconds(1);
    EXPECT_EQ(follower->object().position(), (Vec3{10, 0, 0}));
    // The path is 2 m along z and 2 along x in the bus's frame, 2 s at speed 2. Its end, local {2,
    // 0, 2}, is {12, 0, 2} in the world because the bus stands at x 10.
    follower->setEnabled(true);
    host.runSeconds(3);
    EXPECT_TRUE(follower->finished());
    EXPECT_NEAR(follower->object().position().x, 12, 0.02);
    EXPECT_NEAR(follower->object().position().z, 2, 0.02);
}

}  // namespace
}  // namespace bd::test
