#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/world/RoadNetwork.h"
#include "content/world/WorldPlan.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"

namespace bd::test {
namespace {

// A driver on the keys turns right about where the crossing street begins, up to 4 m into
// it, moving or from a standstill, in the lane's middle or close by its kerb: the wheel
// comes to full lock in 0.94 s as a held key brings it (the default pace), and back once
// the bus faces along the crossing street. At every right turn of
// every city route, among the level's own block solids, the bus comes round into it,
// sliding along a kerb if it must, instead of standing against the corner.
TEST(CityCorners, ARightTurnBegunAboutWhereTheCrossingStreetBeginsComesRound) {
    struct Start {
        float noseAt;  // metres past the crossing street's near kerb line
        float aside;   // right of the lane's middle: 0.45 leaves 5 cm to the kerb
        float kmh;
    };
    const Start starts[] = {{0, 0, 8},  {2, 0.45f, 8}, {0, 0.45f, 0}, {-2, 0.45f, 0},
                            {-2, 0, 0}, {4, 0, 4},     {4, 0.45f, 8}};
    const auto& rows = cityLevelLayouts();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const LevelLayout& row = rows[n];
        const WorldPlan plan = planCityWorld(row, cityRoadNetwork(static_cast<int>(n)));
        const RoutePath road(row.route);
        for (const RoutePath::Corner& corner : road.corners()) {
            if (!corner.right) continue;
            const RoutePath::Pose in = road.at(corner.along - 1);
            const Vec3 ahead = yawRotation(in.yaw).rotate({0, 0, 1});
            const Vec3 right = yawRotation(in.yaw).rotate({1, 0, 0});
            const Vec3 exit = yawRotation(road.at(corner.along + 1).yaw).rotate({0, 0, 1});
            const Vec3 turn = road.at(corner.along).position;
            for (const Start start : starts) {
                SCOPED_TRACE(row.name + " at " + std::to_string(turn.x) + ", " + std::to_string(turn.z) +
                             ": nose " + std::to_string(start.noseAt) + " m in, " +
                             std::to_string(start.aside) + " m right, " + std::to_string(start.kmh) + " km/h");
                Engine e;
                HeadlessHost h{e, 60};
                VehicleController* bus = nullptr;
                e.scenes().addToBuild("World", [&](Scene& s) {
                    for (const Placed& b : plan.blocks) {
                        if (std::hypot(b.position.x - turn.x, b.position.z - turn.z) > 120) continue;
                        SceneObject& solid = s.createRoot("BlockSolid");
                        solid.setPosition(b.position);
                        solid.setRotation(yawRotation(b.yaw));
                        solid.addComponent<BoxCollider>(Vec3{0, b.size.y / 2, 0}, b.size);
                    }
                    // The crossing street's near kerb lies half a lane before the lanes
                    // cross; the nose is 6 m ahead of the bus's middle.
                    SceneObject& o = s.createRoot("bus");
                    o.setPosition(turn - ahead * (road::kLaneWidth / 2 + 6 - start.noseAt) + right * start.aside);
                    o.setRotation(yawRotation(in.yaw));
                    o.addComponent<Body>();
                    o.addComponent<BoxCollider>(Vec3{0, 1.6f, 0}, Vec3{2.6f, 3.2f, 12});
                    bus = &o.addComponent<VehicleController>();
                });
                e.start();
                bus->setSpeed(start.kmh);
                bus->throttleInput = start.kmh == 0 ? 0.3f : 0.15f;
                const auto heading = [&] { return bus->object().rotation().rotate({0, 0, 1}); };
                bool round = false;
                for (int frame = 0; frame < 12 * 60; ++frame) {
                    round = round || Vec3::dot(heading(), exit) > std::cos(10 / kDegreesPerRadian);
                    bus->steerInput = round ? 0.0f : std::min(1.0f, static_cast<float>(frame) / (0.94f * 60));
                    h.runFrames(1);
                }
                EXPECT_GT(Vec3::dot(heading(), exit), std::cos(25 / kDegreesPerRadian)) << "along the crossing street";
                EXPECT_GT(Vec3::dot(bus->object().position() - turn, exit), 8) << "and on along it";
            }
        }
    }
}

}  // namespace
}  // namespace bd::test
