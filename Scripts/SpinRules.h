#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bd {

// The arithmetic of the daily prize wheel, apart from the behaviour that turns it.

// Five full turns before the drawn angle, so every spin looks like a spin.
inline constexpr float kSpinExtraTurns = 1800.0f;

// The segment a wheel turned by `totalAngle` degrees stops on, out of `segmentCount` equal
// segments, all in single precision: floor((totalAngle mod 360) / (360 / N)). Nothing for a
// wheel with no segments, or an angle that is no number.
std::optional<std::size_t> spinSegment(float totalAngle, std::size_t segmentCount);

// The countdown to the next spin as "HH:MM:SS": the remaining time's hours within the day,
// its minutes and its seconds, truncated; whole days are not shown.
std::string spinCountdownText(std::int64_t remainingTicks);

}  // namespace bd
