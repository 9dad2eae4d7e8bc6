#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LooseBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsFixture.h"

namespace bd::test {
namespace {

// A bus on a flat ground heading +Z from the origin, and what the test stands in its way.
class BusWorld {
  public:
    void load(std::function<void(Scene&)> world) {
        engine.scenes().addToBuild("World", [this, world](Scene& s) {
            SceneObject& ground = s.createRoot("ground");
            ground.addComponent<BoxCollider>(Vec3{0, -0.5f, 0}, Vec3{400, 1, 400});
            SceneObject& b = s.createRoot("bus");
            b.addComponent<Body>();
            b.addComponent<BoxCollider>(Vec3{0, 1.6f, 0}, Vec3{2.6f, 3.2f, 12});
            bus = &b.addComponent<VehicleController>();
            world(s);
        });
        engine.start();
    }
    // A loose box standing on the ground (its base at the object's origin).
    static LooseBody& loose(Scene& s, const char* name, Vec3 at, Vec3 size, float kg) {
        SceneObject& o = s.createRoot(name);
        o.setPosition(at);
        o.addComponent<BoxCollider>(Vec3{0, size.y / 2, 0}, size);
        auto& body = o.addComponent<LooseBody>();
        body.mass = kg;
        return body;
    }
    // Drives at a steady speed (the throttle held to keep it) for this long.
    void cruise(float kmh, float seconds) {
        bus->setSpeed(kmh);
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            bus->setSpeed(std::max(bus->currentSpeed(), 0.0f));
            host.runFrames(1);
        }
    }
    float noseZ() const { return bus->object().position().z + 6; }
    // How far the box's own up axis leans from the world's, in degrees.
    static float tilt(const SceneObject& o) {
        return std::acos(std::clamp(o.rotation().rotate({0, 1, 0}).y, -1.0f, 1.0f)) *
               kDegreesPerRadian;
    }
    // The lowest corner of an object's box collider.
    static float lowestCorner(const SceneObject& o) {
        const auto* box = o.getComponent<BoxCollider>();
        const WorldBox w = std::get<WorldBox>(box->worldShape());
        float lowest = 1e9f;
        for (int k = 0; k < 8; ++k) {
            Vec3 c = w.center;
            for (int a = 0; a < 3; ++a) c += w.axes[a] * (((k >> a) & 1) ? w.half[a] : -w.half[a]);
            lowest = std::min(lowest, c.y);
        }
        return lowest;
    }
    PhysicsWorld& world() { return engine.service<PhysicsWorld>(); }

