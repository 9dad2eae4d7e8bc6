#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Shapes.h"

namespace bd::test {
namespace {

// A bus at the origin heading +Z: its body, its box and its controller.
VehicleController& addBus(Scene& s) {
    SceneObject& b = s.createRoot("bus");
    b.addComponent<Body>();
    b.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2.5f, 3, 12});
    return b.addComponent<VehicleController>();
}

// A bus at the origin heading +Z, in a world the test adds to.
class VehicleDriveTest : public ::testing::Test {
  protected:
    void load(std::function<void(Scene&)> world = {}) {
        engine.scenes().addToBuild("World", [this, world](Scene& s) {
            bus = &addBus(s);
            body = bus->object().getComponent<Body>();
            if (world) world(s);
        });
        engine.start();
    }
    SceneObject& busObject() { return bus->object(); }
    static SceneObject& box(Scene& s, const char* name, Vec3 at, Vec3 size, float pitch = 0) {
        SceneObject& o = s.createRoot(name);
        o.setPosition(at);
        o.setRotation(Quat::euler(pitch, 0, 0));
        o.addComponent<BoxCollider>(Vec3{}, size);
        return o;
    }

    Engine engine;
    HeadlessHost host{engine, 60};
    Body* body = nullptr;
    VehicleController* bus = nullptr;
};

TEST_F(VehicleDriveTest, FullBrakeStopsWithinTheBrakingDistance) {
    load();
    bus->setSpeed(60);
    host.runFrames(1);
    const float from = busObject().position().z;
    bus->brakeInput = 1;
    host.runSeconds(10);
    const float v = 60 / 3.6f;
    EXPECT_EQ(bus->currentSpeed(), 0);
    EXPECT_LE(busObject().position().z - from, brakingDistance(bus->handling, v) + 2 * v / 60);
    EXPECT_GT(busObject().position().z - from, 0.66f * brakingDistance(bus->handling, v));
}

// Steered by its front wheels, the bus turns about its rear axle: the axle rolls along the
// way it heads and never slides out of the turn, forwards or backwards, so the tail follows
// the bus round a corner instead of swinging out like a second nose.
TEST_F(VehicleDriveTest, TheRearAxleFollowsItsHeadingRoundATurn) {
    load();
    for (const bool backing : {false, true}) {
        SCOPED_TRACE(backing ? "backing" : "forwards");
        if (backing) {
            // The brake held at a standstill selects reverse, where it drives backwards.
            bus->throttleInput = 0;
            bus->brakeInput = 1;
            host.runSeconds(6);
            ASSERT_TRUE(bus->inReverse());
        } else {
            bus->throttleInput = 1;
            host.runSeconds(3);
        }
        bus->steerInput = -1;  // full lock left
        const float half = bus->handling.wheelbase / 2;
        const auto rearAxle = [&] {
            return busObject().position() - busObject().rotation().rotate({0, 0, half});
        };
        float worst = 0, turned = 0;
        for (int f = 0; f < 90; ++f) {
            const Vec3 from = rearAxle();
            const Vec3 ahead = Quat::euler(0, busObject().rotation().yaw(), 0).rotate({0, 0, 1});
            const float yaw = busObject().rotation().yaw();
            host.runFrames(1);
            const Vec3 step = rearAxle() - from;
            const Vec3 aside{ahead.z, 0, -ahead.x};
            worst = std::max(worst, std::fabs(Vec3::dot(Vec3{step.x, 0, step.z}, aside)));
            turned += std::fabs(std::remainder(busObject().rotation().yaw() - yaw, 360.0f));
        }
        EXPECT_GT(turned, 20) << "it turned";
        EXPECT_LT(worst, 5e-3f) << "metres the rear axle slid sideways in a frame";
        bus->steerInput = 0;
        bus->throttleInput = 0;
        bus->brakeInput = 1;
        host.runSeconds(4);  // to a stop
        bus->brakeInput = 0;
        host.runFrames(2);
    }
}

