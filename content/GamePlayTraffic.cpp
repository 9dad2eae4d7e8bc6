/*
 * Turns a level's road network into the lanes of a traffic system and hangs that system under the
 * level's root. Lanes are copied first, with their onward links, and the lights are then written
 * onto the copies. Links and lights refer to lanes by index, so the copy has to keep the count and
 * order of the source.
 */
#include "content/GamePlayTraffic.h"

#include <cmath>

#include "Scripts/LevelEnd.h"
#include "content/world/RoadNetwork.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/TrafficSystem.h"

namespace bd {

namespace {
constexpr int kCityCars = 24;
// None off-road: the one dirt track is hardly wider than two cars, a bus takes most of it,
// and cars made round the bus kept coming down it at the bus's nose.
constexpr int kOffRoadCars = 0;

Vec3 direction(const Lane& lane) {
    const Vec3 d{lane.to.x - lane.from.x, 0, lane.to.z - lane.from.z};
    const float l = d.length();
    // A lane without length gets +Z instead of a division by zero.
    return l > 0 ? d * (1.0f / l) : Vec3{0, 0, 1};
}
}  // namespace

TrafficNetwork trafficNetworkOf(const RoadNetwork& roads) {
    TrafficNetwork net;
    net.lanes.reserve(roads.lanes.size());
    for (std::size_t i = 0; i < roads.lanes.size(); ++i) {
        const Lane& lane = roads.lanes[i];
        TrafficLane t;
        t.from = lane.from;
        t.to = lane.to;
        t.speedLimitKmh = lane.speedLimit;
        // A lane whose junction index is out of range keeps an empty list of next lanes.
        if (lane.toJunction >= 0 && static_cast<std::size_t>(lane.toJunction) < roads.junctions.size()) {
            const Junction& j = roads.junctions[static_cast<std::size_t>(lane.toJunction)];
            // The dot product of two unit directions is the cosine of the turn, so below -0.9
            // means more than about 154 degrees; a right-angle turn gives 0 and stays.
            for (int out : j.outgoing) {
                if (out < 0 || static_cast<std::size_t>(out) >= roads.lanes.size()) continue;
                // Not back the way it came.
                if (Vec3::dot(direction(roads.lanes[static_cast<std::size_t>(out)]),
                              direction(lane)) < -0.9f)
                    continue;
                t.next.push_back(out);
            }
        }
        net.lanes.push_back(std::move(t));
    }
    for (const TrafficLightPlace& light : roads.lights) {
        if (light.lane < 0 || static_cast<std::size_t>(light.lane) >= net.lanes.size()) continue;
        TrafficLane& t = net.lanes[static_cast<std::size_t>(light.lane)];
        t.lightPhase = light.phase;
        const Vec3 along{t.to.x - t.from.x, 0, t.to.z - t.from.z};
        const float length = along.length();
        const Vec3 toLine{light.stopLine.x - t.from.x, 0, light.stopLine.z - t.from.z};
        // Distance along the lane to the stop line, ignoring any sideways offset: from (0, 0) to
        // (0, 50) with the line at (3, 45), it is 45 * 50 / 50 = 45.
        t.stopAt = length > 0 ? Vec3::dot(toLine, along) / length : 0;
    }
    return net;
}

void addLevelTraffic(SceneObject& levelRoot, bool city, int index, SceneObject* wrongSideHint) {
    const RoadNetwork& roads = city ? cityRoadNetwork(index) : offRoadRoadNetwork(index);
    if (roads.lanes.empty()) return;
    SceneObject& container = levelRoot.addChild(LevelEnd::kTrafficContainer);
    auto& traffic = container.addComponent<TrafficSystem>();
    traffic.network = trafficNetworkOf(roads);
    traffic.maxCars = city ? kCityCars : kOffRoadCars;
    if (wrongSideHint) traffic.wrongSideHint = wrongSideHint->handle();
}

}  // namespace bd
