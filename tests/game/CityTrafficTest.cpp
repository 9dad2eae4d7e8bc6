#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/kits/TrafficKit.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "tests/game/GamePlayFixture.h"
#include "tests/kits/TrafficChecks.h"

namespace bd::test {
namespace {

// A city level's own streets and lights, crowded with cars around the bus standing in its
// bay (cars are put on lanes ahead of cars waiting at junctions, queues reach back over the
// junction behind): the junctions keep the cars apart and let every one go on.
TEST(CityTraffic, OnALevelsStreetsNoCarsOverlapAndNoneWaitsForGood) {
    constexpr int kCars = 120;
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.engine.service<TrafficKit>().setCarLimit(kCars);
    GameManager& gm = run.gm();
    gm.vihcleIndex = 0;
    gm.PickVihcles();
    SceneObject* container = gm.levels.at(0)->findDescendant("TrafficSpawnedVehicles");
    ASSERT_NE(container, nullptr);
    auto* traffic = container->getComponent<TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    std::map<std::uint64_t, float> standing;
    float longestStand = 0;
    int overlapFrames = 0;
    std::size_t most = 0;
    for (int frame = 0; frame < 60 * 180; ++frame) {
        run.host.runFrames(1);
        if (anyCarsOverlap(*traffic)) ++overlapFrames;
        most = std::max(most, traffic->carCount());
        for (const auto& car : traffic->cars()) {
            float& stood = standing[car.id];
            stood = car.speed < 0.1f ? stood + 1.0f / 60 : 0;
            longestStand = std::max(longestStand, stood);
        }
    }
    EXPECT_EQ(most, static_cast<std::size_t>(kCars));
    EXPECT_EQ(overlapFrames, 0);
    EXPECT_LT(longestStand, 2 * TrafficLightCycle::kPeriod);
}

// The off-road track is one strip of dirt a bus takes most of: a minute on it, with
// traffic on, meets no car coming the other way (nor any other).
TEST(OffRoadTraffic, NoCarDrivesTheTrackAtTheBus) {
    GamePlayRun run;
    run.startLevel(mode::OffRoad, 0);
    GameManager& gm = run.gm();
    gm.vihcleIndex = 0;
    gm.PickVihcles();
    run.host.runSeconds(4);
    SceneObject* container = gm.levelsOffRoad.at(0)->findDescendant("TrafficSpawnedVehicles");
    ASSERT_NE(container, nullptr);
    auto* traffic = container->getComponent<TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    auto* bus = gm.kivoCars[0]->getComponent<VehicleController>();
    ASSERT_NE(bus, nullptr);
    bus->throttleInput = 1;
    std::size_t most = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        run.host.runFrames(1);
        most = std::max(most, traffic->carCount());
    }
    EXPECT_GT(gm.kivoCars[0]->position().z - gm.levelsOffRoad.at(0)->position().z, 50) << "along the track";
    EXPECT_EQ(most, 0u);
}

}  // namespace
}  // namespace bd::test