TEST_F(VehicleDriveTest, ABusCannotPassAWallAndBacksOffItFreely) {
    load([](Scene& s) { box(s, "wall", {0, 2, 40}, {20, 4, 1}); });
    bus->throttleInput = 1;
    host.runSeconds(30);
    // The bus's nose (6 m ahead of its centre) stops at the wall's face.
    EXPECT_LE(busObject().position().z + 6, 39.5f + 0.01f);
    EXPECT_GT(busObject().position().z + 6, 38.0f);
    EXPECT_EQ(bus->currentSpeed(), 0);
    EXPECT_TRUE(bus->blocked());
    // Reverse: the brake held at a standstill, then the bus backs away.
    bus->throttleInput = 0;
    bus->brakeInput = 1;
    const float stoodAt = busObject().position().z;
    host.runSeconds(3);
    EXPECT_TRUE(bus->inReverse());
    EXPECT_LT(busObject().position().z, stoodAt - 1);
    EXPECT_FALSE(bus->blocked());
}

// A driver pressing on against a kerb far from the origin (where a float's steps are
// coarse, so the stopped bus touches the face it stopped at): the throttle on and off, the
// wheel this way and that. Touching the kerb must never let the bus onto it.
TEST_F(VehicleDriveTest, ABusPressedAgainstAKerbNeverCreepsOntoIt) {
    load([](Scene& s) {
        box(s, "ground", {0, -0.5f, 600}, {800, 1, 400});
        box(s, "kerb", {80, 0.3f, 696.1f}, {347.2f, 0.6f, 5});
    });
    busObject().setPosition({0.214f, 0, 679.7f});
    const float face = 696.1f - 2.5f;
    // Frames of uneven length, as a window's are.
    const double steps[] = {0.0167, 0.0198, 0.0134, 0.0239, 0.0208, 0.0171};
    int frame = 0;
    for (int pulse = 0; pulse < 60; ++pulse) {
        bus->throttleInput = pulse % 2 == 0 ? 1.0f : 0.0f;
        bus->steerInput = pulse % 8 < 4 ? 0.0f : (pulse % 16 < 8 ? 0.3f : -0.3f);
        for (int n = 0; n < 40; ++n, ++frame) engine.frame(secondsToTicks(steps[frame % 6]));
        ASSERT_LE(busObject().position().z + 6, face + 0.01f) << "pulse " << pulse;
    }
}

// Whether the bus's solid box overlaps a collider now (touching counts).
bool inside(const VehicleController& bus, const SceneObject& what) {
    const auto* own = bus.object().getComponent<BoxCollider>();
    const auto* other = what.getComponent<BoxCollider>();
    return own && other && overlaps(own->worldShape(), other->worldShape());
}

