#include "content/world/WorldPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/world/RoadNetwork.h"

namespace bd {

namespace {

// Blocks are solid to this height: a bus does not climb it.
constexpr float kSolidKerb = 0.6f;

// The low wall along a block's solid where it faces no street, centred on its line: as
// high as the solid, so a player sees what stops the bus there (a kerb's height in front
// of the grass behind it read as a verge to drive onto).
Placed edgeWall(Vec3 centre, float yaw, float length) {
    return {centre, yaw, {0.2f, kSolidKerb, length}, 0};
}

// A small generator of our own, so that a level's world does not depend on the standard
// library's distributions or on the game's random numbers.
class WorldRandom {
  public:
    explicit WorldRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi).
    float range(float lo, float hi) {
        const float unit = static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
        return lo + (hi - lo) * unit;
    }
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0; }
    bool chance(float p) { return range(0, 1) < p; }

  private:
    std::uint64_t state_;
};

Vec3 rightOf(Vec3 direction) {
    return {direction.z, 0, -direction.x};
}

float yawOf(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * kDegreesPerRadian;
}

float distanceToPolyline(const std::vector<Vec3>& points, Vec3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 a = points[i], ab = points[i + 1] - a;
        const float len2 = ab.x * ab.x + ab.z * ab.z;
        float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        best = std::min(best, std::hypot(p.x - a.x - ab.x * t, p.z - a.z - ab.z * t));
    }
    return best;
}

bool inKeepClear(const std::vector<KeepClear>& zones, Vec3 p, float margin) {
    for (const KeepClear& k : zones) {
        if (std::hypot(p.x - k.centre.x, p.z - k.centre.z) < k.radius + margin) return true;
    }
    return false;
}

// An upright box footprint (yaw 0) is clear when no point of its outline, at most 3 m
// apart, is on a road or in a keep-clear zone. Streets are wider than that step and the
// zones larger, so nothing fits between two points unseen.
bool footprintClear(const RoadNetwork& net, const std::vector<KeepClear>& zones, Vec3 centre,
                    Vec3 size, float margin) {
    const float hx = size.x / 2 + margin, hz = size.z / 2 + margin;
    const int nx = static_cast<int>(std::ceil(2 * hx / 3)), nz = static_cast<int>(std::ceil(2 * hz / 3));
    auto clear = [&](float x, float z) {
        const Vec3 p{x, 0, z};
        return !net.onRoad(p) && !inKeepClear(zones, p, 0);
    };
    for (int i = 0; i <= nx; ++i) {
        const float x = centre.x - hx + 2 * hx * static_cast<float>(i) / static_cast<float>(nx);
        if (!clear(x, centre.z - hz) || !clear(x, centre.z + hz)) return false;
    }
    for (int k = 0; k <= nz; ++k) {
        const float z = centre.z - hz + 2 * hz * static_cast<float>(k) / static_cast<float>(nz);
        if (!clear(centre.x - hx, z) || !clear(centre.x + hx, z)) return false;
    }
    return true;
}

struct FailZone {
    RoutePath::Pose pose;
    Vec3 size{20, 6, 40};
};

// Where the gameplay builder lays the failure zone (left of the longest straight).
FailZone failZoneOf(const LevelLayout& level) {
    const RoutePath road(level.route);
    float along = 0, longestStart = 0, longest = 0;
    for (float piece : road.segmentLengths()) {
        if (piece > longest) longest = piece, longestStart = along;
        along += piece;
    }
    return {besideRoute(road.at(longestStart + longest / 2), -layout::kFailZoneAside)};
}

