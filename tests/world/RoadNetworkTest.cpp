/*
 * Checks the road networks of the city and off-road levels against the level layouts they belong
 * to: that routes and bays lie on road, and that lanes, junctions, lights and the street grid
 * agree with each other. The tests take their cases from allLevels(), except the one for indices
 * outside the tables, and those about streets and stops skip the off-road cases. No engine or
 * scene is started; the tests only read the tables and share no changing state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/world/RoadNetwork.h"

namespace bd::test {
namespace {

// One level's layout paired with the network of the same index. It owns neither, so both must
// outlive the case.
struct LevelCase {
    const LevelLayout* level;
    const RoadNetwork* net;
    bool city;
    std::string name;
};

std::vector<LevelCase> allLevels() {
    std::vector<LevelCase> all;
    for (std::size_t i = 0; i < cityLevelLayouts().size(); ++i)
        all.push_back({&cityLevelLayouts()[i], &cityRoadNetwork(static_cast<int>(i)), true,
                       cityLevelLayouts()[i].name});
    for (std::size_t i = 0; i < offRoadLevelLayouts().size(); ++i)
        all.push_back({&offRoadLevelLayouts()[i], &offRoadRoadNetwork(static_cast<int>(i)), false,
                       offRoadLevelLayouts()[i].name});
    return all;
}

// Projects p onto the lane and clamps to its ends, so a point past an end is measured to that end
// and not to the lane's extension. The lane needs some length, as the projection divides by its
// square.
float distanceToLane(const Lane& lane, Vec3 p) {
    const Vec3 ab = lane.to - lane.from;
    const float t = std::clamp(Vec3::dot(p - lane.from, ab) / Vec3::dot(ab, ab), 0.0f, 1.0f);
    return Vec3::distance(p, lane.from + ab * t);
}

TEST(RoadNetwork, EveryRouteLiesOnRoadFromTheBaysToTheStop) {
    for (const LevelCase& c : allLevels()) {
        const RoutePath path(c.level->route);
        // Samples whole metres, so a route of 100.5 m is last checked at 100. The ASSERT ends the
        // whole test at the first point off the road, and later levels are then not tried.
        for (float s = 0; s <= path.length(); s += 1.0f) {
            const Vec3 p = path.at(s).position;
            // The bus is 2.6 m wide: its sides must be on the carriageway too.
            const RoutePath::Pose left = besideRoute(path.at(s), -1.3f);
            const RoutePath::Pose right = besideRoute(path.at(s), 1.3f);
            ASSERT_TRUE(c.net->onRoad(p) && c.net->onRoad(left.position) &&
                        c.net->onRoad(right.position))
                << c.name << " leaves the road " << s << " m along";
        }
        for (int bay = 0; bay < 4; ++bay) {
            // Bays 0 to 3 sit at -1.5, -0.5, 0.5 and 1.5 spacings, evenly about x = 0.
            const Vec3 p{(static_cast<float>(bay) - 1.5f) * layout::kBaySpacing, 0,
                         -layout::kBayBehindStart};
            EXPECT_TRUE(c.net->onRoad(p)) << c.name << " bay " << bay;
        }
    }
}

TEST(RoadNetwork, CityRoutesDriveInTheRightHandLaneOfTheirStreets) {
    for (const LevelCase& c : allLevels()) {
        if (!c.city) continue;
        const RoutePath path(c.level->route);
        const auto corners = path.corners();
        for (float s = 0; s <= path.length(); s += 5.0f) {
            // Within 8 m of a corner or of the route's end no lane has to match, so found starts
            // out true there.
            bool nearCorner = s > path.length() - 8;
            for (const auto& corner : corners) nearCorner |= std::fabs(corner.along - s) < 8;
            const RoutePath::Pose pose = path.at(s);
            const Vec3 heading = yawRotation(pose.yaw).rotate({0, 0, 1});
            // A lane counts only if it also runs the bus's way: a dot product above 0.99 allows
            // about 8 degrees, and an oncoming lane gives about -1.
            bool found = nearCorner;
            for (const Lane& lane : c.net->lanes) {
                const Vec3 dir = (lane.to - lane.from).normalized();
                if (distanceToLane(lane, pose.position) < 0.05f && Vec3::dot(dir, heading) > 0.99f)
                    found = true;
            }
            // Junction squares have no lanes of their own.
            bool inJunction = false;
            for (const Junction& j : c.net->junctions)
                inJunction |= std::fabs(pose.position.x - j.centre.x) <= j.halfSize + 0.5f &&
                              std::fabs(pose.position.z - j.centre.z) <= j.halfSize + 0.5f;
            EXPECT_TRUE(found || inJunction) << c.name << " at " << s << " m";
        }
    }
}

// The stop stands beside its street, not in a junction: no street crosses the route's
// last leg near it, so its shelter and its passengers keep to a pavement.
TEST(RoadNetwork, NoJunctionIsNearTheStop) {
    for (const LevelCase& c : allLevels()) {
        if (!c.city) continue;
        const Vec3 stop = c.level->route.back();
        for (const Junction& j : c.net->junctions)
            EXPECT_GE(std::hypot(j.centre.x - stop.x, j.centre.z - stop.z), road::kStopClear)
                << c.name << ": a junction at " << j.centre.x << ", " << j.centre.z;
    }
}

TEST(RoadNetwork, CityIsAGridWithJunctionsBeyondTheRoute) {
    for (const LevelCase& c : allLevels()) {
        if (!c.city) continue;
        int alongZ = 0, alongX = 0;
        for (const Street& s : c.net->streets) (s.alongZ ? alongZ : alongX)++;
        EXPECT_GE(alongZ, 4) << c.name;
        EXPECT_GE(alongX, 3) << c.name;
        // A full grid: 4 streets one way and 3 the other must give 12 junctions.
        EXPECT_EQ(c.net->junctions.size(), static_cast<std::size_t>(alongZ * alongX)) << c.name;
        // Only neighbours in the list are compared and the gap is signed, so this relies on
        // streets of one direction standing together in ascending order. The pair where the
        // direction changes is skipped.
        for (std::size_t i = 0; i + 1 < c.net->streets.size(); ++i) {
            const Street& a = c.net->streets[i];
            const Street& b = c.net->streets[i + 1];
            if (a.alongZ != b.alongZ) continue;
            const float gap = a.alongZ ? b.from.x - a.from.x : b.from.z - a.from.z;
            // Longer only where the street that would cross the stop's was left out.
            const Vec3 stop = c.level->route.back();
            // Both values are taken on the axis the gap is measured on. A stop at x = 90 between
            // streets at 0 and 200 lies inside the gap, which may then be two blocks long.
            const float at = a.alongZ ? stop.x : stop.z, from = a.alongZ ? a.from.x : a.from.z;
            const bool aroundTheStop = at > from && at < from + gap;
            EXPECT_LE(gap, (aroundTheStop ? 2 : 1) * road::kBlockSize + 0.5f) << c.name;
        }
    }
}

TEST(RoadNetwork, LanesMeetTheirJunctionsAndLightsStandAtCrossings) {
    for (const LevelCase& c : allLevels()) {
        const RoadNetwork& net = *c.net;
        for (std::size_t j = 0; j < net.junctions.size(); ++j) {
            const Junction& junction = net.junctions[j];
            for (int id : junction.incoming) {
                const Lane& lane = net.lanes[static_cast<std::size_t>(id)];
                EXPECT_EQ(lane.toJunction, static_cast<int>(j));
                // It ends at the junction's edge, half a lane from its centre line.
                const Vec3 d = lane.to - junction.centre;
                // A lane runs beside the centre line, so the larger offset is the one along it: an
                // end at (2, 0, -8) from the centre is 8 m out.
                EXPECT_NEAR(std::max(std::fabs(d.x), std::fabs(d.z)), junction.halfSize, 0.01f);
            }
            for (int id : junction.outgoing)
                EXPECT_EQ(net.lanes[static_cast<std::size_t>(id)].fromJunction, static_cast<int>(j));
            // Three or more incoming lanes get one light each; a junction with two gets none.
            if (junction.incoming.size() >= 3) {
                EXPECT_EQ(junction.lights.size(), junction.incoming.size()) << c.name;
            } else {
                EXPECT_TRUE(junction.lights.empty()) << c.name;
            }
        }
        for (const TrafficLightPlace& light : net.lights) {
            const Lane& lane = net.lanes[static_cast<std::size_t>(light.lane)];
            // Equal x at both ends means the lane runs along z. Approaches facing each other thus
            // share a phase, and crossing ones differ.
            const bool laneAlongZ = std::fabs(lane.to.x - lane.from.x) < 0.01f;
            EXPECT_EQ(light.phase, laneAlongZ ? 0 : 1);
            // Beside the carriageway, not on it.
            EXPECT_FALSE(net.onRoad(light.position)) << c.name;
        }
        if (!c.city) {
            EXPECT_TRUE(net.junctions.empty()) << c.name;
        }
    }
}

TEST(RoadNetwork, NoStreetCrossesTheStartBays) {
    for (const LevelCase& c : allLevels()) {
        for (const Street& s : c.net->streets) {
            // The smaller end is tested because a street or lane may run towards either sign of z,
            // and the bays lie at negative z.
            EXPECT_GE(std::min(s.from.z, s.to.z), 0.0f) << c.name;
        }
        for (const Lane& lane : c.net->lanes) {
            EXPECT_GE(std::min(lane.from.z, lane.to.z), 0.0f) << c.name;
        }
    }
}

TEST(RoadNetwork, OutOfRangeLevelsHaveNoRoads) {
    EXPECT_TRUE(cityRoadNetwork(-1).streets.empty());
    EXPECT_TRUE(cityRoadNetwork(99).streets.empty());
    // The table's size is the first index past its last row.
    EXPECT_TRUE(offRoadRoadNetwork(static_cast<int>(offRoadLevelLayouts().size())).lanes.empty());
}

}  // namespace
}  // namespace bd::test