// A kerb: a city block's 0.6 m box whose face runs along +Z at x = 10. The bus, coasting at
// 30 km/h, meets it at the angle of each row (0 degrees: along it, 90: square on).
TEST(VehicleDriveKerbTest, AHitOnAKerbSlidesAlongItByTheAngleOfTheHit) {
    struct Hit {
        float degrees;
        float keptAtLeast, keptAtMost;  // share of the speed kept through the hit
    };
    for (const Hit hit : {Hit{90, 0, 0}, Hit{80, 0, 0}, Hit{45, 0.6f, 0.75f},
                          Hit{20, 0.88f, 0.97f}, Hit{15, 0.9f, 0.98f}, Hit{10, 0.92f, 1}}) {
        SCOPED_TRACE(hit.degrees);
        Engine e;
        HeadlessHost h{e, 60};
        SceneObject* kerb = nullptr;
        VehicleController* v = nullptr;
        e.scenes().addToBuild("World", [&](Scene& s) {
            SceneObject& b = s.createRoot("bus");
            b.setRotation(Quat::euler(0, hit.degrees, 0));
            b.addComponent<Body>();
            b.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2.5f, 3, 12});
            v = &b.addComponent<VehicleController>();
            kerb = &s.createRoot("kerb");
            kerb->setPosition({20, 0.3f, 100});
            kerb->addComponent<BoxCollider>(Vec3{}, Vec3{20, 0.6f, 400});
        });
        e.start();
        v->setSpeed(30);
        float before = 0;
        int frames = 0;
        while (!v->blocked() && frames++ < 60 * 30) {
            before = v->currentSpeed();
            h.runFrames(1);
        }
        ASSERT_TRUE(v->blocked());
        // The speed into the face goes in the step of the hit.
        const float kept = v->currentSpeed() / before;
        const Vec3 at = v->object().position();
        auto nose = [&] { return v->object().position() + v->object().rotation().rotate({0, 0, 6}); };
        const Vec3 noseAt = nose();
        // A slide brings the heading round as the bus rolls on, over most of a second at
        // this speed, not in the frame of the hit.
        EXPECT_NEAR(v->object().rotation().yaw(), hit.degrees, 3.5f);
        constexpr float kAfter = 1;  // seconds
        h.runSeconds(kAfter);
        EXPECT_FALSE(inside(*v, *kerb));
        if (hit.keptAtMost == 0) {
            EXPECT_EQ(v->currentSpeed(), 0);
            EXPECT_LT(Vec3::distance(v->object().position(), at), 0.01f);
            continue;
        }
        EXPECT_GE(kept, hit.keptAtLeast);
        EXPECT_LE(kept, hit.keptAtMost + 0.02f);
        // Turned along the face and rolling along it, clear of it: the heading came round
        // about the corner that met the face, so the nose, not the middle, went on along it.
        EXPECT_NEAR(v->object().rotation().yaw(), 0, 2);
        EXPECT_GT(nose().z - noseAt.z, 0.4f * before / 3.6f * kAfter);
        EXPECT_LE(v->object().position().x + 1.25f, 10);
    }
}

// Stopped with its nose on the kerb at a slant, the bus drives away on the throttle with
// the wheel turned away from the kerb, and nothing of it ever enters the block.
TEST_F(VehicleDriveTest, ABusStandingAgainstAKerbDrivesAwayWhenSteeredAway) {
    SceneObject* kerb = nullptr;
    load([&](Scene& s) { kerb = &box(s, "kerb", {20, 0.3f, 100}, {20, 0.6f, 400}); });
    busObject().setRotation(Quat::euler(0, 20, 0));
    // The front right corner stands 1 cm off the face.
    const float corner = 6 * std::sin(20 / 57.2958f) + 1.25f * std::cos(20 / 57.2958f);
    busObject().setPosition({10 - corner - 0.01f, 0, 0});
    bus->throttleInput = 1;
    bus->steerInput = -1;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        host.runFrames(1);
        ASSERT_FALSE(inside(*bus, *kerb)) << "frame " << frame;
    }
    EXPECT_GT(bus->currentSpeed(), 10);
    EXPECT_FALSE(bus->blocked());
    EXPECT_LT(busObject().position().x, 10 - corner - 1);
}

TEST_F(VehicleDriveTest, ABusPlacedInsideSomethingCanDriveOut) {
    load([](Scene& s) { box(s, "shed", {0, 1, 0}, {4, 2, 4}); });
    bus->throttleInput = 1;
    host.runSeconds(8);
    EXPECT_GT(busObject().position().z, 10);
}