// The cores of a block whose buildings are buildings[first...]: one box round them all, up
// to the tallest roof, unless that box would cover a street or a place kept clear (a stop
// beside the block): then a box for each building.
void addBlockCores(const RoadNetwork& net, const std::vector<KeepClear>& zones, std::size_t first,
                   WorldPlan& plan) {
    if (first >= plan.buildings.size()) return;
    Vec3 low{1e30f, 0, 1e30f}, high{-1e30f, 0, -1e30f};
    for (std::size_t i = first; i < plan.buildings.size(); ++i) {
        const Placed& b = plan.buildings[i];
        low.x = std::min(low.x, b.position.x - b.size.x / 2);
        low.z = std::min(low.z, b.position.z - b.size.z / 2);
        high.x = std::max(high.x, b.position.x + b.size.x / 2);
        high.z = std::max(high.z, b.position.z + b.size.z / 2);
        high.y = std::max(high.y, b.size.y);
    }
    const Placed core{{(low.x + high.x) / 2, 0, (low.z + high.z) / 2}, 0, high - low, 0};
    if (footprintClear(net, zones, core.position, core.size, 0.5f)) {
        plan.blockCores.push_back(core);
        return;
    }
    const auto from = plan.buildings.begin() + static_cast<std::ptrdiff_t>(first);
    plan.blockCores.insert(plan.blockCores.end(), from, plan.buildings.end());
}

// A solid box with one long side from `a` to `b` on the ground plan, `thick` deep towards
// `inside`.
Placed slantedBox(Vec3 a, Vec3 b, Vec3 inside, float thick) {
    const Vec3 along = (b - a).normalized();
    Vec3 in{-along.z, 0, along.x};
    if (Vec3::dot(in, inside - a) < 0) in = in * -1.0f;
    return {(a + b) * 0.5f + in * (thick / 2), yawOf(along), {thick, kSolidKerb, Vec3::distance(a, b)}, 0};
}

// The same, with a low wall drawn along that side.
void addSlantedSolid(Vec3 a, Vec3 b, Vec3 inside, float thick, WorldPlan& plan) {
    plan.blocks.push_back(slantedBox(a, b, inside, thick));
    plan.kerbs.push_back(edgeWall((a + b) * 0.5f, yawOf(b - a), Vec3::distance(a, b)));
}

// The strip of a block along its kerb at z = `kerbZ`, `cut` deep, from x0 to x1, with both
// its corners at junctions cut on the slant; the block lies towards `intoZ` (+1 or -1).
void addCutEdge(float x0, float x1, float kerbZ, float intoZ, float cut, WorldPlan& plan) {
    const float za = std::min(kerbZ, kerbZ + intoZ * cut), zb = std::max(kerbZ, kerbZ + intoZ * cut);
    plan.blocks.push_back({{(x0 + x1) / 2, 0, (za + zb) / 2}, 0, {x1 - x0 - 2 * cut, kSolidKerb, cut}, 0});
    // Deep enough to fill the square behind the slant.
    const float thick = cut / std::sqrt(2.0f) + 0.2f;
    for (const float intoX : {1.0f, -1.0f}) {
        const WorldPlan::CornerCut c{{intoX > 0 ? x0 : x1, 0, kerbZ}, {intoX, 0, intoZ}, cut};
        plan.blocks.push_back(slantedBox(c.alongX(), c.alongZ(), c.corner + c.into * cut, thick));
        plan.cornerCuts.push_back(c);
    }
}

