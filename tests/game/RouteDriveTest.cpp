#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "Scripts/SpeedFineTrigger.h"
#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/RouteMarkers.h"
#include "content/world/RoadNetwork.h"
#include "platform/kits/CharacterWalker.h"
#include "platform/kits/DriveRoute.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Collider.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// Notes the names of the trigger volumes its object enters and leaves.
class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> entered, enteredTags, left;
    void onTriggerEnter(Collider& other) override {
        entered.push_back(other.object().name());
        enteredTags.push_back(other.object().tag());
    }
    void onTriggerExit(Collider& other) override { left.push_back(other.object().name()); }
};

// The names a bus driving the whole road meets, in order: the markers, the cameras and the
// level end.
std::vector<std::string> expectedAlongTheRoad(const LevelLayout& level, const RoadNetwork& roads,
                                              const std::string& end) {
    std::vector<std::pair<float, std::string>> spots;
    std::vector<std::pair<std::string, int>> counts;
    for (const MarkerSpot& m : routeMarkers(level, roads)) {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == m.tag; });
        const int n = it == counts.end() ? 0 : ++it->second;
        if (it == counts.end()) counts.emplace_back(m.tag, 0);
        spots.emplace_back(m.along, m.tag + std::to_string(n));
    }
    for (std::size_t i = 0; i < level.cameras.size(); ++i)
        spots.emplace_back(level.cameras[i].along, "SpeedCamera" + std::to_string(i));
    spots.emplace_back(RoutePath(level.route).length() - layout::kLevelEndBeforeStop, end);
    std::sort(spots.begin(), spots.end());
    std::vector<std::string> names;
    for (const auto& s : spots) names.push_back(s.second);
    return names;
}

struct DriveCase {
    int gameMode;
    int level;
    int bus;
};

class RouteDriveTest : public ::testing::TestWithParam<DriveCase> {};

// Every level's road, driven by the kit's drive model from a start bay to the stop, meets
// its trigger volumes in the order the level tables lay them out, and nothing else.
TEST_P(RouteDriveTest, TheBusMeetsTheRoadsVolumesInOrder) {
    const DriveCase c = GetParam();
    const bool city = c.gameMode == mode::City;
    GamePlayRun run;
    run.startLevel(c.gameMode, c.level);
    GameManager& gm = run.gm();
    const auto n = static_cast<std::size_t>(c.level);
    const auto b = static_cast<std::size_t>(c.bus);
    const auto bays = run.busStarts(city);
    const auto parked = run.parkedBuses(city);
    // What taking the bus does to it.
    (*parked[b])[n]->setActive(false);
    SceneObject& bus = *gm.kivoCars[b];
    bus.setPosition((*bays[b])[n]->position());
    bus.setRotation((*bays[b])[n]->rotation());
    bus.setActive(true);
    // The bus the level end places at the stop; the intro must not hand over to the saved
    // bus in the middle of the drive.
    gm.stopAllSequences();
    gm.vihcleIndex = c.bus;
    auto& log = bus.addComponent<TriggerLog>();
    // The cameras let this fast drive through.
    for (SpeedFineTrigger* camera : run.engine.findObjectsOfType<SpeedFineTrigger>(true))
        camera->speedLimit = 1000;
    run.host.runFrames(1);

    const SceneObject* root = (city ? gm.levels : gm.levelsOffRoad)[n];
    const auto* road = root->findDescendant("Route")->getComponent<DriveRoute>();
    auto* controller = bus.getComponent<VehicleController>();
    controller->driveRoute(road->ahead(bus.position()), 110);
    for (int frame = 0; frame < 60 * 60 && controller->driving(); ++frame) run.host.runFrames(1);
    EXPECT_FALSE(controller->driving());
    // The level end stops the bus at its trigger and puts it in the stop pose at the next
    // physics step.
    run.host.runFrames(2);

    const LevelLayout& level = (city ? cityLevelLayouts() : offRoadLevelLayouts())[n];
    const std::string end =
        (city ? "levelEndTriger[" : "levelEndTrigerTwo[") + std::to_string(c.level) + "]";
    const RoadNetwork& roads = city ? cityRoadNetwork(c.level) : offRoadRoadNetwork(c.level);
    EXPECT_EQ(log.entered, expectedAlongTheRoad(level, roads, end));
    EXPECT_LT(Vec3::distance(bus.position(),
                             (city ? gm.dumyPostions : gm.dumyPostionsOffRoad)[n]->position()),
              0.05f);
}