// A ramp up to a 3 m deck, the deck, and a ramp down again, all along +Z.
TEST_F(VehicleDriveTest, ABusClimbsAndDescendsTheGroundUnderItsAxles) {
    load([](Scene& s) {
        box(s, "flat", {0, -0.5f, 0}, {20, 1, 60});
        // 60 m long at about 2.9 degrees: 3 m of climb. A box's top face is its ramp.
        box(s, "up", {0, 1.5f - 0.5f, 60}, {20, 1, 60.1f}, -2.86f);
        box(s, "deck", {0, 2.5f, 120}, {20, 1, 60});
        box(s, "down", {0, 1.0f, 180}, {20, 1, 60.1f}, 2.86f);
        box(s, "after", {0, -0.5f, 260}, {20, 1, 100});
    });
    bus->throttleInput = 0.6f;
    float highest = 0;
    bool pitchedUp = false, pitchedDown = false;
    for (int frame = 0; frame < 60 * 60 && busObject().position().z < 250; ++frame) {
        host.runFrames(1);
        highest = std::max(highest, busObject().position().y);
        const float pitch = -busObject().rotation().rotate({0, 0, 1}).y;
        pitchedUp = pitchedUp || pitch < -0.03f;
        pitchedDown = pitchedDown || pitch > 0.03f;
    }
    EXPECT_GT(busObject().position().z, 250);
    EXPECT_NEAR(highest, 3.0f, 0.1f);
    EXPECT_NEAR(busObject().position().y, 0.0f, 0.1f);
    EXPECT_TRUE(pitchedUp);
    EXPECT_TRUE(pitchedDown);
}

// A terrain the kit hears of instead of a collider: a hill from z = 40 to 140, 3 m high at
// its top (at most about 5 degrees steep), over a flat ground box that stays at 0. The bus rides the hill, not the boxes under it,
// and off the hill's edge the boxes carry it again.
TEST_F(VehicleDriveTest, ABusRidesTheKitsGroundAboveTheCollidersUnderIt) {
    struct Hill : VehicleGround {
        std::optional<float> heightAt(float x, float z) const override {
            if (std::fabs(x) > 20 || z < 40 || z > 140) return std::nullopt;
            return 1.5f * (1 - std::cos((z - 40) / 100 * 2 * 3.14159265f));
        }
    } hill;
    load([](Scene& s) { box(s, "flat", {0, -0.5f, 100}, {40, 1, 300}); });
    engine.service<VehicleKit>().addGround(hill);
    bus->throttleInput = 1;
    float highest = 0, worst = 0;
    for (int frame = 0; frame < 60 * 60 && busObject().position().z < 200; ++frame) {
        host.runFrames(1);
        const Vec3 at = busObject().position();
        highest = std::max(highest, at.y);
        // Half a wheelbase each way, the body sits on the mean of the hill under its axles.
        if (at.z > 50 && at.z < 130) {
            const float a = *hill.heightAt(0, at.z + bus->handling.wheelbase / 2);
            const float b = *hill.heightAt(0, at.z - bus->handling.wheelbase / 2);
            worst = std::max(worst, std::fabs(at.y - (a + b) / 2));
        }
    }
    engine.service<VehicleKit>().removeGround(hill);
    EXPECT_GT(busObject().position().z, 200);
    EXPECT_GT(highest, 2.8f);
    EXPECT_LT(worst, 0.3f) << "the body follows the hill, a frame's settling behind";
    EXPECT_NEAR(busObject().position().y, 0.0f, 0.05f);
}

// The bus of addBus and a kerb-high block 20 m across and `length` long, its west face at
// x = `face`, centred on z = `z`.
VehicleController* busBesideBlock(Engine& e, float face, float z, float length) {
    VehicleController* v = nullptr;
    e.scenes().addToBuild("World", [&](Scene& s) {
        v = &addBus(s);
        SceneObject& block = s.createRoot("block");
        block.setPosition({face + 10, 0.3f, z});
        block.addComponent<BoxCollider>(Vec3{}, Vec3{20, 0.6f, length});
    });
    e.start();
    return v;
}

// A bus whose side rubs along a kerb steers off it: turning away swings its tail onto the
// kerb, which pushes it a little off; the kerb does not hold the heading along itself.
TEST(VehicleDriveCornerTest, ABusRubbingAKerbSteersAwayFromIt) {
    for (const float speed : {8.0f, 20.0f}) {
        SCOPED_TRACE(std::to_string(speed) + " km/h");
        Engine e;
        HeadlessHost h{e, 60};
        // The kerb's face at x = 1.25, along the bus's whole right side and on ahead.
        VehicleController* v = busBesideBlock(e, 1.25f, 20, 160);
        v->setSpeed(speed);
        v->throttleInput = 0.2f;
        v->steerInput = -1;
        h.runSeconds(1.5);
        EXPECT_LT(v->object().rotation().yaw(), -8) << "turned left, off the kerb";
        EXPECT_GT(v->currentSpeed(), speed / 2) << "still rolling";
    }
}

