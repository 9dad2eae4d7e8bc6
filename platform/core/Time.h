#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace bd {

// Engine time is kept in integer ticks of 1/705,600,000 s. Every common frame rate
// (24, 25, 30, 48, 50, 60, 90, 120, 144, 240 ...) divides a second into a whole number
// of ticks, so waits end on exact frames: 8 s at 60 frames per second is 480 frames.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 705'600'000;

// Some two centuries: a span this long never ends within a run, and adding it to any time
// of a run cannot overflow.
inline constexpr Ticks kForeverTicks = std::numeric_limits<Ticks>::max() / 2;

// Spans beyond a run (infinite ones, and NaN, which no time ever reaches) count as
// kForeverTicks, negative ones as far as the same in the past.
inline Ticks secondsToTicks(double seconds) {
    const double ticks = seconds * static_cast<double>(kTicksPerSecond);
    const auto limit = static_cast<double>(kForeverTicks);
    if (!(ticks < limit)) return kForeverTicks;
    if (ticks <= -limit) return -kForeverTicks;
    return static_cast<Ticks>(std::llround(ticks));
}
inline double ticksToSeconds(Ticks ticks) {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace bd