// A block's solid from kerb to kerb. Where the block lies beside the depot, that part begins
// behind the depot's forecourt (its buildings keep off the forecourt as off any road), with
// a low wall along the forecourt's edge, and its corner at the mouth of a street cut on the
// slant: a bus that comes out of the depot a little beside the street meets the slanted
// kerb at a glance and slides along it into the street rather than stopping dead.
void addBlockSolid(const RoadNetwork& net, float x0, float x1, float z0, float z1, bool openSouth,
                   WorldPlan& plan) {
    auto box = [&](float ax, float bx, float az, float bz) {
        if (bx - ax > 1 && bz - az > 1)
            plan.blocks.push_back({{(ax + bx) / 2, 0, (az + bz) / 2}, 0, {bx - ax, kSolidKerb, bz - az}, 0});
    };
    // A block on the city's southern edge has open ground before it, not a street: its
    // low wall is drawn there, so the bus meets no unseen wall on the grass.
    auto southKerb = [&](float ax, float bx) {
        if (openSouth && bx - ax > 1)
            plan.kerbs.push_back(edgeWall({(ax + bx) / 2, 0, z0}, 90, bx - ax));
    };
    const float lo = std::clamp(net.depotMin.x, x0, x1), hi = std::clamp(net.depotMax.x, x0, x1);
    if (z0 >= net.depotMax.z || z0 < net.depotMin.z || hi - lo < 1) {
        box(x0, x1, z0, z1);
        southKerb(x0, x1);
        return;
    }
    box(x0, lo, z0, z1);
    box(hi, x1, z0, z1);
    southKerb(x0, lo);
    southKerb(hi, x1);
    const float f = net.depotMax.z;
    // The walls of the parts beside the forecourt, facing it.
    if (lo - x0 > 1) plan.kerbs.push_back(edgeWall({lo, 0, (z0 + f) / 2}, 0, f - z0));
    if (x1 - hi > 1) plan.kerbs.push_back(edgeWall({hi, 0, (z0 + f) / 2}, 0, f - z0));
    if (z1 - f < 1) return;
    // The forecourt's side meets a street's kerb where the middle part reaches the block's.
    const bool west = lo <= x0 + 1e-3f, east = hi >= x1 - 1e-3f;
    const float w = std::min(road::kMouthSlant, (hi - lo) / 2),
                l = std::min(road::kMouthSlantAlong, (z1 - f) / 2);
    const float from = west ? lo + w : lo, to = east ? hi - w : hi;
    box(lo, hi, f + l, z1);
    box(from, to, f, f + l);
    if (to > from) plan.kerbs.push_back(edgeWall({(from + to) / 2, 0, f}, 90, to - from));
    // Deep enough to fill the corner between the slant and the boxes behind it.
    const float thick = w * l / std::hypot(w, l) + 0.2f;
    const Vec3 inside{(lo + hi) / 2, 0, f + l};
    // The forecourt's paving goes on under each slanted corner, kerb and all.
    if (west) {
        addSlantedSolid({lo + w, 0, f}, {lo, 0, f + l}, inside, thick, plan);
        plan.paving.push_back({{lo + w / 2, 0, f + l / 2}, 0, {w, 0.04f, l}, 0});
    }
    if (east) {
        addSlantedSolid({hi, 0, f + l}, {hi - w, 0, f}, inside, thick, plan);
        plan.paving.push_back({{hi - w / 2, 0, f + l / 2}, 0, {w, 0.04f, l}, 0});
    }
}

