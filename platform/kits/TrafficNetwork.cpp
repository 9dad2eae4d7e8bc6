#include "platform/kits/TrafficNetwork.h"

#include <cmath>

namespace bd {

LightColour trafficLightColour(int phase, double seconds) {
    using C = TrafficLightCycle;
    if (!std::isfinite(seconds)) return LightColour::Red;
    double t = std::fmod(seconds, C::kPeriod);
    if (t < 0) t += C::kPeriod;
    // Phase 1's part of the cycle is phase 0's moved by half a period.
    if (phase % 2 != 0) t = std::fmod(t + C::kPeriod / 2, C::kPeriod);
    if (t < C::kGreenSeconds) return LightColour::Green;
    if (t < C::kGreenSeconds + C::kAmberSeconds) return LightColour::Amber;
    return LightColour::Red;
}

}  // namespace bd