// Steered into a kerb it slides along, the bus gathers speed on the throttle no faster than
// on the open road: turning, its middle swings round the rear axle, and that swing is not
// speed along the kerb.
TEST(VehicleDriveCornerTest, ABusSteeredIntoAKerbItSlidesAlongGainsNoExtraSpeed) {
    auto speedAfter = [](bool kerb) {
        Engine e;
        HeadlessHost h{e, 60};
        VehicleController* v = busBesideBlock(e, kerb ? 1.25f : 100.0f, 20, 400);
        v->setSpeed(10);
        v->throttleInput = 1;
        v->steerInput = kerb ? 1.0f : 0.0f;
        h.runSeconds(1.5);
        return v->currentSpeed();
    };
    const float open = speedAfter(false), kerb = speedAfter(true);
    EXPECT_LE(kerb, open + 0.1f) << "km/h after 1.5 s on the open road: " << open;
    EXPECT_GT(kerb, open - 2) << "still sliding along the kerb, not held by it";
}

// A standing car (a kit obstacle, as the traffic's are) whose corner the bus's front brushes
// in passing: the bus glances past it, pushed a little aside, or slides along its side,
// instead of standing at 0 km/h until it backs off; it never drives into the car.
TEST(VehicleDriveCornerTest, ABusBrushingAStandingCarGoesOnPastIt) {
    struct Car final : VehicleObstacles {
        WorldBox box;
        void overlapping(const WorldBox& bus, std::vector<VehicleObstacle>& out) const override {
            if (overlaps(WorldShape{bus}, WorldShape{box})) out.push_back({1, box});
        }
    };
    Car car;
    // 1.8 m wide and 4.3 m long, facing the bus, its side 0.3 m inside the bus's left side.
    car.box.center = {-1.25f - 0.9f + 0.3f, 0.7f, 20};
    car.box.half[0] = 0.9f, car.box.half[1] = 0.7f, car.box.half[2] = 2.15f;
    Engine e;
    HeadlessHost h{e, 60};
    e.service<VehicleKit>().addObstacles(car);
    VehicleController* v = busBesideBlock(e, 30, 0, 10);  // the block far off to the right
    v->setSpeed(15);
    v->throttleInput = 0.3f;
    bool stopped = false;
    for (int f = 0; f < 60 * 8 && v->object().position().z < 40; ++f) {
        h.runFrames(1);
        stopped |= v->currentSpeed() < 1;
        const auto* own = v->object().getComponent<BoxCollider>();
        ASSERT_FALSE(overlaps(own->worldShape(), WorldShape{car.box})) << "into the car at frame " << f;
    }
    EXPECT_FALSE(stopped);
    EXPECT_GE(v->object().position().z, 40) << "past the car";
}

// A bus whose side clips the corner of a kerb-high block by a little (the corner of a
// junction, driving just right of the lane's middle) glances past it, pushed aside; one
// that meets the block's face with most of its front stops as at a wall.
TEST(VehicleDriveCornerTest, ABusClippingACornerByALittleGlancesPastIt) {
    struct Case {
        float overlap;  // of the bus's width into the block's side
        bool passes;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.45f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(std::to_string(c.overlap) + " m into the block");
        Engine e;
        HeadlessHost h{e, 60};
        // The block's south-west corner at (1.25 - overlap, 30): the bus's right side is at
        // x = 1.25.
        VehicleController* v = busBesideBlock(e, 1.25f - c.overlap, 60, 60);
        v->throttleInput = 0.7f;
        bool started = false, stopped = false;
        for (int f = 0; f < 60 * 30 && v->object().position().z < 100; ++f) {
            h.runFrames(1);
            started |= v->currentSpeed() > 10;
            stopped |= started && v->currentSpeed() < 1;
        }
        EXPECT_EQ(!stopped, c.passes);
        EXPECT_EQ(v->object().position().z >= 100, c.passes);
        if (c.passes) {
            EXPECT_LE(v->object().position().x, -c.overlap + 0.01f) << "pushed aside";
        }
    }
}

