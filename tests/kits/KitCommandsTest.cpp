// The runner's drive, speed and walk-to, carried out by the kits in a small scene: a bus
// with a road ahead, two trigger volumes on it, and a walker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/Words.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CharacterWalker.h"
#include "platform/kits/DriveRoute.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace bd::test {
namespace {

// Keeps the names in the order of entry, repeats included, so comparing the whole list also proves
// that nothing else was entered.
class EnterLog : public Behaviour {
  public:
    std::vector<std::string> entered;
    void onTriggerEnter(Collider& other) override { entered.push_back(other.object().name()); }
};

// The box is centred 2 m above the object and is 4 m high, so a volume placed at ground level
// reaches from 0 to 4 m up. It is 12 m wide in x but only 4 m deep in z: Gate, at z 80, covers z
// 78 to 82.
void addVolume(Scene& s, const char* name, Vec3 at) {
    SceneObject& o = s.createRoot(name);
    o.setPosition(at);
    o.addComponent<BoxCollider>(Vec3{0, 2, 0}, Vec3{12, 4, 4}).isTrigger = true;
}

GameSetup roadGame() {
    return {[](Engine& e) {
                e.scenes().addToBuild("Road", [](Scene& s) {
                    SceneObject& bus = s.createRoot("bus");
                    bus.addComponent<Body>();
                    bus.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2.5f, 3, 12});
                    bus.addComponent<VehicleController>();
                    bus.addComponent<EnterLog>();
                    // Two legs, 200 m along +Z and then 100 m along +X. The tests' distances and
                    // times rest on this total of 300 m.
                    s.createRoot("road").addComponent<DriveRoute>().points = {
                        {0, 0, 0}, {0, 0, 200}, {100, 0, 200}};
                    addVolume(s, "Gate", {0, 0, 80});
                    // Lies on the second leg, so the bus can reach it only after Gate and the
                    // bend.
                    addVolume(s, "Corner", {60, 0, 200});
                    SceneObject& walker = s.createRoot("walker");
                    // 20 m beside the first leg, where Gate (x -6 to 6) does not reach. The walk
                    // to Bench is straight along +Z, through Path alone.
                    walker.setPosition({20, 0, 0});
                    walker.addComponent<Body>().isKinematic = true;
                    walker.addComponent<SphereCollider>().isTrigger = true;
                    walker.addComponent<CharacterWalker>();
                    walker.addComponent<EnterLog>();
                    s.createRoot("Bench").setPosition({20, 0, 30});
                    addVolume(s, "Path", {20, 0, 15});
                });
            },
            {{"Road", ""}}};
}

class KitCommandsTest : public ::testing::Test {
  protected:
    // Each test gets its own session, already one frame in, so the bodies can look objects up at
    // once.
    KitCommandsTest() {
        Session::Options options;
        options.start.dataFolder = folder.path();
        session = std::make_unique<Session>(roadGame(), std::move(options));
        run("frames 1");
    }
    // Parses one script line and carries it out before returning, so a test can check the outcome
    // on the next line. A ScriptError passes through to the caller.
    void run(const std::string& line) { parseCommand(splitWords(line).words)(*session); }
    // The name must exist in the scene, as the result of the search is dereferenced directly.
    SceneObject& named(const char* name) { return *session->engine().find(name); }
    // Only the bus and the walker carry an EnterLog, so only their names may be passed.
    std::vector<std::string>& entered(const char* name) {
        return named(name).getComponent<EnterLog>()->entered;
    }
    double gameTime() { return session->engine().clock().time(); }

    // Declared before the session, so it is built first and destroyed last: the session takes its
    // data folder from it.
    TempFolder folder;
    std::unique_ptr<Session> session;
};

TEST_F(KitCommandsTest, DriveFollowsTheRouteToItsEndThroughItsVolumes) {
    const double before = gameTime();
    run("drive 72");
    EXPECT_EQ(entered("bus"), (std::vector<std::string>{"Gate", "Corner"}));
    EXPECT_NEAR(named("bus").position().x, 100, 0.05);
    EXPECT_NEAR(named("bus").position().z, 200, 0.05);
    // 300 m at 20 m/s.
    EXPECT_NEAR(gameTime() - before, 15, 0.1);
}

TEST_F(KitCommandsTest, DriveToATargetEndsThere) {
    run("drive 36 Gate");
    // The bus reaches 6 m ahead of its centre, so it enters Gate at about z 72, well before its
    // centre stops at 80.
    EXPECT_EQ(entered("bus"), (std::vector<std::string>{"Gate"}));
    EXPECT_NEAR(named("bus").position().z, 80, 0.05);
}

TEST_F(KitCommandsTest, DriveEndsWhenTheEngineStops) {
    auto* bus = named("bus").getComponent<VehicleController>();
    // As the level end and the speed camera leave it.
    bus->stopEngine();
    // Must return by itself although the bus can't get anywhere, and without a ScriptError, which
    // would fail the test.
    run("drive 50");
    EXPECT_EQ(named("bus").position(), (Vec3{}));
    EXPECT_TRUE(entered("bus").empty());
}

TEST_F(KitCommandsTest, SpeedSetsTheBusGoingAlongItsHeading) {
    run("speed 36");
    // Compared exactly, before any further frame: the speed is set outright, not built up to.
    EXPECT_EQ(named("bus").getComponent<VehicleController>()->currentSpeed(), 36.0f);
    run("wait 1");
    // 36 km/h is 10 m/s, so one second takes it 10 m.
    EXPECT_NEAR(named("bus").position().z, 10, 0.3);
}

TEST_F(KitCommandsTest, WalkToWalksTheWalkerThroughWhatLiesOnTheWay) {
    const double before = gameTime();
    run("walk-to Bench");
    EXPECT_EQ(entered("walker"), (std::vector<std::string>{"Path"}));
    EXPECT_NEAR(named("walker").position().z, 30, 0.02);
    // 30 m at a walking pace of 1.4 m/s, about 21.4 s.
    EXPECT_NEAR(gameTime() - before, 30 / 1.4, 0.1);
}

TEST_F(KitCommandsTest, BadSpeedsAndUnknownTargetsAreScriptErrors) {
    for (const char* line : {"drive 0", "drive -5", "drive 500", "speed -1", "speed 141",
                             "drive 40 Nowhere", "walk-to Nowhere"}) {
        EXPECT_THROW(run(line), ScriptError) << line;
    }
    // None of the rejected lines may have moved the bus before throwing.
    EXPECT_EQ(named("bus").position(), (Vec3{}));
}

TEST_F(KitCommandsTest, WithNoBusOrWalkerTheCommandsSaySo) {
    named("bus").setActive(false);
    named("walker").setActive(false);
    for (const char* line : {"drive 40", "speed 20", "walk-to Bench"}) {
        // Caught by hand because the message matters too: it must say that there is no such thing,
        // not just fail.
        try {
            run(line);
            ADD_FAILURE() << line << " ran";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("no "), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bd::test
