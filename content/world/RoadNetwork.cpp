#include "content/world/RoadNetwork.h"

#include <algorithm>
#include <cmath>

#include "content/LevelTables.h"

namespace bd {

namespace {

// The start bays and the walker's start lie behind the road's start (docs/levels.md).
constexpr Vec3 kDepotMin{-22, 0, -52};
constexpr Vec3 kDepotMax{22, 0, 0};

Vec3 rightOf(Vec3 direction) {
    return {direction.z, 0, -direction.x};
}

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab{b.x - a.x, 0, b.z - a.z};
    const Vec3 ap{p.x - a.x, 0, p.z - a.z};
    const float len2 = Vec3::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Vec3::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 closest = a + ab * t;
    return std::hypot(p.x - closest.x, p.z - closest.z);
}

// Sorted, with lines closer than a metre taken as one.
std::vector<float> uniqueLines(std::vector<float> lines) {
    std::sort(lines.begin(), lines.end());
    std::vector<float> out;
    for (float v : lines) {
        if (out.empty() || v - out.back() > 1.0f) out.push_back(v);
    }
    return out;
}

// The route's own streets stay where they are; more are laid between them (and out to
// the edges) so that no block is longer than kBlockSize.
std::vector<float> fillLines(const std::vector<float>& fixed, float lo, float hi, bool loIsStreet) {
    std::vector<float> bounds;
    bounds.push_back(lo);
    for (float v : fixed) {
        if (v > lo + 1 && v < hi - 1) bounds.push_back(v);
    }
    bounds.push_back(hi);
    std::vector<float> lines;
    if (loIsStreet) lines.push_back(lo);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const float a = bounds[i], b = bounds[i + 1];
        const int inner = static_cast<int>(std::ceil((b - a) / road::kBlockSize)) - 1;
        for (int k = 1; k <= inner; ++k)
            lines.push_back(a + (b - a) * static_cast<float>(k) / static_cast<float>(inner + 1));
        if (i + 1 < bounds.size() - 1) lines.push_back(b);
    }
    lines.push_back(hi);
    return uniqueLines(lines);
}

void addLanes(RoadNetwork& net, int streetIndex, const std::vector<float>& nodes,
              const std::vector<int>& nodeJunctions, float laneOffset, float width, float limit) {
    const Street& s = net.streets[static_cast<std::size_t>(streetIndex)];
    const Vec3 dir = (s.to - s.from).normalized();
    const Vec3 right = rightOf(dir);
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const int ja = nodeJunctions[i], jb = nodeJunctions[i + 1];
        const float a = nodes[i] + (ja >= 0 ? net.junctions[static_cast<std::size_t>(ja)].halfSize : 0);
        const float b = nodes[i + 1] - (jb >= 0 ? net.junctions[static_cast<std::size_t>(jb)].halfSize : 0);
        if (b - a < 1.0f) continue;
        const Vec3 pa = s.from + dir * a, pb = s.from + dir * b;
        // Forward on the right of the street's direction, backward on the other side.
        Lane forward{pa + right * laneOffset, pb + right * laneOffset, width, limit, streetIndex, ja, jb};
        Lane backward{pb - right * laneOffset, pa - right * laneOffset, width, limit, streetIndex, jb, ja};
        for (const Lane& lane : {forward, backward}) {
            const int id = static_cast<int>(net.lanes.size());
            net.lanes.push_back(lane);
            if (lane.fromJunction >= 0)
                net.junctions[static_cast<std::size_t>(lane.fromJunction)].outgoing.push_back(id);
            if (lane.toJunction >= 0)
                net.junctions[static_cast<std::size_t>(lane.toJunction)].incoming.push_back(id);
        }
    }
}

void addLights(RoadNetwork& net) {
    for (std::size_t j = 0; j < net.junctions.size(); ++j) {
        Junction& junction = net.junctions[j];
        // A bend where two streets end needs no lights.
        if (junction.incoming.size() < 3) continue;
        for (int laneId : junction.incoming) {
            const Lane& lane = net.lanes[static_cast<std::size_t>(laneId)];
            const Vec3 dir = (lane.to - lane.from).normalized();
            TrafficLightPlace light;
            light.stopLine = lane.to;
            // On the pavement a little before the line, behind the block's cut corner (and
            // short of the far one, on a block narrower than two cuts).
            const float back = std::min(road::kCornerCut + 1.0f, Vec3::distance(lane.from, lane.to) / 2);
            light.position = lane.to - dir * back + rightOf(dir) * (lane.width / 2 + 1.2f);
            light.yaw = std::atan2(-dir.x, -dir.z) * kDegreesPerRadian;
            light.lane = laneId;
            light.junction = static_cast<int>(j);
            light.phase = net.streets[static_cast<std::size_t>(lane.street)].alongZ ? 0 : 1;
            junction.lights.push_back(static_cast<int>(net.lights.size()));
            net.lights.push_back(light);
        }
    }
}

