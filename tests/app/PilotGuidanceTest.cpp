#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "app/Pilot.h"
#include "app/PilotCommand.h"
#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/world/RoadNetwork.h"
#include "platform/core/Engine.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// What a driver who sees a turn prompt must still do before the turn: read it and react
// (1.5 s at the speed he drives), then brake gently (2 m/s²) to the speed the turn is
// taken at: a city corner at 15 km/h, an off-road bend, worn round, at 40 km/h.
constexpr double kReactSeconds = 1.5;
constexpr double kGentleBraking = 2.0;
constexpr double kCityTurnKmh = 15, kOffRoadBendKmh = 40;
constexpr double kFrame = 1.0 / 60;

// Metres along `line` of its nearest point to p (y ignored).
float alongOf(const std::vector<Vec3>& line, Vec3 p) {
    float best = 1e9f, bestAlong = 0, start = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 a = line[i], ab = line[i + 1] - a;
        const float len = std::hypot(ab.x, ab.z);
        if (len <= 0) continue;
        const float t =
            std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / (len * len), 0.0f, 1.0f);
        const float d = std::hypot(p.x - a.x - ab.x * t, p.z - a.z - ab.z * t);
        if (d < best) best = d, bestAlong = start + t * len;
        start += len;
    }
    return bestAlong;
}

// Where the bus begins to turn at a corner of the road: at a city corner the edge of the
// junction it turns in; at an off-road corner where the track's worn bend begins.
float turnBegins(const RoutePath& road, const RoutePath::Corner& c, bool city) {
    if (city) return c.along - 2 * road::kLaneWidth;
    const Vec3 in = road.at(c.along - 1).position, at = road.at(c.along).position,
               out = road.at(c.along + 1).position;
    const float a = std::atan2(at.x - in.x, at.z - in.z), b = std::atan2(out.x - at.x, out.z - at.z);
    const float turn = std::fabs(std::remainder(b - a, 360 / kDegreesPerRadian));
    return c.along - road::kBendRadius * std::tan(turn / 2);
}

struct Prompt {
    bool right = false;
    double shownAt = 0, hiddenAt = -1;
    float along = 0;  // of the bus's middle, when it showed
    float kmh = 0;
};

struct GuidanceCase {
    int gameMode;
    int level;
};

class PilotGuidanceTest : public ::testing::TestWithParam<GuidanceCase> {};

// A player on the keys, taking the level's route from the bay to the stop with traffic off,
// is shown each turn prompt of the road, one for each corner and on its side, while there
// is still room to slow for the turn, and for the whole second it stays up: no marker met
// just before it takes it away at once.
TEST_P(PilotGuidanceTest, EachTurnPromptShowsInTimeToSlowForTheTurnAndForItsWholeSecond) {
    const GuidanceCase c = GetParam();
    const bool city = c.gameMode == mode::City;
    const LevelLayout& row = (city ? cityLevelLayouts() : offRoadLevelLayouts())[static_cast<std::size_t>(c.level)];
    const int bay = c.level % kBusCount;
    GamePlayRun run;
    run.engine.service<TrafficKit>().setEnabled(false);
    run.store().setInt(keys::SelectedVehicle, bay);
    run.startLevel(c.gameMode, c.level);
    GameManager& gm = run.gm();
    gm.vihcleIndex = bay;
    gm.PickVihcles();
    run.host.runSeconds(4);
    SceneObject& bus = *gm.kivoCars[static_cast<std::size_t>(bay)];
    auto& drive = *bus.getComponent<VehicleController>();
    const float halfLength = bus.getComponent<BoxCollider>()->size.z / 2;

    std::vector<Prompt> prompts;
    SceneObject* panels[2] = {gm.turnLeftUi, gm.turnRightUi};
    bool was[2] = {false, false};
    double now = 0;
    Pilot pilot(run.engine, drive, pilotWay(run.engine, drive, std::nullopt), 38);
    const std::string stuck = runPilot(run.engine, pilot, 600, [&] {
        run.host.runFrames(1);
        now += kFrame;
        for (int side = 0; side < 2; ++side) {
            const bool up = panels[side]->activeSelf();
            if (up && !was[side]) {
                prompts.push_back({side == 1, now, -1, alongOf(row.route, bus.position() - row.origin),
                                   drive.currentSpeed()});
            }
            if (!up && was[side]) {
                for (Prompt& p : prompts)
                    if (p.right == (side == 1) && p.hiddenAt < 0) p.hiddenAt = now;
            }
            was[side] = up;
        }
    });
    EXPECT_EQ(stuck, "");

    const RoutePath road(row.route);
    const auto corners = road.corners();
    ASSERT_EQ(prompts.size(), corners.size());
    const double turnKmh = city ? kCityTurnKmh : kOffRoadBendKmh;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE("the corner " + std::to_string(corners[i].along) + " m along");
        const Prompt& p = prompts[i];
        EXPECT_EQ(p.right, corners[i].right);
        const double v = p.kmh / 3.6, vTurn = turnKmh / 3.6;
        const double needed =
            v * kReactSeconds + std::max(0.0, (v * v - vTurn * vTurn) / (2 * kGentleBraking));
        const double room = turnBegins(road, corners[i], city) - (p.along + halfLength);
        EXPECT_GE(room, needed) << "shown at " << p.kmh << " km/h";
        EXPECT_GE(p.hiddenAt - p.shownAt, 1.0 - kFrame / 2) << "hidden early";
    }
}

std::vector<GuidanceCase> everyLevel() {
    std::vector<GuidanceCase> cases;
    for (int n = 0; n < kCityLevels; ++n) cases.push_back({mode::City, n});
    for (int n = 0; n < kOffRoadLevels; ++n) cases.push_back({mode::OffRoad, n});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PilotGuidanceTest, ::testing::ValuesIn(everyLevel()),
                         [](const ::testing::TestParamInfo<GuidanceCase>& param) {
                             return std::string(param.param.gameMode == mode::City ? "City"
                                                                                   : "OffRoad") +
                                    std::to_string(param.param.level);
                         });

}  // namespace
}  // namespace bd::test
