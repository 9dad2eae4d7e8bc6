#pragma once

#include <string>
#include <vector>

#include "content/LevelTables.h"

namespace bd {

struct RoadNetwork;

// A trigger volume laid along a level's road: its tag (what the bus is told there) and how
// far along the road it lies.
struct MarkerSpot {
    std::string tag;
    float along;
};

// The route markers of a level, in order along the road: the safe-journey line and the
// conversation near the start, a turn warning before each corner, a speed warning before
// each speed camera and the destination warning near the end. `roads` is the level's
// network: a turn warning never stands where the bus has still a junction to cross before
// the one it turns at, when there is room for it beyond that junction.
std::vector<MarkerSpot> routeMarkers(const LevelLayout& level, const RoadNetwork& roads);

// A junction the road crosses: how far along the road its centre lies, and its half size.
struct JunctionSpot {
    float along;
    float halfSize;
};
// The junctions of `roads` that the road (level-local, as the network) crosses, in order.
std::vector<JunctionSpot> junctionsAlong(const std::vector<Vec3>& route, const RoadNetwork& roads);

}  // namespace bd
