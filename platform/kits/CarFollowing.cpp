/*
 * Combines a free-road pull towards the desired speed with a braking term that grows with the
 * square of wanted over actual gap.
 */
#include "platform/kits/CarFollowing.h"

#include <algorithm>
#include <cmath>

namespace bd {

float freeRoadAcceleration(const FollowSpec& spec, float v, float desired) {
    if (!(desired > 0)) return -spec.comfortBrake;
    const float r = v / desired;
    return spec.acceleration * (1 - r * r * r * r);
}

float followAcceleration(const FollowSpec& spec, float v, float desired, float gap,
                         float leaderSpeed) {
    const float free = freeRoadAcceleration(spec, v, desired);
    // At twice the desired speed the default free term is 1.4 * (1 - 16) = -21, hence the floor.
    if (!(gap >= 0) || !std::isfinite(gap)) return std::max(free, -spec.hardestBrake);
    // The gap wanted: the minimum, the headway at this speed, and more when closing in.
    const float closing = v - leaderSpeed;
    // By default, 10 m/s behind an equally fast leader wants 2.5 + 14 = 16.5 m; a leader pulling
    // away never takes it below minGap.
    const float wanted =
        spec.minGap + std::max(0.0f, v * spec.headway +
                                         v * closing /
                                             (2 * std::sqrt(spec.acceleration * spec.comfortBrake)));
    const float ratio = wanted / std::max(gap, 0.01f);
    const float a = free - spec.acceleration * ratio * ratio;
    return std::clamp(a, -spec.hardestBrake, spec.acceleration);
}

}  // namespace bd
