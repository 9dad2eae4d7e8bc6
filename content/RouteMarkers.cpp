#include "content/RouteMarkers.h"

#include <algorithm>
#include <cmath>

#include "content/RouteGeometry.h"
#include "content/world/RoadNetwork.h"

namespace bd {

namespace {

// The turn warning of the corner `corner` metres along the road: kTurnWarningBefore ahead
// of it, moved up beyond the last junction the bus crosses before the corner's own, so that
// "ahead" is the next junction it meets; but never closer to the corner than
// kTurnWarningShortest: a driver is better told early, with a junction still to pass, than
// too late to brake.
float turnWarningAlong(float corner, const std::vector<JunctionSpot>& junctions) {
    float along = corner - layout::kTurnWarningBefore;
    for (const JunctionSpot& j : junctions) {
        if (j.along >= corner - 2 * j.halfSize) continue;  // the corner's own junction
        const float beyond = j.along + j.halfSize + layout::kTurnWarningPastJunction;
        if (corner - beyond >= layout::kTurnWarningShortest) along = std::max(along, beyond);
    }
    return along;
}

}  // namespace

std::vector<JunctionSpot> junctionsAlong(const std::vector<Vec3>& route,
                                        const RoadNetwork& roads) {
    std::vector<JunctionSpot> along;
    float start = 0;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3 a = route[i], piece = route[i + 1] - route[i];
        const float length = std::hypot(piece.x, piece.z);
        if (length <= 0) continue;
        const float dx = piece.x / length, dz = piece.z / length;
        for (const Junction& j : roads.junctions) {
            const float ox = j.centre.x - a.x, oz = j.centre.z - a.z;
            const float t = ox * dx + oz * dz;
            const float aside = std::fabs(ox * dz - oz * dx);
            if (aside <= j.halfSize && t >= 0 && t < length) along.push_back({start + t, j.halfSize});
        }
        start += length;
    }
    std::sort(along.begin(), along.end(),
              [](const JunctionSpot& a, const JunctionSpot& b) { return a.along < b.along; });
    return along;
}

std::vector<MarkerSpot> routeMarkers(const LevelLayout& level, const RoadNetwork& roads) {
    const RoutePath road(level.route);
    std::vector<MarkerSpot> markers = {
        {"SaveJourney", layout::kSaveJourneyAt},
        {"Convertion", layout::kConversationAt},
        {"ReachDestination", road.length() - layout::kDestinationBeforeEnd},
    };
    const std::vector<JunctionSpot> junctions = junctionsAlong(level.route, roads);
    for (const RoutePath::Corner& c : road.corners()) {
        markers.push_back({c.right ? "TurnRight" : "TurnLeft",
                           turnWarningAlong(c.along, junctions)});
    }
    for (const SpeedCameraSpot& cam : level.cameras) {
        markers.push_back({"SpeedLimit", cam.along - layout::kSpeedWarningBefore});
    }
    std::stable_sort(markers.begin(), markers.end(),
                     [](const MarkerSpot& a, const MarkerSpot& b) { return a.along < b.along; });
    return markers;
}

}  // namespace bd
