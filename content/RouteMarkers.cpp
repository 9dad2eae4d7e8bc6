#include "content/RouteMarkers.h"

#include <algorithm>

#include "content/RouteGeometry.h"

namespace bd {

std::vector<MarkerSpot> routeMarkers(const LevelLayout& level) {
    const RoutePath road(level.route);
    std::vector<MarkerSpot> markers = {
        {"SaveJourney", layout::kSaveJourneyAt},
        {"Convertion", layout::kConversationAt},
        {"ReachDestination", road.length() - layout::kDestinationBeforeEnd},
    };
    for (const RoutePath::Corner& c : road.corners()) {
        markers.push_back(
            {c.right ? "TurnRight" : "TurnLeft", c.along - layout::kTurnWarningBefore});
    }
    for (const SpeedCameraSpot& cam : level.cameras) {
        markers.push_back({"SpeedLimit", cam.along - layout::kSpeedWarningBefore});
    }
    std::stable_sort(markers.begin(), markers.end(),
                     [](const MarkerSpot& a, const MarkerSpot& b) { return a.along < b.along; });
    return markers;
}

}  // namespace bd
