#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/world/RoadNetwork.h"
#include "platform/core/Engine.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/VehicleController.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

float distanceToLine(const std::vector<Vec3>& line, Vec3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 a = line[i], ab = line[i + 1] - a;
        const float len2 = ab.x * ab.x + ab.z * ab.z;
        const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2, 0.0f, 1.0f) : 0;
        best = std::min(best, std::hypot(p.x - a.x - ab.x * t, p.z - a.z - ab.z * t));
    }
    return best;
}

// A player's bus, taken from its bay in one level with traffic off, and a driver who
// steers it at a point ahead and keeps to a speed, as a person on the keys does.
struct DrivenBus {
    GamePlayRun run;
    SceneObject* bus = nullptr;
    VehicleController* drive = nullptr;
    Vec3 origin;
    int frame_ = 0, tapFrames_ = 0;
    float tapSide_ = 0;

    DrivenBus(int gameMode, int level, int bay) {
        run.engine.service<TrafficKit>().setEnabled(false);
        run.store().setInt(keys::SelectedVehicle, bay);
        run.startLevel(gameMode, level);
        GameManager& gm = run.gm();
        gm.vihcleIndex = bay;
        gm.PickVihcles();
        run.host.runSeconds(4);
        bus = gm.kivoCars[static_cast<std::size_t>(bay)];
        drive = bus->getComponent<VehicleController>();
        const auto& rows = gameMode == mode::City ? cityLevelLayouts() : offRoadLevelLayouts();
        origin = rows[static_cast<std::size_t>(level)].origin;
    }
    Vec3 local() const { return bus->position() - origin; }

    // One frame towards `target` (level-local) at up to `kmh`, the wheel turned at most
    // `steerMost` of the way; whether the bus was held back by something in that frame.
    // On the keys (`keys`) the driver looks every quarter second and taps the arrow that
    // way, longer the further off he is (a tenth of a second for 10 degrees): the wheel
    // goes towards full lock while the key is down and back while it is up.
    bool stepTowards(Vec3 target, float kmh, float steerMost, bool keys = false) {
        const Vec3 to = target - local();
        const float wanted = std::atan2(to.x, to.z) * kDegreesPerRadian;
        const float error = std::remainder(wanted - bus->rotation().yaw(), 360.0f);
        if (!keys) {
            drive->steerInput = std::clamp(error / 15.0f, -steerMost, steerMost);
        } else {
            if (frame_ % 15 == 0) {
                tapFrames_ = std::min(15, static_cast<int>(std::fabs(error) * 0.6f));
                tapSide_ = std::copysign(1.0f, error);
            }
            drive->steerInput = frame_ % 15 < tapFrames_ ? tapSide_ : 0.0f;
            ++frame_;
        }
        const bool tooFast = drive->currentSpeed() > kmh;
        drive->throttleInput = tooFast ? 0.0f : 0.6f;
        drive->brakeInput = tooFast ? 0.3f : 0.0f;
        run.host.runFrames(1);
        return drive->blocked();
    }
};

// Each of the four buses, driven straight out of its bay with the wheel turned no further
// than half way, reaches the route's lane without touching a kerb; tapped along on the keys
// it may glance off the slanted kerbs at the street's mouth, but never stops: nobody needs
// a reverse or a three-point turn to leave the depot.
TEST(PlayerDrive, EveryBusDrivesOutOfItsBayOntoTheRoutesStreetWithGentleSteering) {
    // The blocks beside the first street differ from level to level (levels 2 and 4 turn
    // right and left at its end). In level 1 the bus is put back in its bay as it passes
    // the first marker, so that level is left out here.
    for (const int level : {0, 2, 4}) {
        for (int bay = 0; bay < 4; ++bay) {
          for (const bool keys : {false, true}) {
            SCOPED_TRACE("city level " + std::to_string(level) + ", bay " + std::to_string(bay) +
                         (keys ? ", on the keys" : ""));
            DrivenBus t(mode::City, level, bay);
            ASSERT_NE(t.drive, nullptr);
            ASSERT_NEAR(t.local().z, -layout::kBayBehindStart, 0.5f);
            bool everBlocked = false, stopped = false, started = false;
            for (int frame = 0; frame < 60 * 30 && t.local().z < 70; ++frame) {
                // 20 m ahead on the route's lane (x = 0), at the pace of a bus pulling out.
                everBlocked |= t.stepTowards({0, 0, t.local().z + 20}, 25, 0.5f, keys);
                started |= t.local().z > -layout::kBayBehindStart + 3;
                stopped |= started && t.drive->currentSpeed() < 1;
            }
            EXPECT_FALSE(stopped);
            EXPECT_GE(t.local().z, 70.0f);
            if (!keys) {
                EXPECT_FALSE(everBlocked);
                EXPECT_NEAR(t.local().x, 0.0f, 1.0f);
                EXPECT_NEAR(t.bus->rotation().yaw(), 0.0f, 5.0f);
            } else {
                // In the street, heading along it.
                EXPECT_GT(t.local().x, -road::kLaneWidth * 1.5f + 1.3f);
                EXPECT_LT(t.local().x, road::kLaneWidth / 2 - 1.3f);
                EXPECT_NEAR(t.bus->rotation().yaw(), 0.0f, 15.0f);
            }
          }
        }
    }
}

