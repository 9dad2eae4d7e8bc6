#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/kits/TrafficKit.h"
#include "platform/kits/TrafficSystem.h"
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

}  // namespace
}  // namespace bd::test
