/*
 * Measures a polyline once, when it is built, and answers from the running distances: starts_[i]
 * is the distance at point i and total_ the whole length. Position, heading, corners and piece
 * lengths all come from these, so the points must not change afterwards.
 */
#include "content/RouteGeometry.h"

#include <algorithm>
#include <cmath>

namespace bd {

namespace {

float yawOf(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * kDegreesPerRadian;
}
}  // namespace

Quat yawRotation(float yawDegrees) {
    return Quat::euler(0, yawDegrees, 0);
}

RoutePath::RoutePath(std::vector<Vec3> points) : points_(std::move(points)) {
    starts_.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total_ += Vec3::distance(points_[i - 1], points_[i]);
        starts_.push_back(total_);
    }
}

RoutePath::Pose RoutePath::at(float along) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return {points_.front(), 0};
    along = std::clamp(along, 0.0f, total_);
    // Finds the first piece whose end is not before `along`. With points (0,0,0), (0,0,100),
    // (50,0,100) the starts are 0, 100, 150: 120 falls in the second piece, t is 0.4 and the pose
    // is (20,0,100) with yaw 90. Exactly at 100 the first piece still counts, so a corner has the
    // heading of the road leading in.
    std::size_t i = 1;
    while (i + 1 < points_.size() && starts_[i] < along) ++i;
    const Vec3 from = points_[i - 1];
    const Vec3 to = points_[i];
    const float piece = starts_[i] - starts_[i - 1];
    // Two equal points in a row make a piece of length 0, which must not be divided by.
    const float t = piece > 0 ? (along - starts_[i - 1]) / piece : 0;
    return {from + (to - from) * t, yawOf(to - from)};
}

std::vector<RoutePath::Corner> RoutePath::corners() const {
    std::vector<Corner> found;
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        const Vec3 in = (points_[i] - points_[i - 1]).normalized();
        const Vec3 out = (points_[i + 1] - points_[i]).normalized();
        // The cosine of about 5.7 degrees: gentler bends are not corners.
        if (Vec3::dot(in, out) > 0.995f) continue;
        // The right-hand side of a heading (x, z) is (z, -x).
        const Vec3 rightOfIn{in.z, 0, -in.x};
        found.push_back({starts_[i], Vec3::dot(out, rightOfIn) > 0});
    }
    return found;
}

std::vector<float> RoutePath::segmentLengths() const {
    std::vector<float> lengths;
    for (std::size_t i = 1; i < points_.size(); ++i) lengths.push_back(starts_[i] - starts_[i - 1]);
    return lengths;
}

RoutePath::Pose besideRoute(const RoutePath::Pose& pose, float right) {
    const Vec3 side = yawRotation(pose.yaw).rotate({1, 0, 0});
    return {pose.position + side * right, pose.yaw};
}

}  // namespace bd
