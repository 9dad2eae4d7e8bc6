#pragma once

#include <string>
#include <vector>

#include "content/LevelTables.h"

namespace bd {

// A trigger volume laid along a level's road: its tag (what the bus is told there) and how
// far along the road it lies.
struct MarkerSpot {
    std::string tag;
    float along;
};

// The route markers of a level, in order along the road: the safe-journey line and the
// conversation near the start, a turn warning before each corner, a speed warning before
// each speed camera and the destination warning near the end.
std::vector<MarkerSpot> routeMarkers(const LevelLayout& level);

}  // namespace bd
