#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelEnd.h"
#include "Scripts/SavedKeys.h"
#include "content/GamePlayParts.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/StopFixture.h"

namespace bd::test {
namespace {

float volume(StopRun& run) {
    return run.engine.service<AudioMixer>().volume();
}

// The bus entering the stop: everything of the drive stops at once, the sound comes back
// after 2 s, the bus freezes after 4 s and the door button comes up after 7 s.
TEST(LevelEndTest, TheArrivalRunsItsTimelineAndPlacesTheBusAtTheStop) {
    StopRun run;
    run.takeBus(mode::City, 6, 2);
    GameManager& gm = run.gm();
    run.engine.service<AudioMixer>().setVolume(0.5f);
    SceneObject& bus = *gm.kivoCars[2];
    auto& controller = *bus.getComponent<VehicleController>();
    run.arrive(mode::City, 6);

    EXPECT_EQ(volume(run), 0.0f);
    EXPECT_FALSE(controller.engineRunning());
    EXPECT_FALSE(gm.kivoUI->activeSelf());
    for (SceneObject* map : gm.miniMapRender) EXPECT_FALSE(map->activeSelf());
    EXPECT_FALSE(gm.stopParticle[6]->activeSelf());
    EXPECT_TRUE(gm.blackTranstion->activeSelf());
    EXPECT_FALSE(gm.kivoCamera->getComponent<Camera>()->isEnabled());
    EXPECT_TRUE(gm.busCamera[2]->activeSelf());
    EXPECT_FALSE(run.levelEnd(mode::City, 6).getComponent<BoxCollider>()->enabled());
    EXPECT_LT(Vec3::distance(bus.position(), gm.dumyPostions[6]->position()), 0.05f);
    EXPECT_EQ(bus.getComponent<Body>()->linearDamping, 40.0f);

    run.seconds(1.85);
    EXPECT_EQ(volume(run), 0.0f);
    EXPECT_TRUE(gm.blackTranstion->activeSelf());
    run.seconds(0.2);
    EXPECT_EQ(volume(run), 1.0f);
    EXPECT_FALSE(gm.blackTranstion->activeSelf());
    EXPECT_TRUE(gm.arrivalBell->isPlaying());
    EXPECT_TRUE(gm.arriveDestination->isPlaying());

    EXPECT_FALSE(bus.getComponent<Body>()->isKinematic);
    run.seconds(2);
    EXPECT_TRUE(bus.getComponent<Body>()->isKinematic);
    EXPECT_FALSE(controller.controllerEnabled());

    run.seconds(2.9);
    EXPECT_FALSE(gm.doorBtn->activeSelf());
    run.seconds(0.15);
    EXPECT_TRUE(gm.doorBtn->activeSelf());
    EXPECT_TRUE(gm.passengerPick[2]->activeSelf());
    EXPECT_TRUE(gm.passengerLevels[6].passengers[2]->activeSelf());
    EXPECT_FALSE(gm.levels[6]->child(1)->activeSelf());
}

struct PassengerCase {
    int gameMode;
    int level;
    int bus;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // The figures waiting at the stop: child 1 of a city root, child 0 of an off-road one.
    bool waitingShown;
};

class LevelEndPassengers : public ::testing::TestWithParam<PassengerCase> {};

// Which groups come out at the stop, by level kind; what was already out stays out.
TEST_P(LevelEndPassengers, TheLevelsGroupsComeOut) {
    const PassengerCase c = GetParam();
    StopRun run;
    run.reachDoors(c.gameMode, c.level, c.bus);
    EXPECT_TRUE(run.gm().doorBtn->activeSelf());
    for (const std::string& name : c.shown) EXPECT_TRUE(run.activeSelf(name)) << name;
    for (const std::string& name : c.hidden) EXPECT_FALSE(run.activeSelf(name)) << name;
    const bool city = c.gameMode == mode::City;
    const SceneObject* root =
        (city ? run.gm().levels : run.gm().levelsOffRoad)[static_cast<std::size_t>(c.level)];
    EXPECT_EQ(root->child(city ? 1 : 0)->activeSelf(), c.waitingShown);
}

INSTANTIATE_TEST_SUITE_P(
    ByLevelKind, LevelEndPassengers,
    ::testing::Values(
        PassengerCase{mode::City,
                      1,
                      3,
                      {"passengerDrop[3]", "passengerLevels[1].passengers[3]"},
                      {"passengerPick[3]", "passengerLevels[1].passengers[0]"},
                      true},
        PassengerCase{mode::City,
                      0,
                      1,
                      {"passengerPick[1]", "passengerLevels[0].passengers[1]"},
                      {"passengerDrop[1]", "passengerPick[0]"},
                      true},
        PassengerCase{mode::OffRoad,
                      2,
                      0,
                      {"passengerPick[0]", "passengerLevelsModeTwo[2].passengersModeTwo[0]"},
                      {"passengerDrop[0]"},
                      false},
        PassengerCase{mode::OffRoad,
                      3,
                      2,
                      {"passengerDrop[2]", "passengerLevelsModeTwo[3].passengersModeTwo[2]"},
                      {"passengerPick[2]"},
                      true},
        PassengerCase{mode::City,
                      8,
                      0,
                      {"passengerPick[0]", "passengerLevels[8].passengers[0]"},
                      {"passengerLevels[8].passengers[1]"},
                      false}));

// A bus index outside the buses: the stop places nothing and stays armed, and the door
// button still comes up.
TEST(LevelEndTest, AnUnknownBusIsNotPlacedAndTheTriggerStaysArmed) {
    StopRun run;
    run.takeBus(mode::City, 2, 0);
    GameManager& gm = run.gm();
    SceneObject& bus = *gm.kivoCars[0];
    gm.vihcleIndex = 0;
    Body& body = *bus.getComponent<Body>();
    body.wakeUp();
    gm.vihcleIndex = 7;
    body.movePosition(run.levelEnd(mode::City, 2).position());
    run.host.runFrames(2);

    EXPECT_TRUE(run.levelEnd(mode::City, 2).getComponent<BoxCollider>()->enabled());
    EXPECT_LT(Vec3::distance(bus.position(), run.levelEnd(mode::City, 2).position()), 0.05f)
        << "left where it entered, not placed at the stop";
    run.seconds(7.1);
    EXPECT_TRUE(gm.doorBtn->activeSelf());
    for (SceneObject* group : gm.passengerPick) EXPECT_FALSE(group->activeSelf());
    EXPECT_TRUE(run.logged(LogLevel::Warning,
                           "LevelEnd: 'busCamera' has no entry 7 (it has 4); nothing is selected"));
}

// The traffic goes with the arrival; anything else tagged "Player" is stopped too, and an
// object entering without the tag changes nothing.
TEST(LevelEndTest, TheTrafficGoesAndOnlyThePlayerArrives) {
    StopRun run;
    run.takeBus(mode::City, 0, 0);
    // The level's own traffic container, with a car of the test's beside the kit's.
    SceneObject* traffic = run.gm().levels[0]->findDescendant(LevelEnd::kTrafficContainer);
    ASSERT_NE(traffic, nullptr);
    addObject(*traffic, "Car0");
    addFigure(*run.gm().levels[0], "Stranger", "Untagged",
              run.levelEnd(mode::City, 0).position() - run.gm().levels[0]->position(), false);
    run.host.runFrames(2);
    EXPECT_FALSE(run.gm().blackTranstion->activeSelf());
    EXPECT_NE(run.engine.find(LevelEnd::kTrafficContainer), nullptr);

    run.arrive(mode::City, 0);
    EXPECT_EQ(run.engine.find(LevelEnd::kTrafficContainer), nullptr);
    EXPECT_TRUE(run.gm().blackTranstion->activeSelf());
}

// A bus that comes at the stop's box from beside the road (off-road at night, off the track)
// and drives across it arrives as one that comes up the road does.
TEST(LevelEndTest, ABusDrivingAcrossTheStopsBoxFromTheSideArrives) {
    for (const int gameMode : {mode::City, mode::OffRoad}) {
        SCOPED_TRACE(gameMode == mode::City ? "city" : "off-road");
        StopRun run;
        run.takeBus(gameMode, 2, 1);
        GameManager& gm = run.gm();
        const SceneObject& stop = *(gameMode == mode::City ? gm.dumyPostions : gm.dumyPostionsOffRoad)[2];
        const Vec3 right = stop.rotation().rotate({1, 0, 0});
        Body& body = *gm.kivoCars[1]->getComponent<Body>();
        body.wakeUp();
        for (float aside = 12; aside >= -12 && !gm.blackTranstion->activeSelf(); aside -= 0.5f) {
            body.movePosition(stop.position() + right * aside);
            run.host.runFrames(1);
        }
        EXPECT_TRUE(gm.blackTranstion->activeSelf()) << "no arrival";
    }
}

// Driving into a failure zone shows the fail panel and nothing else: the engine runs on.
TEST(LevelFailTest, TheBusInAFailureZoneShowsTheFailPanel) {
    StopRun run;
    run.takeBus(mode::OffRoad, 2, 1);
    GameManager& gm = run.gm();
    SceneObject& zone = *gm.levelsOffRoad[2]->findDescendant("FailZone");
    addFigure(*gm.levelsOffRoad[2], "Stranger", "Untagged",
              zone.position() - gm.levelsOffRoad[2]->position(), false);
    run.host.runFrames(2);
    EXPECT_FALSE(gm.failPanel->activeSelf());

    SceneObject& bus = *gm.kivoCars[1];
    bus.getComponent<Body>()->wakeUp();
    bus.getComponent<Body>()->movePosition(zone.position());
    run.host.runFrames(2);
    EXPECT_TRUE(gm.failPanel->activeSelf());
    EXPECT_TRUE(bus.getComponent<VehicleController>()->engineRunning());
    EXPECT_EQ(run.engine.clock().timeScale(), 1.0f);
}

}  // namespace
}  // namespace bd::test