void cityBlocks(const RoadNetwork& net, const std::vector<KeepClear>& zones, WorldRandom& rng,
                WorldPlan& plan) {
    std::vector<float> xs, zs{0};
    for (const Street& s : net.streets) (s.alongZ ? xs : zs).push_back(s.alongZ ? s.from.x : s.from.z);
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    const float setback = road::kLaneWidth + road::kPavementWidth + 0.5f;
    // The outer pavements of the edge streets are solid too.
    if (xs.size() >= 2 && zs.size() >= 2) {
        const float kerb = road::kLaneWidth, out = road::kLaneWidth + road::kPavementWidth + 0.5f;
        const float x0 = xs.front(), x1 = xs.back(), z1 = zs.back();
        auto strip = [&](float ax, float az, float bx, float bz) {
            plan.blocks.push_back({{(ax + bx) / 2, 0, (az + bz) / 2}, 0, {bx - ax, kSolidKerb, bz - az}, 0});
            // Their ends on the city's southern edge face open ground.
            if (az <= zs.front()) plan.kerbs.push_back(edgeWall({(ax + bx) / 2, 0, az}, 90, bx - ax));
        };
        strip(x0 - out, zs.front(), x0 - kerb, z1 + out);
        strip(x1 + kerb, zs.front(), x1 + out, z1 + out);
        strip(x0 - kerb, z1 + kerb, x1 + kerb, z1 + out);
    }
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
            const float ax = xs[i] + setback, bx = xs[i + 1] - setback;
            // The whole block is solid from kerb to kerb, to bumper height: one collider
            // keeps the bus off its pavements, out of what stands on them and out of its
            // buildings.
            const float kx0 = xs[i] + road::kLaneWidth, kx1 = xs[i + 1] - road::kLaneWidth;
            // The southern edge has no street: the depot and open ground lie there.
            const float kz0 = k == 0 ? zs[k] : zs[k] + road::kLaneWidth;
            const float kz1 = zs[k + 1] - road::kLaneWidth;
            if (kx1 - kx0 > 1 && kz1 - kz0 > 1) {
                // Its corners at junctions are cut: every street along X has junctions at
                // both ends of a block, and the southern edge has none.
                const float cut = std::min(road::kCornerCut, std::min(kx1 - kx0, kz1 - kz0) / 2 - 0.6f);
                float south = kz0, north = kz1;
                if (cut > 1) {
                    addCutEdge(kx0, kx1, kz1, -1, cut, plan);
                    north -= cut;
                    if (k > 0) {
                        addCutEdge(kx0, kx1, kz0, 1, cut, plan);
                        south += cut;
                    }
                }
                addBlockSolid(net, kx0, kx1, south, north, k == 0, plan);
            }
            const float az = zs[k] + (k == 0 ? 8.0f : setback), bz = zs[k + 1] - setback;
            const float w = bx - ax, d = bz - az;
            if (w < 10 || d < 10) continue;
            const float target = rng.range(18, 30);
            const int nx = std::max(1, static_cast<int>(std::lround(w / target)));
            const int nz = std::max(1, static_cast<int>(std::lround(d / target)));
            const float lw = w / static_cast<float>(nx), ld = d / static_cast<float>(nz);
            // Taller towers in some blocks, low houses in others.
            const int tallest = 3 + rng.below(8);
            const std::size_t firstBuilding = plan.buildings.size();
            for (int u = 0; u < nx; ++u) {
                for (int v = 0; v < nz; ++v) {
                    const Vec3 lot{ax + lw * (static_cast<float>(u) + 0.5f), 0,
                                   az + ld * (static_cast<float>(v) + 0.5f)};
                    const bool edge = u == 0 || v == 0 || u == nx - 1 || v == nz - 1;
                    if (!edge) {
                        // A courtyard with a tree.
                        if (rng.chance(0.6f)) plan.trees.push_back({lot, rng.range(0, 360), {4, 7, 4}, 0});
                        continue;
                    }
                    const float gap = rng.range(0.8f, 2.2f);
                    const int floors = 2 + rng.below(std::max(1, tallest - 1));
                    const Vec3 size{lw - 2 * gap, static_cast<float>(floors) * 3.2f + 1.0f,
                                    ld - 2 * gap};
                    if (size.x < 6 || size.z < 6) continue;
                    if (!footprintClear(net, zones, lot, size, 0.5f)) continue;
                    plan.buildings.push_back({lot, 0, size, floors});
                }
            }
            addBlockCores(net, zones, firstBuilding, plan);
        }
    }
}

bool laneOnRoute(const Lane& lane, const std::vector<Vec3>& route) {
    for (int i = 0; i <= 4; ++i) {
        const Vec3 p = lane.from + (lane.to - lane.from) * (static_cast<float>(i) / 4.0f);
        if (distanceToPolyline(route, p) < road::kLaneWidth * 1.5f) return true;
    }
    return false;
}

// The kerb at the right of a lane: places along it (from the lane's start) and aside of it
// (positive onto the pavement, negative onto the road).
struct Kerb {
    explicit Kerb(const Lane& lane)
        : dir((lane.to - lane.from).normalized()),
          right(rightOf(dir)),
          start(lane.from + right * (lane.width / 2)),
          length(Vec3::distance(lane.from, lane.to)),
          yaw(yawOf(dir)) {}
    Vec3 at(float along, float aside) const { return start + dir * along + right * aside; }
    Vec3 dir, right, start;
    float length, yaw;
};

// Whether a point lies on one of the blocks' solids (a box turned by its yaw).
bool onBlock(const WorldPlan& plan, Vec3 p) {
    for (const Placed& b : plan.blocks) {
        const float yaw = b.yaw / kDegreesPerRadian;
        const float rx = p.x - b.position.x, rz = p.z - b.position.z;
        if (std::fabs(rx * std::cos(yaw) - rz * std::sin(yaw)) <= b.size.x / 2 &&
            std::fabs(rx * std::sin(yaw) + rz * std::cos(yaw)) <= b.size.z / 2)
            return true;
    }
    return false;
}

