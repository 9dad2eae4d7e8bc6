#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bd {

// A level's road as a polyline on the ground, measured along its length: where a point
// at some distance lies and which way the road runs there, and where it turns.
class RoutePath {
  public:
    struct Pose {
        Vec3 position;
        float yaw = 0;  // degrees; 0 runs along +Z, 90 along +X
    };
    struct Corner {
        float along = 0;
        bool right = false;  // a right turn for a vehicle driving the route
    };

    explicit RoutePath(std::vector<Vec3> points);

    const std::vector<Vec3>& points() const { return points_; }
    float length() const { return total_; }
    // Clamped to the route's ends.
    Pose at(float along) const;
    // Points where the road changes direction by more than a few degrees.
    std::vector<Corner> corners() const;
    // Lengths of the straight pieces, in order.
    std::vector<float> segmentLengths() const;

  private:
    std::vector<Vec3> points_;
    std::vector<float> starts_;  // distance along the route at each point
    float total_ = 0;
};

// The pose `right` metres to the side (negative: to the left) of a route pose.
RoutePath::Pose besideRoute(const RoutePath::Pose& pose, float right);
Quat yawRotation(float yawDegrees);

}  // namespace bd
