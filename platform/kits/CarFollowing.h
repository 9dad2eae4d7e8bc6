#pragma once

namespace bd {

// The car-following model of the traffic kit (an intelligent-driver model): a car
// accelerates towards its desired speed, keeps a safe gap of a minimum distance plus a time
// headway to whatever is ahead (a car, the bus, a red light's stop line), and brakes
// smoothly when it closes in, harder only when it must.
struct FollowSpec {
    float acceleration = 1.4f;  // m/s², pulling away
    float comfortBrake = 2.0f;  // m/s²
    float hardestBrake = 8.0f;  // m/s², an emergency stop
    float minGap = 2.5f;        // metres, bumper to bumper, standing
    float headway = 1.4f;       // seconds of gap at speed
};

// The acceleration (m/s²) at speed v (m/s) towards the desired speed, with `gap` metres to
// a leader going at leaderSpeed. A gap of infinity (or below 0: nothing ahead) is free road.
float followAcceleration(const FollowSpec& spec, float v, float desired, float gap,
                         float leaderSpeed);

// Free road: the term without a leader.
float freeRoadAcceleration(const FollowSpec& spec, float v, float desired);

}  // namespace bd