// Lamps, trees and parked cars on the pavement at the right of each lane.
void cityPavements(const LevelLayout& level, const RoadNetwork& net,
                   const std::vector<KeepClear>& zones, WorldRandom& rng, WorldPlan& plan) {
    for (const Lane& lane : net.lanes) {
        const Kerb kerb(lane);
        const Vec3 right = kerb.right;
        const float length = kerb.length, yaw = kerb.yaw;
        auto at = [&](float along, float aside) { return kerb.at(along, aside); };
        // Nothing stands where a pavement meets the depot's forecourt: the pavement begins
        // behind it, on the block's solid.
        for (float s = 12; s < length - 6; s += 50) {
            const Vec3 p = at(s, 4.0f);
            if (!inKeepClear(zones, p, 2) && onBlock(plan, p))
                plan.streetLights.push_back({p, yawOf(right * -1), {0.3f, 7, 0.3f}, 0});
        }
        for (float s = 37; s < length - 6; s += 50) {
            const Vec3 p = at(s, 3.0f);
            if (!inKeepClear(zones, p, 3) && onBlock(plan, p))
                plan.trees.push_back({p, rng.range(0, 360), {3.5f, 6, 3.5f}, 0});
        }
        // Parked cars only where the bus does not drive: the level's route keeps its kerb.
        if (laneOnRoute(lane, level.route)) continue;
        for (float s = 9; s < length - 9; s += 8) {
            if (!rng.chance(0.2f)) continue;
            const Vec3 p = at(s, 1.1f);
            if (inKeepClear(zones, p, 4) || !onBlock(plan, p)) continue;
            plan.parkedCars.push_back({p, yaw, {1.8f, 1.5f, 4.3f}, rng.below(6)});
        }
    }
}

// On the road at the kerbs of the streets the route does not use, so that the route's own
// kerbs stay free and traffic (at the lane's centre) passes them: now and then roadworks
// (a barrier and a row of cones), now and then bins put out. Drawn from a generator of
// their own, so that the rest of the world stays as it was.
void cityLooseProps(const LevelLayout& level, const RoadNetwork& net,
                    const std::vector<KeepClear>& zones, WorldPlan& plan) {
    WorldRandom rng(worldSeed(level) ^ 0x9e3779b97f4a7c15ull);
    for (const Lane& lane : net.lanes) {
        if (laneOnRoute(lane, level.route)) continue;
        const Kerb kerb(lane);
        const float yaw = kerb.yaw;
        auto at = [&](float along, float aside) { return kerb.at(along, aside); };
        for (float s = 14; s < kerb.length - 14; s += 40) {
            const float pick = rng.range(0, 1);
            if (pick < 0.07f) {
                // Roadworks: a barrier across the kerb side, cones trailing behind it.
                if (inKeepClear(zones, at(s, -0.7f), 6)) continue;
                plan.looseProps.push_back({at(s, -0.55f), yaw + 90, {1.6f, 1.0f, 0.3f}, kLooseBarrier});
                for (int c = 1; c <= 3; ++c)
                    plan.looseProps.push_back({at(s - 2.5f * static_cast<float>(c), -0.5f), yaw,
                                               {0.4f, 0.7f, 0.4f}, kLooseCone});
            } else if (pick < 0.14f) {
                if (inKeepClear(zones, at(s, -0.5f), 4)) continue;
                for (int b = 0; b < 2; ++b)
                    plan.looseProps.push_back({at(s + 0.8f * static_cast<float>(b), -0.4f),
                                               yaw + rng.range(-10, 10), {0.6f, 1.05f, 0.7f},
                                               kLooseBin});
            }
        }
    }
}