RoadNetwork cityNetwork(const LevelLayout& level) {
    RoadNetwork net;
    net.city = true;
    const float half = road::kLaneWidth;  // one lane each way
    const float laneOffset = road::kLaneWidth / 2;
    std::vector<float> xs, zs;
    float minX = 0, maxX = 0, maxZ = 0;
    for (std::size_t i = 0; i + 1 < level.route.size(); ++i) {
        const Vec3 a = level.route[i], b = level.route[i + 1];
        const Vec3 dir = (b - a).normalized();
        // The route runs on the right-hand lane: the street's centre is half a lane left.
        const Vec3 centre = a - rightOf(dir) * laneOffset;
        if (std::fabs(dir.x) < 1e-3f) xs.push_back(centre.x);
        if (std::fabs(dir.z) < 1e-3f) zs.push_back(centre.z);
    }
    for (const Vec3& p : level.route) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), maxZ = std::max(maxZ, p.z);
    }
    const float x0 = minX - road::kGridMargin, x1 = maxX + road::kGridMargin;
    const float z0 = 0, z1 = maxZ + road::kGridMargin;
    // Streets along Z start at the depot's edge; none crosses the start bays.
    std::vector<float> gridX = fillLines(uniqueLines(xs), x0, x1, true);
    std::vector<float> gridZ = fillLines(uniqueLines(zs), z0, z1, false);
    gridZ.erase(std::remove_if(gridZ.begin(), gridZ.end(), [](float z) { return z < 30; }),
                gridZ.end());
    // Nor does a street laid between the route's own cross the last leg at the stop: its
    // shelter and its passengers stand on a pavement, not in a junction.
    if (level.route.size() >= 2) {
        const Vec3 stop = level.route.back(), last = stop - level.route[level.route.size() - 2];
        const bool alongX = std::fabs(last.z) < 1e-3f;
        std::vector<float>& crossing = alongX ? gridX : gridZ;
        const std::vector<float>& own = alongX ? xs : zs;
        const float at = alongX ? stop.x : stop.z;
        std::erase_if(crossing, [&](float line) {
            const bool route = std::any_of(own.begin(), own.end(), [line](float v) { return std::fabs(v - line) < 1; });
            return !route && std::fabs(line - at) < road::kStopClear;
        });
    }

    for (float x : gridX) net.streets.push_back({{x, 0, z0}, {x, 0, z1}, half, true});
    for (float z : gridZ) net.streets.push_back({{x0, 0, z}, {x1, 0, z}, half, false});
    const int alongZCount = static_cast<int>(gridX.size());

    // Every street along Z crosses every street along X.
    std::vector<std::vector<int>> junctionAt(gridX.size(), std::vector<int>(gridZ.size(), -1));
    for (std::size_t i = 0; i < gridX.size(); ++i) {
        for (std::size_t k = 0; k < gridZ.size(); ++k) {
            junctionAt[i][k] = static_cast<int>(net.junctions.size());
            net.junctions.push_back({{gridX[i], 0, gridZ[k]}, half, {}, {}, {}});
        }
    }
    for (std::size_t i = 0; i < gridX.size(); ++i) {
        std::vector<float> nodes{0};
        std::vector<int> ids{-1};
        for (std::size_t k = 0; k < gridZ.size(); ++k) {
            nodes.push_back(gridZ[k] - z0);
            ids.push_back(junctionAt[i][k]);
        }
        if (nodes.back() < z1 - z0 - 1) nodes.push_back(z1 - z0), ids.push_back(-1);
        addLanes(net, static_cast<int>(i), nodes, ids, laneOffset, road::kLaneWidth, 50);
    }
    for (std::size_t k = 0; k < gridZ.size(); ++k) {
        std::vector<float> nodes;
        std::vector<int> ids;
        for (std::size_t i = 0; i < gridX.size(); ++i) {
            nodes.push_back(gridX[i] - x0);
            ids.push_back(junctionAt[i][k]);
        }
        addLanes(net, alongZCount + static_cast<int>(k), nodes, ids, laneOffset, road::kLaneWidth,
                 50);
    }
    addLights(net);
    return net;
}

