#include "platform/kits/DriveRoute.h"

namespace bd {

namespace {
std::size_t nearest(const std::vector<Vec3>& points, Vec3 to) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (Vec3::distance(points[i], to) < Vec3::distance(points[best], to)) best = i;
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
        last = nearest(points, *target);
        // A target behind the vehicle is driven to straight.
        if (last < first) return {*target};
    }
    std::vector<Vec3> out(points.begin() + static_cast<std::ptrdiff_t>(first),
                          points.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    if (target) out.push_back(*target);
    return out;
}

}  // namespace bd
