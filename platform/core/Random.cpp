/*
 * Both ranges draw through value(), so forced values steer them too, and the generator does not
 * advance while any are queued.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace bd {

double Random::value() {
    if (!forced_.empty()) {
        const double v = forced_.front();
        forced_.pop_front();
        return std::clamp(v, 0.0, std::nextafter(1.0, 0.0));
    }
    return std::generate_canonical<double, 53>(engine_);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Taken in double because the difference of two ints can overflow an int.
    const double span = static_cast<double>(maxExclusive) - minInclusive;
    const auto offset = static_cast<std::int64_t>(std::floor(value() * span));
    return static_cast<int>(std::min<std::int64_t>(minInclusive + offset, maxExclusive - 1));
}

float Random::range(float min, float max) {
    // Narrowing to float can round up to max itself.
    return static_cast<float>(min + (max - min) * value());
}

}  // namespace bd
