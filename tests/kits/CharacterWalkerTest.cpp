#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CharacterWalker.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace bd::test {
namespace {

// The zones the walker entered and left, by name.
class ZoneLog : public Behaviour {
  public:
    std::vector<std::string> entered, left;
    void onTriggerEnter(Collider& other) override { entered.push_back(other.object().name()); }
    void onTriggerExit(Collider& other) override { left.push_back(other.object().name()); }
};

// A parked bus as the bays have it (a solid body, its boarding zone reaching past it) at the
// origin, along Z, and the driver on foot.
struct Bay {
    static constexpr float kRadius = 0.3f;
    explicit Bay(Vec3 walkerAt) {
        engine.scenes().addToBuild("Bays", [this, walkerAt](Scene& s) {
            SceneObject& bus = s.createRoot("ParkedBus");
            bus.addComponent<BoxCollider>(Vec3{0, 1.6f, 0}, Vec3{2.6f, 3.2f, 12});
            SceneObject& zone = bus.addChild("BoardingZone");
            zone.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{5, 3, 13}).isTrigger = true;
            SceneObject& w = s.createRoot("walker");
            w.setPosition(walkerAt);
            w.addComponent<Body>().isKinematic = true;
            w.addComponent<SphereCollider>(Vec3{0, 0.9f, 0}, kRadius).isTrigger = true;
            walker = &w.addComponent<CharacterWalker>();
            log = &w.addComponent<ZoneLog>();
        });
        engine.start();
    }
    // How far the walker's sphere reaches into the bus's body (0 when clear of it).
    float intoBus() const {
        const Vec3 p = walker->object().position();
        const float dx = std::fabs(p.x) - 1.3f, dz = std::fabs(p.z) - 6.0f;
        if (dx > 0 || dz > 0) {
            const float out = std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f));
            return std::max(0.0f, kRadius - out);
        }
        return kRadius - std::max(dx, dz);
    }

    Engine engine;
    HeadlessHost host{engine, 60};
    CharacterWalker* walker = nullptr;
    ZoneLog* log = nullptr;
};

TEST(WalkerAndBus, WalkingToAParkedBusEndsAgainstItInsideItsBoardingZone) {
    struct Case {
        const char* name;
        Vec3 from;
    };
    const Case cases[] = {
        {"square at the door side", {8, 0, 0}},
        {"square at the other side", {-8, 0, 1}},
        {"at the front, end-on", {0.2f, 0, 20}},
        {"at a slant towards the back", {7, 0, -14}},
        {"past the corner", {9, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bay bay(c.from);
        bay.walker->walkTo({0, 0, 0});  // the bus's middle: it cannot get there
        float deepest = 0;
        for (int frame = 0; frame < 60 * 30 && bay.walker->walking(); ++frame) {
            bay.host.runFrames(1);
            deepest = std::max(deepest, bay.intoBus());
        }
        bay.host.runFrames(2);
        EXPECT_FALSE(bay.walker->walking()) << "it should give up against the bus";
        EXPECT_LT(deepest, 1e-3f);
        ASSERT_EQ(bay.log->entered.size(), 1u);
        EXPECT_EQ(bay.log->entered.front(), "BoardingZone");
        EXPECT_TRUE(bay.log->left.empty());
    }
}

TEST(WalkerAndBus, UnderThePlayersControlsItSlidesAlongTheBusAndWalksOutOfOneItStandsIn) {
    // Heading at the bus's side at 45 degrees: it slides along the side, never into it.
    Bay bay({4, 0, -3});
    Engine& engine = bay.engine;
    HeadlessHost& host = bay.host;
    CharacterWalker*& walker = bay.walker;
    walker->playerControlled = true;
    walker->object().setRotation(Quat::euler(0, -45, 0));
    engine.input().setDrive({1, 0, 0, 0, false});
    float deepest = 0;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        host.runFrames(1);
        deepest = std::max(deepest, bay.intoBus());
    }
    EXPECT_LT(deepest, 1e-3f);
    const Vec3 slid = walker->object().position();
    EXPECT_NEAR(slid.x, 1.6f, 0.1f);
    EXPECT_GT(slid.z, 1.0f);  // along the side, the way it was going
    // Put inside the bus, it is free to walk out of it.
    walker->object().setPosition({0, 0, 0});
    walker->object().setRotation(Quat::euler(0, 90, 0));
    host.runSeconds(2);
    EXPECT_GT(walker->object().position().x, 1.6f);
}

TEST(WalkerAndBus, TheCameraBehindTheFigureStaysOutOfTheBusAtItsBack) {
    Bay bay({1.7f, 0, 0});
    SceneObject& camera = bay.engine.scenes().activeScene()->createRoot("camera");
    bay.walker->followCamera = &camera;
    bay.walker->object().setRotation(Quat::euler(0, 90, 0));  // its back to the bus
    bay.host.runFrames(2);
    EXPECT_GT(camera.position().x, 1.3f);
    EXPECT_LT(camera.position().x, 1.7f);
    // Facing the bus, the camera has open ground behind it and keeps its distance.
    bay.walker->object().setRotation(Quat::euler(0, -90, 0));
    bay.host.runFrames(2);
    EXPECT_NEAR(camera.position().x, 1.7f + bay.walker->cameraDistance, 1e-3f);
}

}  // namespace
}  // namespace bd::test
