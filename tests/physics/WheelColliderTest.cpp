/*
 * Places a wheel in small scenes, asks it for its ground hit and checks which collider, point and
 * normal come back. The wheels are built with 0.5 and 0.3, which together let them reach 0.8 along
 * their own down axis. One test uses a lone wheel; the others put it under a bus, where the bus's
 * own colliders must not count as ground.
 */
#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace bd::test {
namespace {

// A bus whose box rides over a ground slab (top face y = 0), with a wheel object below the
// box at the height each case asks for.
struct BusRun : PhysicsFixture {
    // The extra step runs last, so it can find the wheel and the bus already built. Positions are
    // world positions even for children: a wheel asked for at 0.6 reaches down to y = -0.2
    // although its parent stands at y = 2.
    void loadBus(float wheelHeight, const std::function<void(Scene&, SceneObject&)>& extra = {}) {
        load([=](Scene& s) {
            auto& ground = s.createRoot("ground");
            ground.setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>(Vec3{}, Vec3{100, 1, 100});
            auto& bus = s.createRoot("bus");
            bus.setPosition({0, 2, 0});
            bus.addComponent<Body>();
            bus.addComponent<BoxCollider>(Vec3{}, Vec3{2, 1, 4});
            auto& wheel = bus.addChild("wheel");
            wheel.setPosition({0, wheelHeight, 0});
            wheel.addComponent<WheelCollider>(0.5f, 0.3f);
            if (extra) extra(s, bus);
        });
    }
    WheelCollider& wheel() { return component<WheelCollider>("wheel"); }
};

TEST(WheelCollider, TouchesTheGroundOnlyWithinTyreAndSuspension) {
    struct Case {
        const char* what;
        float height;
        bool touches;
    };
    // With a reach of 0.8, a wheel at 0.65 has 0.15 to spare, one at 0.8 just touches and one at
    // 0.85 misses by 0.05.
    const Case cases[] = {
        {"resting on the tyre", 0.5f, true},   {"suspension half out", 0.65f, true},
        {"exactly at full reach", 0.8f, true}, {"lifted past the reach", 0.85f, false},
        {"high in the air", 1.4f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsFixture run;
        run.load([&](Scene& s) {
            auto& ground = s.createRoot("ground");
            ground.setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>(Vec3{}, Vec3{100, 1, 100});
            auto& wheelObject = s.createRoot("wheel");
            // Off the origin in x and z, so a hit point that ignored the wheel's position would
            // fail.
            wheelObject.setPosition({1, c.height, 2});
            wheelObject.addComponent<WheelCollider>(0.5f, 0.3f);
        });
        WheelHit hit;
        // The hit starts out filled, so a miss that left it untouched would show.
        hit.collider = &run.component<BoxCollider>("ground");
        const bool touches = run.component<WheelCollider>("wheel").getGroundHit(hit);
        EXPECT_EQ(touches, c.touches);
        if (touches) {
            EXPECT_EQ(hit.collider, &run.component<BoxCollider>("ground"));
            EXPECT_NEAR(hit.point.x, 1, 1e-5f);
            EXPECT_NEAR(hit.point.y, 0, 1e-5f);
            EXPECT_NEAR(hit.point.z, 2, 1e-5f);
            EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
        } else {
            EXPECT_EQ(hit.collider, nullptr) << "a miss clears the hit";
        }
    }
}

TEST(WheelCollider, SeesThroughTriggersAndItsOwnVehicleButNotOthers) {
    using Extra = std::function<void(Scene&, SceneObject & bus)>;
    struct Case {
        const char* what;
        Extra extra;
        const char* ground;  // the object whose collider is hit
        float height;        // of the hit point
    };
    const Case cases[] = {
        {"a trigger zone, then a mud flap of the bus's own, then the ground",
         [](Scene& s, SceneObject& bus) {
             // The zone spans y 0.25 to 0.35 and the flap 0.1 to 0.2, both between the wheel at
             // 0.6 and the ground.
             auto& zone = s.createRoot("zone");
             zone.setPosition({0, 0.3f, 0});
             zone.addComponent<BoxCollider>(Vec3{}, Vec3{4, 0.1f, 4}).isTrigger = true;
             auto& flap = bus.addChild("flap");
             flap.setPosition({0, 0.15f, 0});
             flap.addComponent<BoxCollider>(Vec3{}, Vec3{1, 0.1f, 1});
         },
         "ground", 0},
        {"two parts of its own bus stacked under the wheel",
         [](Scene&, SceneObject& bus) {
             // Two parts, because passing over just the first own collider would still stop at the
             // second.
             for (float y : {0.4f, 0.2f}) {
                 auto& part = bus.addChild("part");
                 part.setPosition({0, y, 0});
                 part.addComponent<BoxCollider>(Vec3{}, Vec3{1, 0.1f, 1});
             }
         },
         "ground", 0},
        {"another vehicle's roof",
         [](Scene& s, SceneObject&) {
             auto& car = s.createRoot("car");
             car.setPosition({0, 0.1f, 0});
             // Its own Body makes the car a separate vehicle; its box is centred at 0.1 and 0.2
             // high, so the roof is at 0.2.
             car.addComponent<Body>();
             car.addComponent<BoxCollider>(Vec3{}, Vec3{2, 0.2f, 2});
         },
         "car", 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BusRun run;
        run.loadBus(0.6f, c.extra);
        WheelHit hit;
        ASSERT_TRUE(run.wheel().getGroundHit(hit));
        EXPECT_EQ(hit.collider, &run.component<BoxCollider>(c.ground));
        EXPECT_NEAR(hit.point.y, c.height, 1e-4f);
    }
}

TEST(WheelCollider, ATiltedWheelProbesAlongItsOwnDownAxis) {
    // Tipped 90 degrees about z, the wheel's down points along +x: at the wall, not the ground.
    BusRun run;
    run.loadBus(0.6f, [](Scene& s, SceneObject& bus) {
        bus.findDescendant("wheel")->setRotation(Quat::euler(0, 0, 90));
        auto& wall = s.createRoot("wall");
        // The near face is at 0.7 - 0.1 = 0.6, inside the reach of 0.8, and faces back along -x.
        wall.setPosition({0.7f, 0.6f, 0});
        wall.addComponent<BoxCollider>(Vec3{}, Vec3{0.2f, 2, 2});
    });
    WheelHit hit;
    ASSERT_TRUE(run.wheel().getGroundHit(hit));
    EXPECT_EQ(hit.collider, &run.component<BoxCollider>("wall"));
    EXPECT_NEAR(hit.point.x, 0.6f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
}

TEST(WheelCollider, AnInactiveWheelTouchesNothing) {
    BusRun run;
    run.loadBus(0.5f);
    run.object("wheel").setActive(false);
    WheelHit hit;
    EXPECT_FALSE(run.wheel().getGroundHit(hit));
    // Switching it on again gives a hit from the same place, so the miss came from the inactive
    // state and not from the height.
    run.object("wheel").setActive(true);
    EXPECT_TRUE(run.wheel().getGroundHit(hit));
}

}  // namespace
}  // namespace bd::test
