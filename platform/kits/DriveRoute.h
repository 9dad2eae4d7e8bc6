#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

// The road a level's vehicles drive: waypoints in world positions, start to end.
class DriveRoute : public Component {
  public:
    std::vector<Vec3> points;

    // The waypoints still ahead of a vehicle at `from`: from the nearest one it has not yet
    // passed to the end, or, with a target, to the start of the leg the target lies on and
    // then the target itself.
    std::vector<Vec3> ahead(Vec3 from, std::optional<Vec3> target = {}) const;
};

}  // namespace bd
