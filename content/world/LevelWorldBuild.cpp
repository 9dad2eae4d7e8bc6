/*
 * Turns a level's road network and world plan into scene objects under the "World" object, once
 * for the city and once for off-road. Both builders lay a solid ground first, then the depot, then
 * the roads or track, and end with addPlanned, which places what the plan lists: buildings, street
 * furniture, trees, cars, rocks and loose props. Flat surfaces lie at slightly different heights
 * around kRoadTop, so that overlapping ones do not share a plane. The network and plan are only
 * read, and a second call on the same object would add everything again.
 */
#include "content/world/LevelWorldBuild.h"

#include <algorithm>
#include <cmath>

#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "content/world/PropMotion.h"
#include "content/world/Props.h"
#include "content/world/RoadNetwork.h"
#include "content/world/TerrainGround.h"
#include "content/world/WorldLooks.h"
#include "content/world/WorldPlan.h"
#include "platform/core/SceneObject.h"

namespace bd {

namespace {

using Kind = VisualShape::Kind;
// Street surfaces lie just above the ground plane at y = 0, so that the ground does not show
// through them.
constexpr float kRoadTop = 0.02f;
constexpr float kPavementHeight = 0.15f;

// Yaw is measured from +Z towards +X: (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
float yawOf(Vec3 d) {
    return std::atan2(d.x, d.z) * kDegreesPerRadian;
}

// The right-hand side seen from above: facing +Z it is +X, and facing +X it is -Z. The length is
// kept, so a unit direction gives a unit result.
Vec3 rightOf(Vec3 d) {
    return {d.z, 0, -d.x};
}

// A flat box lying along a direction: `across` wide, `along` long.
SceneObject& addBand(SceneObject& parent, const char* name, Vec3 from, Vec3 to, float across,
                     float height, float top, Material* material) {
    // Only x and z of the midpoint are used; the height comes from `top`, the band's upper face. A
    // street 0.04 high with its top at 0.02 reaches from -0.02 to 0.02.
    const Vec3 mid = (from + to) * 0.5f;
    const float length = Vec3::distance(from, to);
    return addPart(parent, name, Kind::Box, {across, height, length}, material,
                   {mid.x, top - height / 2, mid.z}, yawOf(to - from));
}

void addGround(SceneObject& world, Vec3 lo, Vec3 hi, Material* material, bool visible) {
    SceneObject& ground = addObject(world, "Ground", (lo + hi) * 0.5f);
    const Vec3 size{hi.x - lo.x, 1, hi.z - lo.z};
    if (visible) addShape(ground, Kind::Plane, size, material);
    // The ground the wheels stand on everywhere: its top is y = 0.
    addSolid(ground, {0, -0.5f, 0}, size);
}

void addDepot(SceneObject& world, const RoadNetwork& net, WorldLooks& looks, bool city) {
    const auto& p = looks.palette();
    SceneObject& depot = addObject(world, "Depot");
    const Vec3 size = net.depotMax - net.depotMin;
    const Vec3 mid = (net.depotMin + net.depotMax) * 0.5f;
    // The yard's upper face comes to kRoadTop - 0.025 + 0.02, which is 0.005 under the streets, so
    // a street overlapping it is drawn on top.
    addPart(depot, "Yard", Kind::Box, {size.x, 0.04f, size.z}, city ? p.depot : p.dirt,
            {mid.x, kRoadTop - 0.025f, mid.z});
    // Lines between the four bays.
    for (int i = 0; i <= 4; ++i) {
        // Four bays need five lines, at -2, -1, 0, 1 and 2 spacings. They are centred on x = 0,
        // not on the middle of the depot's rectangle.
        const float x = (static_cast<float>(i) - 2) * layout::kBaySpacing;
        addPart(depot, "BayLine", Kind::Box, {0.15f, 0.01f, 14}, p.marking,
                {x, kRoadTop + 0.005f, -layout::kBayBehindStart});
    }
}

void addPlanned(SceneObject& world, const WorldPlan& plan, WorldLooks& looks, bool city) {
    SceneObject& buildings = addObject(world, "Blocks");
    for (std::size_t i = 0; i < plan.buildings.size(); ++i)
        addBuilding(buildings, plan.buildings[i], looks, static_cast<int>(i));
    // A block's position is at its foot, so the solid is raised by half its height. It is turned
    // by the block's yaw, while the cores further down stay square to the axes.
    for (const Placed& block : plan.blocks) {
        SceneObject& solid = addObject(buildings, "BlockSolid", block.position, block.yaw);
        addSolid(solid, {0, block.size.y / 2, 0}, block.size);
    }
    if (!plan.kerbs.empty() || !plan.paving.empty()) {
        SceneObject& forecourt = addObject(world, "Forecourt");
        for (const Placed& k : plan.kerbs)
            addPart(forecourt, "Kerb", Kind::Box, k.size, looks.palette().kerb,
                    k.position + Vec3{0, k.size.y / 2, 0}, k.yaw);
        // Paving hangs down from its position: its top is 0.005 under the road surface, level with
        // the depot yard, whatever its thickness.
        for (const Placed& k : plan.paving)
            addPart(forecourt, "Paving", Kind::Box, k.size, looks.palette().depot,
                    k.position + Vec3{0, kRoadTop - 0.005f - k.size.y / 2, 0}, k.yaw);
    }
    for (const Placed& core : plan.blockCores) {
        SceneObject& solid = addObject(buildings, "BlockCore", core.position);
        addSolid(solid, {0, core.size.y / 2, 0}, core.size);
    }
    SceneObject& furniture = addObject(world, "StreetFurniture");
    for (const Placed& l : plan.streetLights) addStreetLight(furniture, l, looks);
    if (!plan.trafficLights.empty()) {
        // One TrafficLamps serves all the traffic lights of this world, and it is added only when
        // the plan has some.
        auto& lamps = furniture.addComponent<TrafficLamps>();
        for (const Placed& l : plan.trafficLights) addTrafficLight(furniture, l, looks, lamps);
    }
    SceneObject& trees = addObject(world, "Trees");
    // The plan's solid mark counts off-road only; city trees pass false whatever the plan says.
    for (const Placed& t : plan.trees) addTree(trees, t, looks, !city && t.solid);
    SceneObject& cars = addObject(world, "ParkedCars");
    for (const Placed& c : plan.parkedCars) addParkedCar(cars, c, looks);
    SceneObject& shelters = addObject(world, "Shelters");
    for (const Placed& s : plan.shelters) addShelter(shelters, s, looks);
    SceneObject& rocks = addObject(world, "Rocks");
    for (const Placed& r : plan.rocks) addRock(rocks, r, looks);
    SceneObject& loose = addObject(world, "LooseProps");
    for (const Placed& l : plan.looseProps) addLooseProp(loose, l, looks);
}

}  // namespace

void buildCityWorld(SceneObject& world, const RoadNetwork& net, const WorldPlan& plan,
                    WorldLooks& looks) {
    const auto& p = looks.palette();
    // The bounds start as the depot's and grow to take in both ends of each street. Street widths
    // are not counted; the margin of 150 on each side covers them.
    Vec3 lo = net.depotMin, hi = net.depotMax;
    for (const Street& s : net.streets) {
        for (Vec3 e : {s.from, s.to}) {
            lo = {std::min(lo.x, e.x), 0, std::min(lo.z, e.z)};
            hi = {std::max(hi.x, e.x), 0, std::max(hi.z, e.z)};
        }
    }
    addGround(world, lo - Vec3{150, 0, 150}, hi + Vec3{150, 0, 150}, p.ground, true);
    addDepot(world, net, looks, true);

    SceneObject& streets = addObject(world, "Streets");
    for (const Street& s : net.streets)
        addBand(streets, "Street", s.from, s.to, 2 * s.halfWidth, 0.04f, kRoadTop, p.asphalt);

    SceneObject& pavements = addObject(world, "Pavements");
    SceneObject& markings = addObject(world, "Markings");
    const float pav = road::kPavementWidth;
    for (std::size_t i = 0; i < net.lanes.size(); ++i) {
        const Lane& lane = net.lanes[i];
        const Vec3 dir = (lane.to - lane.from).normalized();
        const Vec3 right = rightOf(dir);
        const bool alongZ = std::fabs(dir.x) < 0.01f;
        // Pavements along Z run through square corners; those along X stop short of them.
        // Both stop where a block's corner is cut.
        auto trim = [&](Vec3 kerbEnd, int junction) {
            // An end without a junction has no corner to keep clear of, so its pavement runs the
            // full way.
            if (junction < 0) return 0.0f;
            for (const WorldPlan::CornerCut& cut : plan.cornerCuts)
                if (Vec3::distance(cut.corner, kerbEnd) < 0.5f) return std::max(cut.size, alongZ ? 0 : pav);
            return alongZ ? 0 : pav;
        };
        // The kerb lies half a lane's width to the right of the lane's own line. The untrimmed
        // ends are kept because trim() finds a cut corner by its distance from them.
        const Vec3 kerbStart = lane.from + right * (lane.width / 2), kerbEnd = lane.to + right * (lane.width / 2);
        Vec3 kerbFrom = kerbStart + dir * trim(kerbStart, lane.fromJunction);
        Vec3 kerbTo = kerbEnd - dir * trim(kerbEnd, lane.toJunction);
        // A pavement along Z beside the depot begins behind its forecourt.
        const float pavementX = kerbFrom.x + right.x * pav / 2;
        // Two spans overlap when their centres are closer than half the sum of their widths. Here
        // these are the pavement and the depot, compared along x.
        if (alongZ && std::fabs(pavementX - (net.depotMin.x + net.depotMax.x) / 2) <
                          (net.depotMax.x - net.depotMin.x + pav) / 2) {
            // Lanes run both ways along Z, so either end may be the one inside the depot's
            // stretch. Such an end moves to just past the slanted mouth.
            for (Vec3* end : {&kerbFrom, &kerbTo})
                if (end->z >= net.depotMin.z && end->z < net.depotMax.z + road::kMouthSlantAlong)
                    end->z = net.depotMax.z + road::kMouthSlantAlong;
        }
        // Trimming can leave next to nothing, or carry the start past the end. The dot product
        // turns negative in that case, where a plain distance would still look like a usable
        // length.
        if (Vec3::dot(kerbTo - kerbFrom, dir) > 0.5f) {
            addBand(pavements, "Pavement", kerbFrom + right * (pav / 2), kerbTo + right * (pav / 2),
                    pav, kPavementHeight, kPavementHeight, p.pavement);
            // Centred 0.12 in and 0.25 wide, the kerb reaches 0.005 out over the road side and
            // stands 0.03 above the pavement, so their faces do not coincide.
            addBand(pavements, "Kerb", kerbFrom + right * 0.12f, kerbTo + right * 0.12f, 0.25f,
                    kPavementHeight + 0.03f, kPavementHeight + 0.03f, p.kerb);
        }
        // Lanes come in pairs, forward first: the forward one draws the centre line.
        if (i % 2 != 0) continue;
        // The forward lane's left edge, which is the middle of the road.
        const Vec3 centre = lane.from - right * (lane.width / 2);
        const float length = Vec3::distance(lane.from, lane.to);
        // Dashes 3.5 long start every 9, the first 2 from the lane's start, and each must end at
        // least 1 before its end. A lane of 20 gets two, at 2 and 11; one at 20 would end at 23.5,
        // past the limit of 19.
        for (float s = 2; s + 3.5f <= length - 1; s += 9) {
            addBand(markings, "CentreLine", centre + dir * s, centre + dir * (s + 3.5f), 0.15f,
                    0.01f, kRoadTop + 0.006f, p.marking);
        }
    }
    // The cut corners: asphalt out to the slanted kerb, the pavement behind it.
    for (const WorldPlan::CornerCut& cut : plan.cornerCuts) {
        const Vec3 a = cut.alongX(), b = cut.alongZ();
        const Vec3 in = cut.into.normalized();
        // The height of a right triangle whose two short sides are cut.size: a cut of 4 gives
        // about 2.83. Asphalt takes this depth on the road side of the slant and pavement the same
        // depth on the block's side.
        const float depth = cut.size / std::sqrt(2.0f);
        addBand(streets, "Street", a - in * (depth / 2), b - in * (depth / 2), depth, 0.04f, kRoadTop, p.asphalt);
        addBand(pavements, "Pavement", a + in * (depth / 2), b + in * (depth / 2), depth,
                kPavementHeight, kPavementHeight, p.pavement);
        addBand(pavements, "Kerb", a + in * 0.12f, b + in * 0.12f, 0.25f, kPavementHeight + 0.03f,
                kPavementHeight + 0.03f, p.kerb);
    }
    for (const TrafficLightPlace& light : net.lights) {
        // light.lane is used as an index without a check, so it must name a lane of this network.
        const Lane& lane = net.lanes[static_cast<std::size_t>(light.lane)];
        const Vec3 dir = (lane.to - lane.from).normalized();
        const Vec3 right = rightOf(dir);
        // The band runs across the lane from its left edge to its right. Set back 0.6 and 0.4
        // thick, it covers the stretch from 0.8 to 0.4 before the stop point.
        addBand(markings, "StopLine", light.stopLine - right * (lane.width / 2) - dir * 0.6f,
                light.stopLine - right * (lane.width / 2) - dir * 0.6f + right * lane.width, 0.4f,
                0.01f, kRoadTop + 0.006f, p.marking);
    }
    addPlanned(world, plan, looks, true);
}

void buildOffRoadWorld(SceneObject& world, const LevelLayout& level, const RoadNetwork& net,
                       const WorldPlan& plan, WorldLooks& looks) {
    const auto& p = looks.palette();
    const Terrain& t = plan.terrain;
    const Vec3 half{t.width / 2, 0, t.depth / 2};
    // The flat ground is solid but not drawn here, as the height field below is what shows.
    addGround(world, t.centre - half, t.centre + half, p.ground, false);

    SceneObject& terrain = addObject(world, "Terrain", t.centre);
    auto& field = addShape(terrain, Kind::HeightField, {t.width, 1, t.depth}, p.ground);
    // Heights go row by row, sample (r, c) at r * columns + c, so the column count must come from
    // the same terrain as the heights.
    field.heights = t.heights;
    field.columns = t.columns;
    terrain.addComponent<TerrainGround>().terrain = t;
    // The hills are solid: a column under each patch of ground up to its lowest point, so
    // nothing solid stands above the drawn ground.
    SceneObject& hills = addObject(world, "HillSides");
    constexpr int kPatch = 5;
    // Neighbouring patches share their edge samples: each spans 5 cells and reads 6 x 6 samples.
    // The bound keeps r + 5 inside the grid, and rows left over at the end get no column. With 12
    // rows, patches start at 0 and 5, and the last cell is left out.
    for (int r = 0; r + kPatch < t.rows; r += kPatch) {
        for (int c = 0; c + kPatch < t.columns; c += kPatch) {
            // Starts above any expected height and falls to the lowest sample. Patches whose
            // lowest point is under 1 are passed over, as are those above 12.
            float low = 1e9f;
            for (int dr = 0; dr <= kPatch; ++dr)
                for (int dc = 0; dc <= kPatch; ++dc)
                    low = std::min(low, t.heights[static_cast<std::size_t>((r + dr) * t.columns + c + dc)]);
            // Patches far from the track lie behind nearer ones the bus cannot climb.
            if (low < 1.0f || low > 12.0f) continue;
            // The patch's middle, measured from the terrain's low corner: a patch starting at
            // column 5 is centred 7.5 cells in.
            const Vec3 centre{t.centre.x - half.x + (static_cast<float>(c) + kPatch / 2.0f) * t.spacingX(), 0,
                              t.centre.z - half.z + (static_cast<float>(r) + kPatch / 2.0f) * t.spacingZ()};
            SceneObject& patch = addObject(hills, "Hill", centre);
            // The column stands on y = 0 and its top is at `low`.
            addSolid(patch, {0, low / 2, 0},
                     {t.spacingX() * kPatch, low, t.spacingZ() * kPatch});
        }
    }

    addDepot(world, net, looks, false);
    SceneObject& track = addObject(world, "Track");
    auto& strip = addShape(track, Kind::Strip, {road::kTrackWidth, 0.04f, 0}, p.dirt);
    strip.path = level.route;
    // The bends worn round inside the route's corners.
    auto& line = addShape(track, Kind::Strip, {road::kTrackWidth, 0.04f, 0}, p.dirt);
    line.path = net.drivingLine;
    // Variant 1 is mud; any other value is drawn as water.
    for (const Placed& pool : plan.pools) {
        addPart(world, pool.variant == 1 ? "Mud" : "Water", Kind::Plane, pool.size,
                pool.variant == 1 ? p.mud : p.water, pool.position, pool.yaw);
    }
    addPlanned(world, plan, looks, false);
}

}  // namespace bd