// How much of the hills' full height the ground has this far from the track: none on the
// level ground beside it, a little over the gentle ground (its slopes stay under about 10
// degrees), all of it out where the hills stand.
float reliefAt(float clearance) {
    auto smooth = [](float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    return terrain::kGentleRelief * smooth((clearance - terrain::kLevelBeside) /
                                          (terrain::kGentleBeside - terrain::kLevelBeside)) +
           (1 - terrain::kGentleRelief) *
               smooth((clearance - terrain::kGentleBeside) / terrain::kHillsRise);
}

// White posts just off both edges of the track (the route's strip and the driving line's
// together), close together through the bends and sparse on the straights, so that a
// driver sees where the track goes at speed. Beyond the cones by the depot, clear of the
// stop and the failure zone.
template <class InFail>
void trackPosts(const LevelLayout& level, const RoadNetwork& net,
                const std::vector<KeepClear>& zones, const InFail& inFail, WorldPlan& plan) {
    constexpr float kOut = road::kTrackWidth / 2 + 0.6f;
    const RoutePath road(level.route);
    std::vector<float> bends;
    for (const auto& corner : road.corners()) bends.push_back(corner.along);
    auto nearBend = [&](const RoutePath& line, float s) {
        const Vec3 p = line.at(s).position;
        for (float b : bends)
            if (Vec3::distance(p, road.at(b).position) < 45) return true;
        return false;
    };
    std::vector<Vec3> placed;
    for (const std::vector<Vec3>* points : {&level.route, &net.drivingLine}) {
        const RoutePath line(*points);
        for (float s = 64; s < line.length() - 30; s += nearBend(line, s) ? 9.0f : 36.0f) {
            for (const float side : {-1.0f, 1.0f}) {
                const RoutePath::Pose at = besideRoute(line.at(s), side * kOut);
                const Vec3 p = at.position;
                // Not on the other line's strip, not on a post already there.
                if (distanceToPolyline(level.route, p) < kOut - 0.15f ||
                    distanceToPolyline(net.drivingLine, p) < kOut - 0.15f)
                    continue;
                if (inKeepClear(zones, p, 1) || inFail(p, 2)) continue;
                if (std::any_of(placed.begin(), placed.end(),
                                [&](Vec3 q) { return Vec3::distance(p, q) < 4; }))
                    continue;
                placed.push_back(p);
                plan.looseProps.push_back({p, at.yaw, {0.14f, 1.1f, 0.14f}, kLoosePost});
            }
        }
    }
}

}  // namespace

float Terrain::heightAt(float x, float z) const {
    if (columns < 2 || rows < 2 || heights.size() < static_cast<std::size_t>(columns * rows)) return 0;
    const float fx = (x - (centre.x - width / 2)) / spacingX();
    const float fz = (z - (centre.z - depth / 2)) / spacingZ();
    if (fx < 0 || fz < 0 || fx > static_cast<float>(columns - 1) || fz > static_cast<float>(rows - 1))
        return 0;
    const int i = std::min(static_cast<int>(fx), columns - 2);
    const int k = std::min(static_cast<int>(fz), rows - 2);
    const float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(k);
    auto h = [&](int c, int r) { return heights[static_cast<std::size_t>(r * columns + c)]; };
    return (h(i, k) * (1 - tx) + h(i + 1, k) * tx) * (1 - tz) +
           (h(i, k + 1) * (1 - tx) + h(i + 1, k + 1) * tx) * tz;
}

namespace {
const WorldPlan& keptPlan(bool city, int level) {
    static const WorldPlan empty;
    const auto& rows = city ? cityLevelLayouts() : offRoadLevelLayouts();
    if (level < 0 || static_cast<std::size_t>(level) >= rows.size()) return empty;
    static std::vector<std::optional<WorldPlan>> cityPlans, offRoadPlans;
    std::vector<std::optional<WorldPlan>>& plans = city ? cityPlans : offRoadPlans;
    plans.resize(rows.size());
    std::optional<WorldPlan>& plan = plans[static_cast<std::size_t>(level)];
    if (!plan) {
        const LevelLayout& row = rows[static_cast<std::size_t>(level)];
        plan = city ? planCityWorld(row, cityRoadNetwork(level))
                    : planOffRoadWorld(row, offRoadRoadNetwork(level));
    }
    return *plan;
}
}  // namespace

const WorldPlan& cityWorldPlan(int level) {
    return keptPlan(true, level);
}

const WorldPlan& offRoadWorldPlan(int level) {
    return keptPlan(false, level);
}

std::uint64_t worldSeed(const LevelLayout& level) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(level.name.data(), level.name.size());
    for (const Vec3& p : level.route) mix(&p, sizeof p);
    mix(&level.origin, sizeof level.origin);
    return hash;
}

