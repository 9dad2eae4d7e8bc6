/*
 * Builds a box 1.5 m high for each car from the place and heading the traffic reports, then tests
 * the pairs, stopping at the first overlap.
 */
#pragma once

#include <cmath>
#include <vector>

#include "platform/kits/TrafficSystem.h"
#include "platform/physics/Shapes.h"

namespace bd::test {

// Whether any two cars' bodies overlap, as the physics' own box test sees them.
inline bool anyCarsOverlap(const TrafficSystem& traffic) {
    std::vector<WorldShape> boxes;
    std::vector<Vec3> centres;
    for (const auto& car : traffic.cars()) {
        const Vec3 at = traffic.pointOf(car), h = traffic.headingOf(car);
        // The yaw is measured from +Z towards +X: heading (1, 0, 0) gives 90 degrees.
        const Quat yaw = Quat::euler(0, std::atan2(h.x, h.z) * kDegreesPerRadian, 0);
        boxes.push_back(WorldShape{makeWorldBox(
            at, yaw, {}, {TrafficSystem::kCarWidth, 1.5f, TrafficSystem::kCarLength})});
        centres.push_back(at);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            // Centres 5 m or more apart count as clear without the box test.
            if (Vec3::distance(centres[i], centres[j]) < 5 && overlaps(boxes[i], boxes[j]))
                return true;
        }
    }
    return false;
}

}  // namespace bd::test
