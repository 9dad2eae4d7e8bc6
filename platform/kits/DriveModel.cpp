#include "platform/kits/DriveModel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace bd {

namespace {
constexpr float kGravity = 9.81f;

float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

// The engine's spare pull (over the drag) falls with the square of the speed to nothing at
// the top speed; air drag and engine braking grow with the square of the speed.
float driveAcceleration(const DriveSpec& spec, const DrivePedals& pedals, float speed,
                        float slopeSine, bool reverseGear) {
    const float top = reverseGear ? spec.reverseTopSpeed : spec.topSpeed;
    const float along = reverseGear ? -speed : speed;  // speed in the gear's direction
    const float ratio = top > 0 ? std::clamp(along / top, -1.0f, 1.0f) : 1.0f;
    const float drag = spec.dragAtTopSpeed * ratio * ratio;
    const float pull =
        unit(pedals.throttle) * (spec.pullAtRest * (1 - ratio * std::fabs(ratio)) + drag);
    const float dir = reverseGear ? -1.0f : 1.0f;
    float a = dir * pull - kGravity * slopeSine;
    // Brakes, rolling resistance and drag work against the motion.
    const float resist = unit(pedals.brake) * spec.brakeDeceleration +
                         unit(pedals.handbrake) * spec.handbrakeDeceleration +
                         spec.rollingResistance + drag;
    if (speed > 0) a -= resist;
    if (speed < 0) a += resist;
    return a;
}

float nextSpeed(const DriveSpec& spec, const DrivePedals& pedals, float speed, float slopeSine,
                bool reverseGear, float dt) {
    if (!(dt > 0)) return speed;
    const float a = driveAcceleration(spec, pedals, speed, slopeSine, reverseGear);
    const float next = speed + a * dt;
    if (speed != 0 && (next > 0) != (speed > 0)) return 0;  // resistances stop, never reverse
    if (speed == 0) {
        // From a standstill the brakes and the rolling resistance hold the vehicle unless
        // the engine or the slope overcomes them.
        const float hold = unit(pedals.brake) * spec.brakeDeceleration +
                           unit(pedals.handbrake) * spec.handbrakeDeceleration +
                           spec.rollingResistance;
        const float dir = reverseGear ? -1.0f : 1.0f;
        const float drive = dir * unit(pedals.throttle) * spec.pullAtRest - kGravity * slopeSine;
        if (std::fabs(drive) <= hold) return 0;
        return (drive > 0 ? drive - hold : drive + hold) * dt;
    }
    return next;
}

float steerLock(const DriveSpec& spec, float speed) {
    // Cornering at v with the wheels at angle a pulls v² tan(a) / wheelbase sideways.
    const float v2 = speed * speed;
    if (!(v2 > 0)) return spec.steerLockAtRest;
    const float limit = std::atan(spec.maxCornering * spec.wheelbase / v2) * kDegreesPerRadian;
    return std::min(spec.steerLockAtRest, limit);
}

float shapeSteering(float input, float sensitivity) {
    if (!std::isfinite(input)) return 0;
    const float x = std::clamp(input, -1.0f, 1.0f);
    const float s = std::clamp(std::isfinite(sensitivity) ? sensitivity : 0.4f, 0.1f, 1.0f);
    return std::copysign(std::pow(std::fabs(x), 2 - s), x);
}

float steerTarget(const DriveSpec& spec, float input, float speed, float sensitivity) {
    return shapeSteering(input, sensitivity) * steerLock(spec, std::fabs(speed));
}

float followSteering(float held, float input, float sensitivity, float speed, float dt) {
    const float target = std::isfinite(input) ? std::clamp(input, -1.0f, 1.0f) : 0.0f;
    const float from = std::isfinite(held) ? std::clamp(held, -1.0f, 1.0f) : 0.0f;
    if (!(dt > 0)) return from;
    const float s = std::clamp(std::isfinite(sensitivity) ? sensitivity : 0.4f, 0.1f, 1.0f);
    const float toFull = 1.2f + (0.25f - 1.2f) * (s - 0.1f) / 0.9f;  // seconds
    // Out from the centre at the sensitivity's pace; across it, to the other side, three
    // times as fast. Let go, it comes back as a wheel centres itself: three times as fast
    // from 30 km/h, slower the slower the bus, half as fast near a standstill, where a
    // driver turning into a junction in a few holds of the key keeps his lock between them.
    const bool outwards = target * from >= 0 && std::fabs(target) > std::fabs(from);
    constexpr float kCentresFully = 30 / 3.6f, kLeastCentring = 1 / 6.0f;
    const float v = std::isfinite(speed) ? std::fabs(speed) : 0.0f;
    const float back = target == 0 ? 3 * std::clamp(v / kCentresFully, kLeastCentring, 1.0f) : 3.0f;
    const float step = dt / toFull * (outwards ? 1.0f : back);
    return std::clamp(target, from - step, from + step);
}

float yawRate(const DriveSpec& spec, float speed, float wheelAngle) {
    if (!(spec.wheelbase > 0)) return 0;
    return speed / spec.wheelbase * std::tan(wheelAngle / kDegreesPerRadian) * kDegreesPerRadian;
}

float bodyRoll(const DriveSpec& spec, float speed, float yawRateDegrees) {
    const float lateral = speed * yawRateDegrees / kDegreesPerRadian;  // m/s², positive turning right
    return std::clamp(lateral / kGravity * spec.rollPerLateralG, -spec.maxRoll, spec.maxRoll);
}

float brakingDistance(const DriveSpec& spec, float speed) {
    const float a = spec.brakeDeceleration + spec.rollingResistance;
    return a > 0 ? speed * speed / (2 * a) : 0;
}

}  // namespace bd