RoadNetwork offRoadNetwork(const LevelLayout& level) {
    RoadNetwork net;
    const float half = road::kTrackWidth / 2;
    for (std::size_t i = 0; i + 1 < level.route.size(); ++i) {
        const Vec3 a = level.route[i], b = level.route[i + 1];
        const bool alongZ = std::fabs(b.x - a.x) < 1e-3f;
        net.streets.push_back({a, b, half, alongZ});
        const float length = Vec3::distance(a, b);
        addLanes(net, static_cast<int>(i), {0, length}, {-1, -1}, half / 2, half, 40);
    }
    net.drivingLine = roundCorners(level.route, road::kBendRadius);
    // The arcs' pieces (the straights of the driving line are the route's own).
    for (std::size_t i = 0; i + 1 < net.drivingLine.size(); ++i) {
        const Vec3 a = net.drivingLine[i], b = net.drivingLine[i + 1];
        if (Vec3::distance(a, b) < 8.0f) net.streets.push_back({a, b, half, false});
    }
    return net;
}

}  // namespace

std::vector<Vec3> roundCorners(const std::vector<Vec3>& line, float radius) {
    if (line.size() < 3) return line;
    std::vector<Vec3> out{line.front()};
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        const Vec3 a = line[i - 1], corner = line[i], b = line[i + 1];
        const Vec3 in = (corner - a).normalized(), out2 = (b - corner).normalized();
        const float turn = std::acos(std::clamp(Vec3::dot(in, out2), -1.0f, 1.0f));
        if (turn < 1e-3f) continue;
        // The arc meets each leg this far from the corner; it keeps to the leg's nearer half.
        const float most = 0.45f * std::min(Vec3::distance(a, corner), Vec3::distance(corner, b));
        const float cut = std::min(radius * std::tan(turn / 2), most);
        const float r = cut / std::tan(turn / 2);
        const Vec3 start = corner - in * cut;
        // Towards the arc's centre: to the side the route turns to.
        const float side = in.x * out2.z - in.z * out2.x > 0 ? -1.0f : 1.0f;
        const Vec3 toCentre = Vec3{in.z, 0, -in.x} * side;
        const Vec3 centre = start + toCentre * r;
        const int pieces = std::max(2, static_cast<int>(std::ceil(r * turn / 4)));
        for (int k = 0; k <= pieces; ++k) {
            const float angle = turn * static_cast<float>(k) / static_cast<float>(pieces);
            // From the centre out to the arc, turning with the route.
            const Vec3 radial = toCentre * -std::cos(angle) + in * std::sin(angle);
            out.push_back(centre + radial * r);
        }
    }
    out.push_back(line.back());
    return out;
}

bool RoadNetwork::onRoad(Vec3 p, float margin) const {
    if (p.x >= depotMin.x - margin && p.x <= depotMax.x + margin && p.z >= depotMin.z - margin &&
        p.z <= depotMax.z + margin)
        return true;
    for (const Street& s : streets) {
        if (distanceToSegment(p, s.from, s.to) <= s.halfWidth + margin) return true;
    }
    return false;
}

RoadNetwork makeRoadNetwork(const LevelLayout& level, bool city) {
    RoadNetwork net = city ? cityNetwork(level) : offRoadNetwork(level);
    net.origin = level.origin;
    net.depotMin = kDepotMin;
    net.depotMax = kDepotMax;
    if (city) net.depotMax.z += road::kForecourtDepth;
    return net;
}

namespace {
const RoadNetwork& cached(const std::vector<LevelLayout>& levels, int level, bool city) {
    static const RoadNetwork empty;
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return empty;
    static std::vector<RoadNetwork> cityNets, offRoadNets;
    std::vector<RoadNetwork>& nets = city ? cityNets : offRoadNets;
    if (nets.empty()) {
        for (const LevelLayout& l : levels) nets.push_back(makeRoadNetwork(l, city));
    }
    return nets[static_cast<std::size_t>(level)];
}
}  // namespace

const RoadNetwork& cityRoadNetwork(int level) {
    return cached(cityLevelLayouts(), level, true);
}

const RoadNetwork& offRoadRoadNetwork(int level) {
    return cached(offRoadLevelLayouts(), level, false);
}

}  // namespace bd