    std::vector<std::string> journal;
    Engine engine;
    HeadlessHost host{engine, 60};
    VehicleController* bus = nullptr;
};

class LooseBodyTest : public ::testing::Test, public BusWorld {};

// Light things go flying and the bus barely notices; a lamp post is no light thing.
TEST(LooseBodyHits, ABusKnocksLightThingsAwayAndStopsAtAPost) {
    struct Case {
        const char* name;
        Vec3 size;
        float kg;  // 0: fixed, like a lamp post
    };
    const Case cases[] = {
        {"cone", {0.4f, 0.7f, 0.4f}, 4},
        {"bin", {0.6f, 1.05f, 0.7f}, 15},
        {"barrier", {1.6f, 1.0f, 0.3f}, 12},
        {"lamp post", {0.2f, 7, 0.2f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusWorld t;
        SceneObject* prop = nullptr;
        t.load([&](Scene& s) {
            if (c.kg > 0) {
                prop = &BusWorld::loose(s, "prop", {0.4f, 0, 20}, c.size, c.kg).object();
            } else {
                prop = &s.createRoot("prop");
                prop->setPosition({0.4f, 0, 20});
                prop->addComponent<BoxCollider>(Vec3{0, c.size.y / 2, 0}, c.size);
            }
        });
        t.cruise(40, 1.0f);
        const float before = t.bus->currentSpeed();
        ASSERT_LT(t.noseZ(), 20 - 0.3f);  // not there yet
        t.cruise(40, 0);
        t.bus->throttleInput = 0;
        t.host.runSeconds(1.5f);
        if (c.kg > 0) {
            // The bus rolled on past where the prop stood, and lost next to nothing on it.
            EXPECT_GT(t.noseZ(), 22);
            EXPECT_FALSE(t.bus->blocked());
            EXPECT_GT(t.bus->currentSpeed(), before * 0.9f);  // rolling resistance alone
            // The prop went ahead of it.
            EXPECT_GT(prop->position().z, 25);
        } else {
            EXPECT_EQ(t.bus->currentSpeed(), 0);
            EXPECT_LE(t.noseZ(), 20 - 0.1f + 0.01f);
            EXPECT_EQ(prop->position().z, 20);
        }
    }
}

// A bus keeping its speed through a light thing standing beside a kerb (in the middle of
// its way, off the middle, at its side) knocks it over or aside and drives on past it, or
// over it once it lies lower than the bumper: it does not push it along in front of the
// bumper. Before, the face met a cone or a bin at the height of its own centre, so it slid
// along upright ahead of the bus and was met again every frame for as long as the bus
// drove on. (A bin met square in the middle at a walking pace lies on its side higher than
// the bumper, and is pushed along as a real one would be: that case is not here.)
TEST(LooseBodyHits, ABusLeavesWhatItKnocksOverBehindInsteadOfPushingItAlong) {
    struct Thing {
        const char* name;
        Vec3 size;
        float kg;
    };
    for (const Thing thing : {Thing{"cone", {0.4f, 0.7f, 0.4f}, 4}, Thing{"bin", {0.6f, 1.05f, 0.7f}, 15},
                              Thing{"barrier", {0.3f, 1.0f, 1.6f}, 12}}) {
        for (const float aside : {0.0f, 0.8f, 1.2f}) {
            for (const float kmh : {10.0f, 25.0f, 40.0f}) {
                if (thing.kg == 15 && aside == 0 && kmh == 10) continue;
                SCOPED_TRACE(std::string(thing.name) + " " + std::to_string(aside) + " m aside at " +
                             std::to_string(kmh) + " km/h");
                BusWorld t;
                SceneObject* prop = nullptr;
                t.load([&](Scene& s) {
                    // The kerb: a block's 0.6 m solid, its face 1.8 m right of the bus's middle.
                    SceneObject& kerb = s.createRoot("kerb");
                    kerb.setPosition({6.8f, 0, 100});
                    kerb.addComponent<BoxCollider>(Vec3{0, 0.3f, 0}, Vec3{10, 0.6f, 400});
                    prop = &BusWorld::loose(s, thing.name, {aside, 0, 20}, thing.size, thing.kg).object();
                });
                // On until the nose is 60 m past where the thing stood.
                t.cruise(kmh, 0);
                while (t.noseZ() < 80) t.cruise(kmh, 1.0f / 60);
                const Vec3 p = prop->position();
                // Lower than the bumper's lower edge, the bus rolls over it.
                const bool low = prop->getComponent<BoxCollider>()->placedBounds().max.y <= 0.45f;
                const bool ahead = !low && p.z > t.noseZ() - 0.5f && std::fabs(p.x) < 1.3f + 0.5f;
                EXPECT_FALSE(ahead) << "still before the bumper at (" << p.x << ", " << p.y << ", " << p.z
                                    << "), the nose at " << t.noseZ();
                EXPECT_FALSE(t.bus->blocked());
            }
        }
    }
}

TEST_F(LooseBodyTest, AKnockedConeTumblesLandsAndSleepsLyingOnTheGround) {
    LooseBody* cone = nullptr;
    load([&](Scene& s) { cone = &loose(s, "cone", {0, 0, 15}, {0.4f, 0.7f, 0.4f}, 4); });
    bus->setSpeed(50);
    host.runFrames(1);
    bool flew = false, woken = false;
    float mostTilt = 0;
    for (int f = 0; f < 60 * 15 && (!woken || cone->awake()); ++f) {
        woken = woken || cone->awake();
        bus->setSpeed(50);
        if (noseZ() > 30) bus->setControllerEnabled(false);
        host.runFrames(1);
        flew = flew || lowestCorner(cone->object()) > 0.05f;
        mostTilt = std::max(mostTilt, tilt(cone->object()));
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(mostTilt, 45);
    ASSERT_FALSE(cone->awake());
    EXPECT_EQ(world().awakeLooseCount(), 0u);
    // It lies on a face, on the ground: neither sunk into it nor floating over it, and it
    // stays there.
    const SceneObject& o = cone->object();
    EXPECT_NEAR(lowestCorner(o), 0, 0.02f);
    float upright = 0;  // the box's axis nearest to the vertical
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        upright = std::max(upright, std::fabs(o.rotation().rotate(axis).y));
    EXPECT_GT(upright, 0.99f);
    EXPECT_GT(o.position().z, 20);
    const Vec3 restedAt = o.position();
    host.runSeconds(2);
    EXPECT_EQ(o.position(), restedAt);
    // At rest it is a fixed solid again, where a ray finds it.
    RaycastHit hit;
    const Vec3 centre = cone->centreOfMass();
    ASSERT_TRUE(world().raycast(centre + Vec3{0, 3, 0}, {0, -1, 0}, 5, kAllLayers, hit));
    EXPECT_EQ(hit.collider, o.getComponent<BoxCollider>());
}

// A cone the bus knocks through a trigger volume is heard by nobody; the bus is.
TEST_F(LooseBodyTest, KnockedThingsEnterNoVolume) {
    LooseBody* cone = nullptr;
    load([&](Scene& s) {
        cone = &loose(s, "cone", {0, 0, 15}, {0.4f, 0.7f, 0.4f}, 4);
        addZone(journal, s.createRoot("zone"), {0, 1, 24}, {6, 2, 3});
        addZone(journal, s.createRoot("touching"), {0, 0.35f, 15}, {1, 0.7f, 1});
    });
    host.runFrames(2);
    EXPECT_TRUE(journal.empty());  // standing in a volume is no entering it either
    cruise(45, 3);
    EXPECT_GT(cone->object().position().z, 27);
    const std::vector<std::string> heard(journal.begin(), journal.end());
    for (const std::string& line : heard) EXPECT_EQ(line.find(":cone"), std::string::npos) << line;
    EXPECT_NE(std::find(heard.begin(), heard.end(), "zone:enter:bus"), heard.end());
}

TEST_F(LooseBodyTest, AWallSendsAPushedBinBack) {
    LooseBody* bin = nullptr;
    load([&](Scene& s) {
        bin = &loose(s, "bin", {0, 0, 30}, {0.6f, 1.05f, 0.7f}, 15);
        SceneObject& wall = s.createRoot("kerb");
        wall.setPosition({0, 0.3f, 34});
        wall.addComponent<BoxCollider>(Vec3{}, Vec3{20, 0.6f, 2});
    });
    bin->push({0, 0, 15 * 12.0f}, bin->centreOfMass());
    for (int f = 0; f < 600 && bin->awake(); ++f) host.runFrames(1);
    EXPECT_FALSE(bin->awake());
    // Its box stays short of the kerb's face at z = 33.
    const Aabb& b = bin->object().getComponent<BoxCollider>()->placedBounds();
    EXPECT_LT(b.max.z, 33.1f);
}

// The same hit gives the same tumble, to the bit.
TEST(LooseBodyHits, AKnockIsDeterministic) {
    auto run = [](Vec3& at, Quat& pose) {
        BusWorld t;
        LooseBody* cone = nullptr;
        t.load([&](Scene& s) { cone = &BusWorld::loose(s, "cone", {0.9f, 0, 12}, {0.4f, 0.7f, 0.4f}, 4); });
        t.bus->steerInput = 0.2f;
        t.cruise(35, 4);
        at = cone->object().position();
        pose = cone->object().rotation();
    };
    Vec3 a, b;
    Quat qa, qb;
    run(a, qa);
    run(b, qb);
    EXPECT_NE(a, (Vec3{0.9f, 0, 12}));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qa, qb);
}

}  // namespace
}  // namespace bd::test