std::vector<KeepClear> keepClearOf(const LevelLayout& level) {
    const RoutePath road(level.route);
    const RoutePath::Pose end = road.at(road.length());
    // The stop's shelter, its marker and its waiting figures stand on the right; the bus
    // stops on the road itself, which roads keep clear anyway. The stop's camera looks
    // back at the door from 17 m ahead of the bus and 7 m to its right: no lamp or tree
    // stands on the pavement between.
    const Vec3 ahead = yawRotation(end.yaw).rotate({0, 0, 1});
    return {{besideRoute(end, 7).position, 9},
            {besideRoute(road.at(road.length() - 8), 6).position, 5},
            {besideRoute(end, 5.5f).position + ahead * 12, 6}};
}

WorldPlan planCityWorld(const LevelLayout& level, const RoadNetwork& net) {
    WorldPlan plan;
    WorldRandom rng(worldSeed(level));
    const std::vector<KeepClear> zones = keepClearOf(level);
    cityBlocks(net, zones, rng, plan);
    cityPavements(level, net, zones, rng, plan);
    // A light whose place is the stop's kerb gives way to the waiting passengers.
    for (const TrafficLightPlace& light : net.lights) {
        if (!inKeepClear(zones, light.position, 1))
            plan.trafficLights.push_back({light.position, light.yaw, {0.3f, 4, 0.3f}, light.phase});
    }
    // A shelter at each bay, between the parked buses, and one at the stop.
    for (int b = 0; b < 4; ++b) {
        const float x = (static_cast<float>(b) - 1.5f) * layout::kBaySpacing + layout::kBaySpacing / 2;
        plan.shelters.push_back({{x, 0, -layout::kBayBehindStart - 1}, 0, {1.6f, 2.7f, 4}, 0});
    }
    const RoutePath road(level.route);
    const RoutePath::Pose shelter = besideRoute(road.at(road.length() - 8), 5.4f);
    plan.shelters.push_back({shelter.position, shelter.yaw, {1.6f, 2.7f, 4}, 1});
    cityLooseProps(level, net, zones, plan);
    return plan;
}

