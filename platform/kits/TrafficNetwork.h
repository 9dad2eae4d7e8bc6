#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bd {

// The roads the traffic kit drives on, as lanes in the direction traffic takes them. A lane
// that ends at a junction names the lanes a car may go on to; one with a traffic light
// names the light's phase and where its traffic waits. Positions are in the frame of the
// object the traffic lives under.
struct TrafficLane {
    Vec3 from, to;
    float speedLimitKmh = 50;
    std::vector<int> next;  // lanes on from its end; none: traffic leaves the road here
    int lightPhase = -1;    // -1: no light
    float stopAt = 0;       // metres from `from` where traffic waits at the light
};

struct TrafficNetwork {
    std::vector<TrafficLane> lanes;
};

enum class LightColour { Green, Amber, Red };

// The lights of a junction show green in turn: phase 0, then phase 1, each green for
// kGreenSeconds and amber for kAmberSeconds, with kClearSeconds all red between them.
struct TrafficLightCycle {
    static constexpr double kGreenSeconds = 16;
    static constexpr double kAmberSeconds = 3;
    static constexpr double kClearSeconds = 2;
    static constexpr double kPeriod = 2 * (kGreenSeconds + kAmberSeconds + kClearSeconds);
};

// What a light of this phase shows at this game time (seconds). Other phases than 0 and 1
// show as phase 0's odd or even partner.
LightColour trafficLightColour(int phase, double seconds);

}  // namespace bd
