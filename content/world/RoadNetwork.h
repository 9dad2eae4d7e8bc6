#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bd {

struct LevelLayout;

// The roads of one level as data: the streets (a city is a grid, an off-road level has its
// one track), the lanes traffic drives on, the junctions where streets cross and the
// places of their traffic lights. All positions are relative to the level's origin, like
// the level table's road; add `origin` for world positions.
//
// Traffic keeps to the right. A level's road (the route the bus drives) runs along the
// centre of the right-hand lane of its streets, so the route lies on the lanes.
namespace road {
inline constexpr float kLaneWidth = 3.6f;      // city lanes, one each way
inline constexpr float kPavementWidth = 4.5f;  // beside the carriageway, kerb to frontage
inline constexpr float kTrackWidth = 6.0f;     // off-road: the dirt track, both ways
// Off-road: the track's bends are worn round on this radius inside each corner of the
// route, one a bus takes on full lock at about 45 km/h.
inline constexpr float kBendRadius = 40.0f;
// Streets laid between the route's own streets are at most this far apart.
inline constexpr float kBlockSize = 110.0f;
inline constexpr float kStopClear = 25.0f;
// How far the grid reaches beyond the route on each side.
inline constexpr float kGridMargin = 90.0f;
// A city depot's paved forecourt reaches this far up the first street, across the depot's
// whole width, so that a bus from any bay swings onto the route's lane with a gentle turn
// of the wheel before the first blocks begin.
inline constexpr float kForecourtDepth = 45.0f;
// The blocks' corners at a street's mouth on the forecourt are cut on the slant, this far
// across the forecourt and along the street, so a bus that comes out a little beside the
// street glances off the kerb into it.
inline constexpr float kMouthSlant = 10.0f;
inline constexpr float kMouthSlantAlong = 20.0f;
// A block's corners at a junction are cut on the slant, this far along each kerb (more
// than a pavement's width), so that a bus turning on full lock from lane to lane clears
// them (its inner side sweeps about 3.3 m inside a square corner), and one whose driver
// begins the turn with the nose up to 2 m short of the crossing street meets the cut late
// in the turn, at a slant it slides along. Less than two pavements' widths: the corner
// building's own corner stays behind the cut.
inline constexpr float kCornerCut = 8.0f;
static_assert(kCornerCut >= kPavementWidth, "a cut corner takes the pavement's corner with it");
}  // namespace road

// One street: a straight centre line with a carriageway of `halfWidth` on each side.
struct Street {
    Vec3 from, to;
    float halfWidth = 0;
    bool alongZ = false;  // city streets run along Z or along X
};

// One lane between two junctions (or a junction and the street's end), in the direction
// traffic drives it. `fromJunction` / `toJunction` are indices into `junctions`, -1 at a
// street's end (where traffic comes in or leaves the level).
struct Lane {
    Vec3 from, to;  // centre line
    float width = 0;
    float speedLimit = 50;  // km/h
    int street = -1;
    int fromJunction = -1;
    int toJunction = -1;
};

// A traffic light at the stop line of one lane entering a junction. Lights of phase 0
// (lanes along Z) and phase 1 (lanes along X) show green in turn.
struct TrafficLightPlace {
    Vec3 position;  // on the pavement at the right of the stop line
    Vec3 stopLine;  // where the lane's traffic waits, on its centre line
    float yaw = 0;  // facing the traffic that waits (degrees, 0 along +Z)
    int lane = -1;
    int junction = -1;
    int phase = 0;
};

struct Junction {
    Vec3 centre;
    float halfSize = 0;            // the square where the streets cross
    std::vector<int> incoming;     // lanes ending here
    std::vector<int> outgoing;     // lanes starting here
    std::vector<int> lights;       // traffic lights of its incoming lanes
};

struct RoadNetwork {
    Vec3 origin;
    bool city = false;
    std::vector<Street> streets;
    std::vector<Lane> lanes;
    std::vector<Junction> junctions;
    std::vector<TrafficLightPlace> lights;

    // Whether a point (level-local, y ignored) lies on a carriageway, a junction or the
    // bus depot in front of the start bays.
    bool onRoad(Vec3 p, float margin = 0) const;
    // The depot round the bays, with its forecourt in a city: paved, no traffic of its own,
    // nothing built on it.
    Vec3 depotMin, depotMax;
    // Off-road: the line a driver takes along the track, the route with each corner turned
    // on an arc (see kBendRadius). The track is the route's strip and this one's; the arcs'
    // pieces are streets too (without lanes), so they count as road.
    std::vector<Vec3> drivingLine;
};

// A polyline with each inner corner replaced by an arc of `radius`, cut smaller where the
// corner's legs are short; points on the arcs at most about 4 m apart.
std::vector<Vec3> roundCorners(const std::vector<Vec3>& line, float radius);

// The network of a level row. Deterministic: it is made from the row alone.
RoadNetwork makeRoadNetwork(const LevelLayout& level, bool city);

// The networks of the level tables, made once and kept (index as in the tables; an index
// out of range gives an empty network).
const RoadNetwork& cityRoadNetwork(int level);
const RoadNetwork& offRoadRoadNetwork(int level);

}  // namespace bd