WorldPlan planOffRoadWorld(const LevelLayout& level, const RoadNetwork& net) {
    WorldPlan plan;
    WorldRandom rng(worldSeed(level));
    const std::vector<KeepClear> zones = keepClearOf(level);
    const FailZone fail = failZoneOf(level);

    float minX = 0, maxX = 0, maxZ = 0;
    for (const Vec3& p : level.route)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), maxZ = std::max(maxZ, p.z);
    constexpr float kMargin = 140, kSpacing = 8;
    // Beyond this from the track, a bus meets a hill first.
    constexpr float kReachable = terrain::kGentleBeside + 15;
    Terrain& t = plan.terrain;
    t.columns = static_cast<int>(std::ceil((maxX - minX + 2 * kMargin) / kSpacing)) + 1;
    t.rows = static_cast<int>(std::ceil((maxZ + 2 * kMargin) / kSpacing)) + 1;
    t.width = static_cast<float>(t.columns - 1) * kSpacing;
    t.depth = static_cast<float>(t.rows - 1) * kSpacing;
    t.centre = {(minX + maxX) / 2, 0, maxZ / 2};
    const float p1 = rng.range(0, 6.28f), p2 = rng.range(0, 6.28f), p3 = rng.range(0, 6.28f);
    const float p4 = rng.range(0, 6.28f);
    const Vec3 failSide = yawRotation(fail.pose.yaw).rotate({1, 0, 0});
    const Vec3 failAhead = yawRotation(fail.pose.yaw).rotate({0, 0, 1});
    auto inFail = [&](Vec3 p, float margin) {
        const Vec3 d = p - fail.pose.position;
        return std::fabs(Vec3::dot(d, failSide)) < fail.size.x / 2 + margin &&
               std::fabs(Vec3::dot(d, failAhead)) < fail.size.z / 2 + margin;
    };
    auto clearance = [&](Vec3 p) {
        float d = std::min(distanceToPolyline(level.route, p), distanceToPolyline(net.drivingLine, p));
        // The depot in front of the bays stays level.
        const float dx = std::max({net.depotMin.x - p.x, 0.0f, p.x - net.depotMax.x});
        const float dz = std::max({net.depotMin.z - p.z, 0.0f, p.z - net.depotMax.z});
        d = std::min(d, std::hypot(dx, dz));
        for (const KeepClear& k : zones) d = std::min(d, std::hypot(p.x - k.centre.x, p.z - k.centre.z) - k.radius);
        return d;
    };
    t.heights.resize(static_cast<std::size_t>(t.columns * t.rows));
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const float x = t.centre.x - t.width / 2 + static_cast<float>(c) * kSpacing;
            const float z = t.centre.z - t.depth / 2 + static_cast<float>(r) * kSpacing;
            const Vec3 p{x, 0, z};
            const float rolling = 0.5f + 0.5f * std::sin(x * 0.021f + p1) * std::cos(z * 0.017f + p2);
            const float ridges = 0.5f + 0.5f * std::sin(x * 0.047f + z * 0.031f + p3) *
                                            std::sin(z * 0.053f - x * 0.012f + p4);
            // Level along the track; then gentle ground that a bus which left the track
            // drives back from, and the hills beyond it.
            float h = reliefAt(clearance(p)) * (22 * rolling + 9 * ridges);
            if (inFail(p, 0)) h = -0.6f;
            t.heights[static_cast<std::size_t>(r * t.columns + c)] = h;
        }
    }

    plan.pools.push_back({fail.pose.position + Vec3{0, -0.1f, 0}, fail.pose.yaw,
                          {fail.size.x + 2, 0.1f, fail.size.z + 2}, static_cast<int>(rng.next() % 2)});

    auto scatter = [&](int count, float minClear, float maxClear, auto&& add) {
        for (int n = 0, tries = 0; n < count && tries < count * 30; ++tries) {
            const Vec3 p{rng.range(t.centre.x - t.width / 2 + 10, t.centre.x + t.width / 2 - 10), 0,
                         rng.range(10 - kMargin, maxZ + kMargin - 10)};
            const float d = clearance(p);
            if (d < minClear || d > maxClear || inFail(p, 6) || net.onRoad(p, 3)) continue;
            add(Vec3{p.x, t.heightAt(p.x, p.z), p.z});
            ++n;
        }
    };
    scatter(120, 14, 1e9f, [&](Vec3 p) {
        const bool conifer = p.y > 9 || rng.chance(0.3f);
        const float height = rng.range(6, 11);
        plan.trees.push_back({p, rng.range(0, 360), {height * 0.45f, height, height * 0.45f},
                              conifer ? 1 : 0, clearance(p) < kReachable});
    });
    scatter(45, 7, 40, [&](Vec3 p) {
        const float s = rng.range(0.8f, 2.6f);
        plan.rocks.push_back({p, rng.range(0, 360), {s * rng.range(1, 1.6f), s, s}, 0});
    });
    const RoutePath road(level.route);
    const RoutePath::Pose shelter = besideRoute(road.at(road.length() - 8), 5.0f);
    plan.shelters.push_back({shelter.position, shelter.yaw, {1.6f, 2.7f, 4}, 1});
    // A lamp across the track from the middle of the stop's box marks it at night; out here
    // it stands free, so it is solid itself (variant 1).
    const RoutePath::Pose box = besideRoute(road.at(road.length()), -(road::kTrackWidth / 2 + 3.5f));
    plan.streetLights.push_back({box.position, box.yaw + 90, {0.3f, 7, 0.3f}, 1});
    // Cones mark both edges of the track where it leaves the depot.
    for (float s = 8; s <= 56 && s < road.length() - 20; s += 12) {
        for (const float side : {-1.0f, 1.0f}) {
            const RoutePath::Pose edge = besideRoute(road.at(s), side * (road::kTrackWidth / 2 + 0.4f));
            if (inKeepClear(zones, edge.position, 1) || inFail(edge.position, 2)) continue;
            plan.looseProps.push_back({edge.position, edge.yaw, {0.4f, 0.7f, 0.4f}, kLooseCone});
        }
    }
    trackPosts(level, net, zones, inFail, plan);
    return plan;
}

}  // namespace bd
