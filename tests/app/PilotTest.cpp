#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Pilot.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"

namespace bd::test {
namespace {

// A bus at the origin heading +Z on an open plane, the player's, and what the test adds.
class PilotTest : public ::testing::Test {
  protected:
    void load(std::function<void(Scene&)> world = {}) {
        engine.scenes().addToBuild("World", [this, world](Scene& s) {
            SceneObject& b = s.createRoot("bus");
            b.addComponent<Body>();
            b.addComponent<BoxCollider>(Vec3{0, 1.6f, 0}, Vec3{2.6f, 3.2f, 12});
            bus = &b.addComponent<VehicleController>();
            if (world) world(s);
        });
        engine.start();
        host.runFrames(1);
    }
    // Pilots along the way; every frame's keys are kept, and the bus's place.
    std::string fly(std::vector<Vec3> way, float kmh, double limit) {
        Pilot pilot(engine, *bus, std::move(way), kmh);
        return runPilot(engine, pilot, limit, [this] {
            keys.push_back(engine.input().drive());
            places.push_back(bus->object().position());
            host.runFrames(1);
        });
    }

    Engine engine;
    HeadlessHost host{engine, 60};
    VehicleController* bus = nullptr;
    std::vector<DriveControls> keys;
    std::vector<Vec3> places;
};

// What a keyboard gives: each pedal pressed or not, the wheel left, right or let go.
void expectKeyboardKeys(const std::vector<DriveControls>& keys) {
    for (const DriveControls& k : keys) {
        for (float pedal : {k.throttle, k.brake, k.handbrake}) ASSERT_TRUE(pedal == 0 || pedal == 1);
        ASSERT_TRUE(k.steer == -1 || k.steer == 0 || k.steer == 1);
    }
}

TEST_F(PilotTest, DrivesAWayWithACornerOnTheKeysAloneAndStopsAtItsEnd) {
    load();
    const std::string stuck = fly({{0, 0, 0}, {0, 0, 120}, {60, 0, 120}}, 40, 120);
    EXPECT_EQ(stuck, "");
    const Vec3 end = bus->object().position();
    EXPECT_LT(Vec3::distance(end, {60, 0, 120}), 3.5f);
    EXPECT_LT(bus->currentSpeed(), 1.5f);
    expectKeyboardKeys(keys);
    // It steered: the wheel was held right on the way round the corner, and let go after.
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const DriveControls& k) { return k.steer == 1; }));
    host.runFrames(1);
    EXPECT_EQ(engine.input().drive(), DriveControls{}) << "it lets go of every key at the end";
}

// A bus standing beside the end of its way, 10 m off its line, has not arrived there (a
// bus lost in the next street was taken for one at its stop). Here it is walled in where
// it stands, the end of its way beyond the wall at its right.
TEST_F(PilotTest, StandingBesideTheEndOfTheWayIsNoArrival) {
    load([](Scene& s) {
        for (const float x : {-2.0f, 2.0f}) {
            SceneObject& side = s.createRoot("side");
            side.setPosition({x, 2, 0});
            side.addComponent<BoxCollider>(Vec3{}, Vec3{0.5f, 4, 30});
        }
        SceneObject& front = s.createRoot("front");
        front.setPosition({0, 2, 8});
        front.addComponent<BoxCollider>(Vec3{}, Vec3{6, 4, 1});
    });
    // Boxed in 10 m beside it, the bus may shuffle a few metres along the walls.
    const std::string stuck = fly({{10, 0, 0}, {10, 0, 2}}, 30, 20);
    EXPECT_NE(stuck.find(" m off it"), std::string::npos) << stuck;
}

TEST_F(PilotTest, AWallAcrossTheWayIsReportedByNameAfterBackingOffFromIt) {
    load([](Scene& s) {
        SceneObject& wall = s.createRoot("wall");
        wall.setPosition({0, 2, 60});
        wall.addComponent<BoxCollider>(Vec3{}, Vec3{30, 4, 1});
    });
    const std::string stuck = fly({{0, 0, 0}, {0, 0, 200}}, 40, 60);
    EXPECT_NE(stuck.find("blocked by wall"), std::string::npos) << stuck;
    EXPECT_NE(stuck.find("along its way of 200"), std::string::npos) << stuck;
    expectKeyboardKeys(keys);
    // The bus never passed the wall, and it backed off from it at least once.
    float furthest = 0, backedTo = 1e9f;
    for (std::size_t i = 0; i < places.size(); ++i) {
        furthest = std::max(furthest, places[i].z);
        if (furthest > 50) backedTo = std::min(backedTo, places[i].z);
    }
    EXPECT_LT(furthest + 6, 59.6f);
    EXPECT_LT(backedTo, furthest - 2);
}

}  // namespace
}  // namespace bd::test