// A player crossing a junction of city level 1 (the route's right turn, north of the
// depot) in the right-hand lane, a little off: heading a few degrees towards the kerb, pressed
// against it, or turning a little early. Whatever the far corner does to the bus, it deflects
// it as a driver expects, by a little and not round in a frame, and never holds it standing
// while the throttle is on.
TEST(PlayerDrive, AJunctionsCornerDeflectsABusCrossingItALittleOffWithoutStoppingIt) {
    struct Crossing {
        const char* what;
        Vec3 from;
        float yaw, kmh;
        float aimX;       // steered at a point 20 m ahead at this x (none: the wheel let go)
        float rightLockAt;  // z from which the wheel is held at full right lock
    };
    constexpr float kNone = 1e9f;
    for (const Crossing c : {Crossing{"heading 5 degrees towards the kerb", {0, 0, 213}, 5, 15, kNone, kNone},
                             Crossing{"heading 8 degrees towards the kerb", {-0.5f, 0, 213}, 8, 15, kNone, kNone},
                             Crossing{"pressed against the kerb", {0.4f, 0, 190}, 0, 20, 0.8f, kNone},
                             Crossing{"turning right 12 m early", {0.4f, 0, 190}, 0, 18, 0.4f, 206}}) {
        SCOPED_TRACE(c.what);
        DrivenBus t(mode::City, 0, 1);
        ASSERT_NE(t.drive, nullptr);
        t.bus->setPosition(t.origin + c.from);
        t.bus->setRotation(Quat::euler(0, c.yaw, 0));
        t.run.host.runFrames(2);
        t.drive->setSpeed(c.kmh);
        float mostTurn = 0, longestStand = 0, stood = 0;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            const float yaw = t.bus->rotation().yaw();
            if (t.local().z >= c.rightLockAt) {
                t.drive->steerInput = 1;
            } else if (c.aimX != kNone) {
                const Vec3 to = Vec3{c.aimX, 0, t.local().z + 20} - t.local();
                const float error = std::remainder(std::atan2(to.x, to.z) * kDegreesPerRadian - yaw, 360.0f);
                t.drive->steerInput = std::clamp(error / 15.0f, -0.5f, 0.5f);
            }
            const bool tooFast = t.drive->currentSpeed() > c.kmh;
            t.drive->throttleInput = tooFast ? 0.0f : 0.6f;
            t.run.host.runFrames(1);
            mostTurn = std::max(mostTurn, std::fabs(std::remainder(t.bus->rotation().yaw() - yaw, 360.0f)));
            stood = t.drive->currentSpeed() < 1 ? stood + 1.0f / 60 : 0;
            longestStand = std::max(longestStand, stood);
        }
        EXPECT_LT(mostTurn, 15.0f) << "degrees the heading turned in one frame";
        EXPECT_LT(longestStand, 0.5f) << "seconds stood with the throttle on, at (" << t.local().x << ", "
                                      << t.local().z << ") heading " << t.bus->rotation().yaw();
    }
}

// A player who slows to 40 km/h and steers round each bend of an off-road track, looking
// some way ahead along it, keeps the bus on the track all the way.
TEST(PlayerDrive, AtFortyKilometresAnHourTheBusFollowsEveryBendOfTheTrack) {
    for (int level = 0; level < static_cast<int>(offRoadLevelLayouts().size()); ++level) {
        SCOPED_TRACE("off-road level " + std::to_string(level));
        DrivenBus t(mode::OffRoad, level, 1);
        ASSERT_NE(t.drive, nullptr);
        const LevelLayout& row = offRoadLevelLayouts()[static_cast<std::size_t>(level)];
        const RoadNetwork& net = offRoadRoadNetwork(level);
        const RoutePath road(row.route);
        // Onto the track first, at a walking pace.
        for (int frame = 0; frame < 60 * 20 && t.local().z < 10; ++frame)
            t.stepTowards(road.at(std::max(t.local().z, 0.0f) + 20).position, 20, 1);
        float along = 0, furthestOff = 0, atAlong = 0;
        bool everBlocked = false;
        for (int frame = 0; frame < 60 * 120 && along < road.length() - 40; ++frame) {
            // Where the bus is along the route, and the track 18 m on from there.
            const Vec3 p = t.local();
            float best = 1e9f;
            for (float s = std::max(0.0f, along - 20); s < along + 40; s += 0.5f) {
                const float d = Vec3::distance(road.at(s).position, Vec3{p.x, 0, p.z});
                if (d < best) best = d, along = s;
            }
            everBlocked |= t.stepTowards(road.at(along + 18).position, 40, 1);
            const Vec3 q = t.local();
            const float off = std::min(distanceToLine(row.route, q), distanceToLine(net.drivingLine, q));
            if (off > furthestOff) furthestOff = off, atAlong = along;
        }
        EXPECT_FALSE(everBlocked);
        EXPECT_GE(along, road.length() - 40);
        // The bus's middle within a metre of the track's edge: its wheels on the dirt.
        EXPECT_LT(furthestOff, road::kTrackWidth / 2 - 1.0f) << along << " m along, worst at " << atAlong;
    }
}

}  // namespace
}  // namespace bd::test
