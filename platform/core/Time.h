#pragma once

#include <cmath>
#include <cstdint>

namespace bd {

// Engine time is kept in integer ticks of 1/705,600,000 s. Every common frame rate
// (24, 25, 30, 48, 50, 60, 90, 120, 144, 240 ...) divides a second into a whole number
// of ticks, so waits end on exact frames: 8 s at 60 frames per second is 480 frames.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 705'600'000;

inline Ticks secondsToTicks(double seconds) {
    return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}
inline double ticksToSeconds(Ticks ticks) {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace bd
