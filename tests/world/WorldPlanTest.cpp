/*
 * Checks the planned city and off-road worlds as plain data, with no engine running: each test
 * plans the levels afresh from their layout rows and road networks, then measures the placed boxes
 * against routes, streets, lanes and each other. Nearly all of it rests on two ground-plane
 * distances, one from a point to a polyline and one from a point to a turned box, the second being
 * exactly 0 inside the box. Routes and arcs are sampled at fixed steps, so a clearance is proved
 * at the samples and not between them. The last tests check the terrain's interpolation by
 * hand-worked heights and that planning is repeatable for a row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/world/RoadNetwork.h"
#include "content/world/WorldPlan.h"
#include "platform/kits/DriveModel.h"
#include "platform/kits/TrafficSystem.h"

namespace bd::test {
namespace {

// Half the width of a bus in metres. Clearances from a route start from it, because a route is the
// line of the bus's middle and its side reaches this much further.
constexpr float kBusHalfWidth = 1.3f;

// Projects the point onto each segment in turn and keeps the smallest distance, measured on the
// ground so that a height difference in the result does not count. Neighbouring points of the
// route must differ, since the projection divides by the segment's squared length. A route of
// fewer than two points has no segment and gives 1e9, which reads as far away.
float distanceToRoute(const std::vector<Vec3>& route, Vec3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3 a = route[i], ab = route[i + 1] - a;
        // The clamp keeps the nearest point on the segment. From (0, 0, 0) to (10, 0, 0), a point
        // at (14, 0, 3) gives t = 140 / 100 = 1.4, cut to 1, so the distance is taken to the end
        // point: hypot(4, 3) = 5.
        const float t = std::clamp(Vec3::dot(p - a, ab) / Vec3::dot(ab, ab), 0.0f, 1.0f);
        const Vec3 c = a + ab * t;
        best = std::min(best, std::hypot(p.x - c.x, p.z - c.z));
    }
    return best;
}

// The distance between a point and a box's footprint, turned by its yaw (0 inside).
float distanceToFootprint(const Placed& b, Vec3 p) {
    const float yaw = b.yaw / kDegreesPerRadian;
    const float rx = p.x - b.position.x, rz = p.z - b.position.z;
    // Turns the offset into the box's own axes, so that size.x and size.z can be compared
    // directly. For a box of 4 x 10 m at a yaw of 90 degrees, a point 6 m to its +x has across = 0
    // and along = 6, which leaves it 6 - 5 = 1 m outside.
    const float across = rx * std::cos(yaw) - rz * std::sin(yaw);
    const float along = rx * std::sin(yaw) + rz * std::cos(yaw);
    // Cutting each overhang off at 0 makes the result exactly 0 for a point inside or on the edge.
    // Other tests compare with == 0 and rely on that.
    const float dx = std::max(std::fabs(across) - b.size.x / 2, 0.0f);
    const float dz = std::max(std::fabs(along) - b.size.z / 2, 0.0f);
    return std::hypot(dx, dz);
}

// One level's inputs with the plan made from them. The row and the network are only referred to,
// so the tables they come from must outlive the list; the plan is held by value.
struct Level {
    const LevelLayout& row;
    const RoadNetwork& net;
    WorldPlan plan;
};

// Plans every level of one kind anew on each call, so no test sees changes another has made to a
// plan.
std::vector<Level> levelsOf(bool city) {
    const auto& rows = city ? cityLevelLayouts() : offRoadLevelLayouts();
    std::vector<Level> all;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int n = static_cast<int>(i);
        // The same index picks the row and its network, so both tables must be in the same level
        // order. A mismatch would plan a world round another level's streets.
        const RoadNetwork& net = city ? cityRoadNetwork(n) : offRoadRoadNetwork(n);
        all.push_back({rows[i], net, city ? planCityWorld(rows[i], net) : planOffRoadWorld(rows[i], net)});
    }
    return all;
}
std::vector<Level> cityLevels() {
    return levelsOf(true);
}
std::vector<Level> offRoadLevels() {
    return levelsOf(false);
}

// Places a bus stands or a person waits: bays, the walker's start, the stop, its kerb.
std::vector<Vec3> placesOfPeopleAndBuses(const LevelLayout& row) {
    std::vector<Vec3> places;
    // Four bays, centred on x = 0: the factors are -1.5, -0.5, 0.5 and 1.5 bay spacings.
    for (int b = 0; b < 4; ++b)
        places.push_back({(static_cast<float>(b) - 1.5f) * layout::kBaySpacing, 0, -layout::kBayBehindStart});
    places.push_back({0, 0, -layout::kWalkerBehindStart});
    const RoutePath road(row.route);
    const RoutePath::Pose end = road.at(road.length());
    // The stop is taken as the end of the route. The offsets go from the route's line out to 9 m
    // to one side, to cover the ground between the halted bus and the people waiting.
    for (float aside : {0.0f, 3.0f, 5.0f, 6.0f, 7.5f, 9.0f}) places.push_back(besideRoute(end, aside).position);
    return places;
}

// Buildings and block cores go through the same checks: no overlap with a street and its
// pavements, more than 2 m from where people and buses stand, and more than 5 m from the route,
// sampled every 2 m.
TEST(CityWorld, NoBuildingOrBlockCoreStandsOnAStreetAPavementAStopOrABay) {
    for (const Level& l : cityLevels()) {
        ASSERT_GT(l.plan.buildings.size(), 40u) << l.row.name;
        const std::vector<Vec3> places = placesOfPeopleAndBuses(l.row);
        std::vector<Placed> standing = l.plan.buildings;
        standing.insert(standing.end(), l.plan.blockCores.begin(), l.plan.blockCores.end());
        for (const Placed& b : standing) {
            for (const Street& s : l.net.streets) {
                // The street's carriageway and both its pavements.
                const float reach = s.halfWidth + road::kPavementWidth;
                // The overlap is worked out on unturned boxes. A street along z is bounded only at
                // its start, so it counts as running on without end beyond that, while a street
                // along x is bounded at both ends. A building 10 m wide beside a reach of 8 m must
                // have its centre at least 5 + 8 = 13 m from the street's line.
                const bool crosses =
                    s.alongZ ? std::fabs(b.position.x - s.from.x) < b.size.x / 2 + reach &&
                                   b.position.z + b.size.z / 2 > s.from.z
                             : std::fabs(b.position.z - s.from.z) < b.size.z / 2 + reach &&
                                   b.position.x + b.size.x / 2 > s.from.x &&
                                   b.position.x - b.size.x / 2 < s.to.x;
                ASSERT_FALSE(crosses) << l.row.name << ": a building at " << b.position.x << ", "
                                      << b.position.z;
            }
            for (Vec3 p : places) EXPECT_GT(distanceToFootprint(b, p), 2.0f) << l.row.name;
            const RoutePath road(l.row.route);
            for (float s = 0; s <= road.length(); s += 2)
                ASSERT_GT(distanceToFootprint(b, road.at(s).position), 5.0f) << l.row.name;
        }
    }
}

TEST(CityWorld, EachBuildingLiesWithinABlockCoreAsHighAsItsRoof) {
    for (const Level& l : cityLevels()) {
        for (const Placed& b : l.plan.buildings) {
            const auto holds = [&](const Placed& core) {
                // The distance from the core's centre to the building's farther edge. A building
                // 10 m wide, 4 m off the centre of a core 20 m wide, reaches 4 + 5 = 9 m and fits
                // within 10. The sizes are used unturned, and the small tolerance absorbs rounding
                // where the walls are flush.
                const float dx = std::fabs(b.position.x - core.position.x) + b.size.x / 2;
                const float dz = std::fabs(b.position.z - core.position.z) + b.size.z / 2;
                return dx <= core.size.x / 2 + 1e-3f && dz <= core.size.z / 2 + 1e-3f &&
                       b.size.y <= core.size.y;
            };
            EXPECT_TRUE(std::any_of(l.plan.blockCores.begin(), l.plan.blockCores.end(), holds))
                << l.row.name << ": the building at " << b.position.x << ", " << b.position.z;
        }
    }
}

TEST(CityWorld, BuildingsVaryInSizeAndHeight) {
    for (const Level& l : cityLevels()) {
        std::set<int> floors;
        float smallest = 1e9f, largest = 0;
        for (const Placed& b : l.plan.buildings) {
            floors.insert(b.variant);
            smallest = std::min(smallest, b.size.x * b.size.z);
            largest = std::max(largest, b.size.x * b.size.z);
            // The variant doubles as the number of floors: each adds 3.2 m and the roof edge 1 m
            // more, so 5 floors stand 17 m high. Changing the height rule in the plan means
            // changing it here too.
            EXPECT_NEAR(b.size.y, static_cast<float>(b.variant) * 3.2f + 1, 0.01f);
        }
        EXPECT_GE(floors.size(), 5u) << l.row.name;
        EXPECT_GT(largest, 1.5f * smallest) << l.row.name;
    }
}

TEST(LevelWorlds, NothingStandsOnTheRoute) {
    auto check = [](const Level& l) {
        const WorldPlan& p = l.plan;
        for (const auto* list : {&p.streetLights, &p.trafficLights, &p.trees, &p.parkedCars,
                                 &p.shelters, &p.rocks, &p.looseProps}) {
            for (const Placed& thing : *list) {
                // Half the longer side stands in for the thing's reach, whichever way it is
                // turned. Something of 2 x 4 m has a radius of 2, so its centre must be more than
                // 1.3 + 2 + 0.3 = 3.6 m from the route.
                const float radius = std::max(thing.size.x, thing.size.z) / 2;
                EXPECT_GT(distanceToRoute(l.row.route, thing.position), kBusHalfWidth + radius + 0.3f)
                    << l.row.name << " at " << thing.position.x << ", " << thing.position.z;
                // Nor on a bay or where passengers walk to the bus.
                for (Vec3 place : placesOfPeopleAndBuses(l.row)) {
                    // The last shelter is exempt from the distance to these places, though it has
                    // still had to clear the route above. It is known by its address, so the loops
                    // must go over the plan's own lists by reference, and the shelter list must
                    // not be empty.
                    if (&thing == &p.shelters.back()) continue;
                    EXPECT_GT(std::hypot(place.x - thing.position.x, place.z - thing.position.z),
                              radius + 1.0f)
                        << l.row.name;
                }
            }
        }
    };
    for (const Level& l : cityLevels()) check(l);
    for (const Level& l : offRoadLevels()) check(l);
}

TEST(CityWorld, ParkedCarsAndLampsKeepToThePavements) {
    for (const Level& l : cityLevels()) {
        EXPECT_FALSE(l.plan.parkedCars.empty()) << l.row.name;
        EXPECT_FALSE(l.plan.streetLights.empty()) << l.row.name;
        // Only the centre of each thing is tested against the road, not its outline.
        for (const auto* list : {&l.plan.parkedCars, &l.plan.streetLights, &l.plan.trafficLights})
            for (const Placed& thing : *list)
                EXPECT_FALSE(l.net.onRoad(thing.position))
                    << l.row.name << " at " << thing.position.x << ", " << thing.position.z;
        // A shelter at each bay and one at the stop.
        EXPECT_EQ(l.plan.shelters.size(), 5u);
    }
}

// Cones, bins and barriers stand on the road where a bus can reach them (outside every
// block's solid) but beside the lanes' centres, where traffic passes them by.
TEST(LevelWorlds, LoosePropsStandOnTheRoadOutOfTheTrafficsWay) {
    auto check = [](const Level& l, bool city) {
        EXPECT_FALSE(l.plan.looseProps.empty()) << l.row.name;
        for (const Placed& thing : l.plan.looseProps) {
            EXPECT_TRUE(l.net.onRoad(thing.position, city ? 0.0f : 1.0f)) << l.row.name;
            for (const Placed& b : l.plan.blocks)
                EXPECT_GT(distanceToFootprint(b, thing.position), 0) << l.row.name;
            const float yaw = thing.yaw / kDegreesPerRadian;
            // The prop's own axes in the world, the reverse of the turn in distanceToFootprint. At
            // a yaw of 90 degrees its x axis points along -z and its z axis along +x.
            const Vec3 x{std::cos(yaw), 0, -std::sin(yaw)}, z{std::sin(yaw), 0, std::cos(yaw)};
            for (const float i : {-0.5f, 0.5f}) {
                for (const float k : {-0.5f, 0.5f}) {
                    const Vec3 corner = thing.position + x * (i * thing.size.x) + z * (k * thing.size.z);
                    // Every corner, not just the centre, must leave room for a car driving on the
                    // lane's centre line: half the car's width and 0.1 m to spare. A long barrier
                    // set askew could have its centre clear and still reach into the lane.
                    for (const Lane& lane : l.net.lanes)
                        EXPECT_GT(distanceToRoute({lane.from, lane.to}, corner),
                                  TrafficSystem::kCarWidth / 2 + 0.1f)
                            << l.row.name << " at " << corner.x << ", " << corner.z;
                }
            }
        }
    };
    for (const Level& l : cityLevels()) check(l, true);
    for (const Level& l : offRoadLevels()) check(l, false);
}

TEST(CityWorld, BlockSolidsHoldWhatStandsOnThePavementsAndKeepOffTheRoute) {
    for (const Level& l : cityLevels()) {
        ASSERT_FALSE(l.plan.blocks.empty());
        auto inSomeBlock = [&](Vec3 p) {
            for (const Placed& b : l.plan.blocks) {
                // Comparing with 0 exactly is sound here, because distanceToFootprint returns a
                // true 0 inside a box and not a small remainder.
                if (distanceToFootprint(b, p) == 0) return true;
            }
            return false;
        };
        for (const auto* list : {&l.plan.streetLights, &l.plan.trafficLights, &l.plan.trees,
                                 &l.plan.parkedCars, &l.plan.buildings})
            for (const Placed& thing : *list)
                EXPECT_TRUE(inSomeBlock(thing.position))
                    << l.row.name << " at " << thing.position.x << ", " << thing.position.z;
        const RoutePath road(l.row.route);
        for (const Placed& b : l.plan.blocks) {
            EXPECT_GT(b.size.y, 0.5f);  // higher than a bus climbs
            // A block may come nearer to the route than a building may, but not within half a
            // bus's width of it. The route is sampled every metre.
            for (float s = 0; s <= road.length(); s += 1)
                ASSERT_GT(distanceToFootprint(b, road.at(s).position), kBusHalfWidth) << l.row.name;
        }
    }
}

// A bus turns right from the right-hand lane into the crossing street's right-hand lane on
// full lock: about its rear axle, on a circle that meets both lanes' centre lines. The inner
// side of that sweep passes every block's corner at a junction, clear of its solid.
TEST(CityWorld, ABusTurningRightOnFullLockFromLaneToLaneClearsEveryJunctionsCorner) {
    const DriveSpec bus;
    // The turning radius of the rear axle's middle at full lock. With a wheelbase of 6 m and a
    // lock of 45 degrees it would be 6 / tan 45 = 6 m; a smaller lock gives a wider turn. The
    // values come from the default DriveSpec, so tuning that moves this check with it.
    const float axle = bus.wheelbase / std::tan(bus.steerLockAtRest / kDegreesPerRadian);
    const float inner = axle - kBusHalfWidth, lane = road::kLaneWidth / 2;
    for (const Level& l : cityLevels()) {
        auto distanceToBlocks = [&](Vec3 p) {
            float best = 1e9f;
            for (const Placed& b : l.plan.blocks) best = std::min(best, distanceToFootprint(b, p));
            return best;
        };
        // Counts the corners really tested, so that the test cannot pass merely because every
        // corner was skipped.
        int corners = 0;
        for (const Junction& j : l.net.junctions) {
            for (const float sx : {-1.0f, 1.0f}) {
                for (const float sz : {-1.0f, 1.0f}) {
                    const Vec3 in{sx, 0, sz};
                    const Vec3 corner = j.centre + in * j.halfSize;
                    // Only where a block stands behind the corner.
                    if (distanceToBlocks(corner + in * 8.0f) > 0) continue;
                    ++corners;
                    // Puts the centre of the turn behind the corner so that the circle touches
                    // both lane centre lines. With a radius of 7 m and lane centres 1.75 m inside
                    // the corner, it lies 5.25 m beyond the corner on both axes, and 5.25 + 1.75 =
                    // 7.
                    const Vec3 turn = corner + in * (axle - lane);
                    for (float deg = 0; deg <= 90; deg += 5) {
                        const float a = deg / kDegreesPerRadian;
                        // A point on the bus's inner side, going from the x side of the corner at
                        // 0 degrees to the z side at 90, in 19 samples 5 degrees apart.
                        const Vec3 side = turn - Vec3{sx * std::cos(a), 0, sz * std::sin(a)} * inner;
                        EXPECT_GT(distanceToBlocks(side), 0.3f)
                            << l.row.name << " at the corner " << corner.x << ", " << corner.z << ", "
                            << deg << " degrees into the turn";
                    }
                }
            }
        }
        EXPECT_GT(corners, 0) << l.row.name;
    }
}

// A block's solid stops a bus like a wall: where it does not face a street (whose kerb
// comes with its pavement) but the depot's forecourt or the open ground south of the city,
// a kerb is drawn along it, so no wall stands unseen on the grass or the paving.
TEST(CityWorld, AKerbShowsWhereABlocksSolidFacesNoStreet) {
    for (const Level& l : cityLevels()) {
        auto onStreet = [&](Vec3 p) {
            for (const Street& s : l.net.streets)
                if (distanceToRoute({s.from, s.to}, p) <= s.halfWidth) return true;
            return false;
        };
        auto kerbAt = [&](Vec3 p) {
            return std::any_of(l.plan.kerbs.begin(), l.plan.kerbs.end(),
                               [&](const Placed& k) { return distanceToFootprint(k, p) < 0.3f; });
        };
        for (const Placed& b : l.plan.blocks) {
            if (b.yaw != 0) continue;  // the slanted corners carry their own kerb
            // Only the south faces are looked at. Each is sampled at its middle and a quarter of
            // the width to either side: for a block 40 m wide at x = 0, at -10, 0 and 10.
            const float south = b.position.z - b.size.z / 2;
            for (const float x : {b.position.x - b.size.x / 4, b.position.x, b.position.x + b.size.x / 4}) {
                // One point lies on the face, where a kerb is looked for, and one half a metre in
                // front of it, which tells what the face looks out on.
                const Vec3 face{x, 0, south}, before{x, 0, south - 0.5f};
                // Inside another part of the same block is no face either.
                bool covered = false;
                for (const Placed& other : l.plan.blocks)
                    covered |= &other != &b && distanceToFootprint(other, before) == 0;
                if (covered || onStreet(before)) continue;
                EXPECT_TRUE(kerbAt(face)) << l.row.name << " at " << face.x << ", " << face.z;
            }
        }
    }
}

TEST(OffRoadWorld, TheTrackIsLevelAndTheHillsRiseAwayFromIt) {
    for (const Level& l : offRoadLevels()) {
        const Terrain& t = l.plan.terrain;
        // A grid with too few heights reads as flat, which would satisfy the level track below
        // without any real terrain, so its size is settled first.
        ASSERT_EQ(t.heights.size(), static_cast<std::size_t>(t.columns * t.rows));
        const RoutePath road(l.row.route);
        for (float s = 0; s <= road.length(); s += 2) {
            for (float aside : {-3.0f, 0.0f, 3.0f}) {
                const Vec3 p = besideRoute(road.at(s), aside).position;
                ASSERT_NEAR(t.heightAt(p.x, p.z), 0, 0.01f) << l.row.name << " " << s << " m";
            }
        }
        const float highest = *std::max_element(t.heights.begin(), t.heights.end());
        EXPECT_GT(highest, 12) << l.row.name;
        // Trees must stand on the ground as heightAt gives it, so a change to the terrain's shape
        // after the trees are placed would leave them floating or buried.
        for (const Placed& tree : l.plan.trees) {
            EXPECT_NEAR(tree.position.y, t.heightAt(tree.position.x, tree.position.z), 0.01f);
            EXPECT_GT(distanceToRoute(l.row.route, tree.position), 12) << l.row.name;
        }
        ASSERT_EQ(l.plan.pools.size(), 1u);
        EXPECT_GT(distanceToRoute(l.row.route, l.plan.pools[0].position), 15);
        // The pool's surface lies above the ground at its middle, so the terrain has to be
        // hollowed out there for the pool to have any depth.
        EXPECT_LT(t.heightAt(l.plan.pools[0].position.x, l.plan.pools[0].position.z), l.plan.pools[0].position.y);
        EXPECT_FALSE(l.plan.rocks.empty());
    }
}

// A bus that leaves the track must be able to drive back to it: the ground within 60 m of
// the track (the route or its worn bends) is nowhere steeper than 11 degrees, on any line,
// but at the edge of the failure zone's pool (driving in there ends the run anyway).
TEST(OffRoadWorld, TheGroundBesideTheTrackIsGentleEnoughToDriveBackFrom) {
    for (const Level& l : offRoadLevels()) {
        const Terrain& t = l.plan.terrain;
        ASSERT_EQ(l.plan.pools.size(), 1u);
        const Placed& pool = l.plan.pools[0];
        const float yaw = pool.yaw / kDegreesPerRadian;
        // Uses the pool's own axes, as distanceToFootprint does, with 10 m added on each side to
        // leave out its banks: a pool 20 m wide excludes points less than 20 m across from its
        // centre.
        auto byThePool = [&](Vec3 p) {
            const Vec3 d = p - pool.position;
            const float across = d.x * std::cos(yaw) - d.z * std::sin(yaw);
            const float along = d.x * std::sin(yaw) + d.z * std::cos(yaw);
            return std::fabs(across) < pool.size.x / 2 + 10 && std::fabs(along) < pool.size.z / 2 + 10;
        };
        float steepest = 0;
        Vec3 where;
        // The samples keep 1 m inside the terrain because the slope reads heights 1 m to either
        // side. Beyond the edge the height is 0, which would look like a cliff.
        for (float x = t.centre.x - t.width / 2 + 1; x < t.centre.x + t.width / 2 - 1; x += 2) {
            for (float z = t.centre.z - t.depth / 2 + 1; z < t.centre.z + t.depth / 2 - 1; z += 2) {
                const Vec3 p{x, 0, z};
                if (std::min(distanceToRoute(l.row.route, p), distanceToRoute(l.net.drivingLine, p)) > 60 ||
                    byThePool(p))
                    continue;
                const float dx = (t.heightAt(x + 1, z) - t.heightAt(x - 1, z)) / 2;
                const float dz = (t.heightAt(x, z + 1) - t.heightAt(x, z - 1)) / 2;
                // The length of the gradient is the slope along the steepest line, whatever its
                // direction. Rises of 0.1 per metre along both x and z give hypot = 0.141, or
                // about 8 degrees, though either alone is under 6.
                const float slope = std::atan(std::hypot(dx, dz)) * kDegreesPerRadian;
                if (slope > steepest) steepest = slope, where = p;
            }
        }
        EXPECT_LT(steepest, 11.0f) << l.row.name << " at " << where.x << ", " << where.z;
    }
}

TEST(Terrain, HeightsAreBilinearBetweenGridPointsAndZeroOutside) {
    Terrain t;
    t.centre = {0, 0, 0};
    t.width = 10;
    t.depth = 10;
    t.columns = 2;
    t.rows = 2;
    // Heights run along x first, then on to the next row in z. The middle of the cell is the mean
    // of all four, (0 + 2 + 4 + 6) / 4 = 3, and the middle of the southern edge is (0 + 2) / 2 =
    // 1.
    t.heights = {0, 2, 4, 6};  // (-5,-5) (5,-5) / (-5,5) (5,5)
    const struct {
        float x, z, h;
    } cases[] = {{-5, -5, 0}, {5, -5, 2}, {-5, 5, 4}, {5, 5, 6}, {0, 0, 3}, {0, -5, 1}, {6, 0, 0}, {0, -7, 0}};
    for (const auto& c : cases) EXPECT_NEAR(t.heightAt(c.x, c.z), c.h, 1e-4f) << c.x << ", " << c.z;
    t.heights.pop_back();  // a grid short of heights reads as flat
    EXPECT_EQ(t.heightAt(0, 0), 0);
}

TEST(LevelWorlds, TheSameRowGivesTheSameWorldAndAnotherRowAnother) {
    // Compares the lists named below and the terrain heights, exactly and in order. Planning must
    // therefore repeat the same arithmetic and the same sequence of placements, not just give a
    // similar world.
    auto same = [](const WorldPlan& a, const WorldPlan& b) {
        auto eq = [](const std::vector<Placed>& x, const std::vector<Placed>& y) {
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (!(x[i].position == y[i].position) || x[i].yaw != y[i].yaw ||
                    !(x[i].size == y[i].size) || x[i].variant != y[i].variant)
                    return false;
            }
            return true;
        };
        return eq(a.buildings, b.buildings) && eq(a.trees, b.trees) && eq(a.parkedCars, b.parkedCars) &&
               eq(a.rocks, b.rocks) && eq(a.pools, b.pools) && a.terrain.heights == b.terrain.heights;
    };
    const LevelLayout& city = cityLevelLayouts()[0];
    const RoadNetwork net = makeRoadNetwork(city, true);
    EXPECT_TRUE(same(planCityWorld(city, net), planCityWorld(city, net)));
    // Only the name changes and the network is shared, so a different plan can come only from the
    // name's part in the seed. Renaming a level therefore rebuilds its scenery differently.
    LevelLayout renamed = city;
    renamed.name += " (again)";
    EXPECT_NE(worldSeed(renamed), worldSeed(city));
    EXPECT_FALSE(same(planCityWorld(renamed, net), planCityWorld(city, net)));

    const LevelLayout& track = offRoadLevelLayouts()[1];
    const RoadNetwork trackNet = makeRoadNetwork(track, false);
    EXPECT_TRUE(same(planOffRoadWorld(track, trackNet), planOffRoadWorld(track, trackNet)));
}

}  // namespace
}  // namespace bd::test
