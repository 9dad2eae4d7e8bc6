#include "Scripts/SpinRules.h"

#include <cmath>
#include <cstdio>

#include "platform/core/LocalClock.h"

namespace bd {

std::optional<std::size_t> spinSegment(float totalAngle, std::size_t segmentCount) {
    if (segmentCount == 0 || !std::isfinite(totalAngle)) return std::nullopt;
    const float width = 360.0f / static_cast<float>(segmentCount);
    const float within = std::fmod(totalAngle, 360.0f);
    const float segment = std::floor(within / width);
    // A remainder a hair under 360 can round up to the segment past the last one, and a
    // negative angle would land before the first: both stay on the wheel.
    if (segment < 0.0f) return std::size_t{0};
    const auto index = static_cast<std::size_t>(segment);
    return index < segmentCount ? index : segmentCount - 1;
}

std::string spinCountdownText(std::int64_t remainingTicks) {
    const std::int64_t seconds =
        remainingTicks > 0 ? remainingTicks / calendar::kTicksPerSecond : 0;
    const long long h = seconds / 3600 % 24;
    const long long m = seconds / 60 % 60;
    const long long s = seconds % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

}  // namespace bd
