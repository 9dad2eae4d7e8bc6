#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

struct LevelLayout;
struct RoadNetwork;

// What stands in a level, as data: the builder makes scene objects from it, the tests read
// it. Positions are relative to the level's origin, on the ground (y = 0 unless a terrain
// lifts them); sizes are full extents.
struct Placed {
    Vec3 position;
    float yaw = 0;  // degrees, 0 facing +Z
    Vec3 size;
    int variant = 0;  // paint, kind of tree, number of floors ...
    // Off-road: whether it gets a collider. Things far beyond the hills that the track
    // runs between cannot be reached, and each collider costs every physics step.
    bool solid = true;
};

// Off-road ground beside the track, by the distance from it: level to kLevelBeside, gentle
// (a bus that left the track drives back) to kGentleBeside, then hills rising over
// kHillsRise.
namespace terrain {
inline constexpr float kLevelBeside = 12;
inline constexpr float kGentleBeside = 75;
inline constexpr float kHillsRise = 55;
inline constexpr float kGentleRelief = 0.12f;  // of the hills' height, on the gentle ground
}  // namespace terrain

// Off-road ground: heights on a square grid, row-major, rows along Z.
struct Terrain {
    Vec3 centre;  // of the grid, on y = 0
    float width = 0, depth = 0;
    int columns = 0, rows = 0;
    std::vector<float> heights;

    float spacingX() const { return columns > 1 ? width / static_cast<float>(columns - 1) : 0; }
    float spacingZ() const { return rows > 1 ? depth / static_cast<float>(rows - 1) : 0; }
    // Bilinear between the grid's points; 0 outside the grid.
    float heightAt(float x, float z) const;
};

struct WorldPlan {
    std::vector<Placed> buildings;  // variant = floors
    std::vector<Placed> streetLights;  // variant 1: standing free, solid itself
    std::vector<Placed> trafficLights;
    std::vector<Placed> trees;       // variant 0 broadleaf, 1 conifer
    std::vector<Placed> parkedCars;  // variant = paint
    std::vector<Placed> shelters;
    std::vector<Placed> rocks;
    std::vector<Placed> pools;  // water or mud over the failure zones, variant 1 = mud
    // Light things on the road that a bus knocks away (see kLooseCone ...): roadworks
    // and bins at the kerbs of the streets the route does not use, cones and posts along
    // the track.
    std::vector<Placed> looseProps;
    // City: each block from kerb to kerb, one solid box to bumper height (the buildings,
    // pavements and what stands on them are drawn; the block is what a bus bumps into);
    // beside the depot's forecourt a few boxes, the corners at a street's mouth slanted
    // (yaw not 0).
    std::vector<Placed> blocks;
    // City: the box round each block's buildings, up to the tallest roof: what keeps the
    // cameras out of the buildings (one each block, not one each building, so the physics
    // has few to look through).
    std::vector<Placed> blockCores;
    // City: low walls drawn where a block's solid meets the depot's forecourt or the open
    // ground south of the city (the streets' kerbs come with their pavements), as high as
    // the solid, along their length (size.z), centred on its line.
    std::vector<Placed> kerbs;
    // City: the forecourt's paving beyond the depot's box, under the slanted corners.
    std::vector<Placed> paving;
    // City: a block's corner at a junction, cut on the slant (its solid, kerb and
    // pavement): `corner` is where the two kerbs would meet, the block lies towards
    // `into` (x and z each +1 or -1), and the cut reaches `size` metres along each kerb.
    struct CornerCut {
        Vec3 corner, into;
        float size = 0;
        Vec3 alongX() const { return corner + Vec3{into.x * size, 0, 0}; }
        Vec3 alongZ() const { return corner + Vec3{0, 0, into.z * size}; }
    };
    std::vector<CornerCut> cornerCuts;
    Terrain terrain;            // off-road only
};

// What a loose prop is (its variant).
inline constexpr int kLooseCone = 0, kLooseBin = 1, kLooseBarrier = 2, kLoosePost = 3;

// The seed of a level's world: from its row, so the same row gives the same world.
std::uint64_t worldSeed(const LevelLayout& level);

WorldPlan planCityWorld(const LevelLayout& level, const RoadNetwork& net);
WorldPlan planOffRoadWorld(const LevelLayout& level, const RoadNetwork& net);

// The plan of level n of the tables, made on first use and kept for the run (the same row
// always gives the same plan); an empty plan for an index outside the table.
const WorldPlan& cityWorldPlan(int level);
const WorldPlan& offRoadWorldPlan(int level);

// Where nothing may stand: the stop and its passengers' kerb, level-local.
struct KeepClear {
    Vec3 centre;
    float radius;
};
std::vector<KeepClear> keepClearOf(const LevelLayout& level);

}  // namespace bd