// Down a slope onto level ground, the bus's body pitches nose down while its front wheels
// are already on the flat: its box's front corner dips below the level ground's top. That
// ground (a collider no higher than a step above the bus's base) is under the bus, not in
// its way: the bus drives on over a ridge of the kit's ground, its slopes straight and as
// steep as the gentle ground beside an off-road track, between level boxes.
TEST_F(VehicleDriveTest, ABusDrivesDownASlopeOntoLevelGroundWithoutCatchingItsNose) {
    struct Ridge : VehicleGround {
        float grade = 0;
        std::optional<float> heightAt(float x, float z) const override {
            if (std::fabs(x) > 20 || z < 40 || z > 140) return std::nullopt;
            return std::max(0.0f, std::min({3.0f, (z - 40) * grade, (140 - z) * grade}));
        }
    };
    load([](Scene& s) { box(s, "flat", {0, -0.5f, 100}, {40, 1, 300}); });
    for (const float degrees : {6.0f, 12.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        Ridge ridge;
        ridge.grade = std::tan(degrees / 57.2957795f);
        busObject().setPosition({0, 0, 0});
        engine.service<VehicleKit>().addGround(ridge);
        bus->throttleInput = 1;
        bool blocked = false;
        float highest = 0;
        for (int frame = 0; frame < 60 * 60 && busObject().position().z < 200; ++frame) {
            host.runFrames(1);
            blocked |= bus->blocked();
            highest = std::max(highest, busObject().position().y);
        }
        engine.service<VehicleKit>().removeGround(ridge);
        EXPECT_FALSE(blocked);
        EXPECT_GT(busObject().position().z, 200);
        EXPECT_GT(highest, 2.8f);
        EXPECT_NEAR(busObject().position().y, 0.0f, 0.05f);
    }
}

// Braked to a stop, with nothing else pressed, the brake let go and pressed again selects
// reverse, on the flat and facing up a slope alike; the bus then backs away (down the slope).
TEST(VehicleDriveReverseTest, TheBrakeLetGoAndPressedAgainAtAStandstillSelectsReverse) {
    const auto box = [](Scene& s, const char* name, Vec3 at, Vec3 size, float pitch = 0) {
        SceneObject& o = s.createRoot(name);
        o.setPosition(at);
        o.setRotation(Quat::euler(pitch, 0, 0));
        o.addComponent<BoxCollider>(Vec3{}, size);
    };
    for (const bool slope : {false, true}) {
        SCOPED_TRACE(slope ? "up a slope" : "on the flat");
        Engine e;
        HeadlessHost h{e, 60};
        VehicleController* v = nullptr;
        e.scenes().addToBuild("World", [&](Scene& s) {
            v = &addBus(s);
            box(s, "flat", {0, -0.5f, 0}, {20, 1, 60});
            if (slope) box(s, "up", {0, 1.5f - 0.5f, 60}, {20, 1, 60.1f}, -2.86f);
        });
        e.start();
        v->throttleInput = 0.8f;
        for (int f = 0; f < 60 * 60 && v->object().position().z < (slope ? 55.0f : 20.0f); ++f)
            h.runFrames(1);
        v->throttleInput = 0;
        v->brakeInput = 1;
        h.runSeconds(4);
        ASSERT_EQ(v->currentSpeed(), 0);
        EXPECT_FALSE(v->inReverse()) << "braking to a stop holds the bus";
        v->brakeInput = 0;
        h.runSeconds(1);
        v->brakeInput = 1;
        h.runSeconds(1);
        EXPECT_TRUE(v->inReverse());
        const float at = v->object().position().z;
        h.runSeconds(2);
        EXPECT_LT(v->object().position().z, at - 1) << "backs away";
        // Still rolling back, the throttle held brakes the bus and then drives it forward,
        // with no second press.
        v->brakeInput = 0;
        v->throttleInput = 1;
        const float back = v->object().position().z;
        h.runSeconds(4);
        EXPECT_FALSE(v->inReverse());
        EXPECT_GT(v->object().position().z, back + 1) << "goes forward";
    }
}

TEST_F(VehicleDriveTest, ThePlayersControlsDriveTheActiveBus) {
    load();
    engine.input().setDrive({1, 0, 0, 0.5f, false});
    host.runSeconds(5);
    EXPECT_GT(bus->currentSpeed(), 20);
    EXPECT_GT(bus->wheelAngle(), 0);
    // Half input with the gentle default turns the wheels well under half of the lock.
    EXPECT_LT(bus->wheelAngle(), 0.5f * steerLock(bus->handling, bus->signedSpeed()));
    EXPECT_GT(busObject().position().x, 0.5f);  // steering right turns towards +X
    // A bus that is not the player's ignores them.
    bus->isPlayerVehicle = false;
    engine.input().setDrive({0, 1, 0, 0, false});
    host.runSeconds(1);
    EXPECT_GT(bus->currentSpeed(), 15);
}

// The arrow keys give all or nothing: a tap turns the wheels a little, a held key to full
// lock, at the pace the steering setting gives, and a key held twice as long turns them
// twice as far; let go, they come back as the wheel drawn on the screen does, slowly at a
// crawl and fast at speed.
TEST_F(VehicleDriveTest, AnArrowKeyTappedTurnsTheWheelsALittleAndHeldToFullLock) {
    load();
    const float lock = steerLock(bus->handling, 0);
    engine.input().setDrive({0, 0, 0, 1, false});
    host.runSeconds(0.2);
    const float tapped = bus->wheelAngle();
    EXPECT_GT(tapped, 0);
    EXPECT_LT(tapped, 0.25f * lock) << "a tap at the gentle default";
    host.runSeconds(0.2);
    EXPECT_NEAR(bus->wheelAngle(), 2 * tapped, 0.15f * tapped) << "held twice as long";
    host.runSeconds(1.3);
    EXPECT_NEAR(bus->wheelAngle(), lock, 0.1f) << "held";
    // Let go while pulling away from a standstill, the wheel centres itself only slowly;
    // at speed, fast; the wheels follow the drawn wheel either way.
    engine.input().setDrive({0.3f, 0, 0, 0, false});
    host.runSeconds(0.35);
    EXPECT_GT(bus->wheelAngle(), 0.6f * lock) << "let go, pulling away";
    EXPECT_NEAR(bus->wheelAngle(), bus->playerSteering() * lock, 0.5f) << "as the drawn wheel";
    bus->setSpeed(40);
    host.runSeconds(0.5);
    EXPECT_NEAR(bus->wheelAngle(), 0, 0.1f) << "let go at 40 km/h";
    EXPECT_EQ(bus->playerSteering(), 0) << "as the drawn wheel";
    bus->setSpeed(0);
    engine.service<VehicleKit>().setSteeringSensitivity(1);
    engine.input().setDrive({0, 0, 0, 1, false});
    host.runSeconds(0.2);
    EXPECT_GT(bus->wheelAngle(), 0.5f * lock) << "a tap at the quickest setting";
}

TEST_F(VehicleDriveTest, AStandingBusWithNothingPressedSleeps) {
    load();
    bus->setSpeed(10);
    bus->brakeInput = 1;
    host.runSeconds(3);
    EXPECT_EQ(bus->currentSpeed(), 0);
    bus->brakeInput = 0;
    host.runFrames(2);
    EXPECT_TRUE(body->isSleeping());
    const Vec3 at = busObject().position();
    host.runSeconds(1);
    EXPECT_EQ(busObject().position(), at);
    bus->throttleInput = 1;
    host.runSeconds(1);
    EXPECT_FALSE(body->isSleeping());
    EXPECT_GT(busObject().position().z, at.z);
}

}  // namespace
}  // namespace bd::test
