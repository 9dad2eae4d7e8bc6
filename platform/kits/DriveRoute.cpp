#include "platform/kits/DriveRoute.h"

#include <algorithm>

namespace bd {

namespace {
std::size_t nearest(const std::vector<Vec3>& points, Vec3 to) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (Vec3::distance(points[i], to) < Vec3::distance(points[best], to)) best = i;
    }
    return best;
}

// The waypoint that ends the way to `to`: the start of the leg `to` lies nearest, so that
// a target short of a corner is reached before it rather than after driving on to the
// corner and back; the last waypoint when `to` lies at or past it.
std::size_t endBefore(const std::vector<Vec3>& points, Vec3 to) {
    if (points.size() < 2) return 0;
    std::size_t best = 0;
    float bestDistance = 1e30f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 a = points[i], ab = points[i + 1] - a;
        const float len2 = Vec3::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(Vec3::dot(to - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = Vec3::distance(a + ab * t, to);
        if (d < bestDistance) {
            bestDistance = d;
            best = t >= 1 ? i + 1 : i;
        }
    }
    return best;
}
}  // namespace

std::vector<Vec3> DriveRoute::ahead(Vec3 from, std::optional<Vec3> target) const {
    if (points.empty()) return target ? std::vector<Vec3>{*target} : std::vector<Vec3>{};
    std::size_t first = nearest(points, from);
    // Past the nearest waypoint already (it lies behind along its segment): go on to the next.
    if (first + 1 < points.size() &&
        Vec3::dot(from - points[first], points[first + 1] - points[first]) > 0)
        ++first;
    std::size_t last = points.size() - 1;
    if (target) {
        last = endBefore(points, *target);
        // A target behind the vehicle is driven to straight.
        if (last < first) return {*target};
    }
    std::vector<Vec3> out(points.begin() + static_cast<std::ptrdiff_t>(first),
                          points.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    if (target) out.push_back(*target);
    return out;
}

}  // namespace bd