std::vector<DriveCase> everyLevel() {
    std::vector<DriveCase> cases;
    for (int n = 0; n < kCityLevels; ++n) cases.push_back({mode::City, n, n % kBusCount});
    for (int n = 0; n < kOffRoadLevels; ++n)
        cases.push_back({mode::OffRoad, n, (n + 2) % kBusCount});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RouteDriveTest, ::testing::ValuesIn(everyLevel()),
                         [](const ::testing::TestParamInfo<DriveCase>& param) {
                             return std::string(param.param.gameMode == mode::City ? "City"
                                                                                   : "OffRoad") +
                                    std::to_string(param.param.level) + "Bus" +
                                    std::to_string(param.param.bus);
                         });

// The walker, started where a level puts it, reaches each parked bus's boarding zone and
// no other, heading for the bus's middle and ending against its side: the buses are solid.
TEST(WalkerTest, WalksIntoTheZoneOfTheBusItHeadsFor) {
    for (int bus = 0; bus < kBusCount; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        GamePlayRun run;
        run.store().setInt(keys::Mode, mode::City);
        LevelManager::levelNo = 2;
        run.startGamePlay();
        GameManager& gm = run.gm();
        gm.tpsController->setActive(true);
        SceneObject& walker = *gm.characters[1];
        walker.setPosition(gm.tpsPostions[2]->position());
        walker.setActive(true);
        auto& log = walker.addComponent<TriggerLog>();
        run.host.runFrames(1);
        const std::vector<SceneObject*>* parked[] = {&gm.dumyBusOne, &gm.dumyBusTwo,
                                                     &gm.dumyBusThree, &gm.dumyBusFour};
        SceneObject& target = *(*parked[bus])[2];
        auto* walking = walker.getComponent<CharacterWalker>();
        walking->walkTo(target.position());
        // The walker's sphere (0.3 m) against the bus's body (2.6 by 12 m), in the bus's frame.
        auto insideABus = [&] {
            for (const auto* list : parked) {
                const Vec3 rel = walker.position() - (*list)[2]->position();
                if (std::fabs(rel.x) < 1.3f + 0.29f && std::fabs(rel.z) < 6.0f + 0.29f) return true;
            }
            return false;
        };
        bool wentIn = false;
        for (int frame = 0; frame < 60 * 30 && walking->walking(); ++frame) {
            run.host.runFrames(1);
            wentIn = wentIn || insideABus();
        }
        EXPECT_FALSE(walking->walking());
        EXPECT_FALSE(wentIn);
        run.host.runFrames(2);
        ASSERT_FALSE(log.entered.empty());
        EXPECT_EQ(log.entered.back(), "BoardingZone");
        EXPECT_EQ(log.enteredTags.back(), kBusTags[static_cast<std::size_t>(bus)]);
        // Passing through a neighbour's zone on the way is allowed; ending up in it is not.
        EXPECT_EQ(log.entered.size(), log.left.size() + 1);
    }
}

// A bus the player drives stops at a parked bus as at a wall: one taken from its bay and
// driven at the back of the next bay's bus, city and off-road.
TEST(ParkedBusTest, TheBusAPlayerDrivesStopsAtAParkedBus) {
    for (const int gameMode : {mode::City, mode::OffRoad}) {
        SCOPED_TRACE(gameMode == mode::City ? "city" : "off-road");
        GamePlayRun run;
        run.store().setInt(keys::SelectedVehicle, 0);
        run.startLevel(gameMode, 0);
        GameManager& gm = run.gm();
        gm.vihcleIndex = 0;
        gm.PickVihcles();
        run.host.runSeconds(4);
        const SceneObject& parked = *(*run.parkedBuses(gameMode == mode::City)[1])[0];
        SceneObject& bus = *gm.kivoCars[0];
        auto* drive = bus.getComponent<VehicleController>();
        ASSERT_NE(drive, nullptr);
        // 20 m behind the next bus, facing it.
        bus.setPosition(parked.position() + parked.rotation().rotate({0, 0, -20}));
        bus.setRotation(parked.rotation());
        drive->throttleInput = 1;
        run.host.runSeconds(10);
        const float along = Vec3::dot(bus.position() - parked.position(),
                                      parked.rotation().rotate({0, 0, 1}));
        EXPECT_TRUE(drive->blocked());
        // Its front (6 m ahead of its middle) stops at the parked bus's back (6 m behind).
        EXPECT_LE(along + 6, -6 + 0.05f);
        EXPECT_GT(along + 6, -6 - 1.5f);
    }
}

}  // namespace
}  // namespace bd::test
