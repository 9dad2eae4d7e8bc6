#pragma once

namespace bd {

// How a heavy vehicle answers its pedals and its wheel: the longitudinal force balance
// (engine, brakes, rolling resistance and air drag, the slope) and a bicycle model for
// turning. Plain numbers in and out, so that a controller, a test and a benchmark use the
// same model. Speeds in metres per second, signed (negative: reversing); angles in degrees.
struct DriveSpec {
    float topSpeed = 100 / 3.6f;         // where the engine's pull meets the drag
    float reverseTopSpeed = 15 / 3.6f;   // reverse gear
    float pullAtRest = 2.0f;             // m/s² at full throttle from a standstill
    float brakeDeceleration = 6.0f;      // m/s² at full brake (service brake, all wheels)
    float handbrakeDeceleration = 4.0f;  // m/s² (rear axle)
    float rollingResistance = 0.12f;     // m/s²
    float dragAtTopSpeed = 0.6f;         // m/s² of air drag and engine braking at top speed
    float wheelbase = 6.0f;              // metres, front axle to rear
    float steerLockAtRest = 45;          // the front wheels' lock standing still (a city bus's)
    float maxCornering = 3.9f;           // m/s² of sideways pull that full lock may give (0.4 g)
    float steerRate = 150;               // degrees per second the wheels turn at most
    float rollPerLateralG = 5;           // degrees of body roll per g of cornering
    float maxRoll = 6;
};

struct DrivePedals {
    float throttle = 0, brake = 0, handbrake = 0;  // 0 to 1
};

// The acceleration along the heading, given the pedals, the speed and the slope (sine of
// the climb: positive uphill). Braking never reverses the motion: the caller clamps at 0.
float driveAcceleration(const DriveSpec& spec, const DrivePedals& pedals, float speed,
                        float slopeSine, bool reverseGear);

// The speed after one step, not crossing 0 under brakes, drag or rolling resistance
// alone: only the engine moves a vehicle off from a standstill (or the slope, when the
// brakes are off).
float nextSpeed(const DriveSpec& spec, const DrivePedals& pedals, float speed, float slopeSine,
                bool reverseGear, float dt);

// The front wheels' lock at this speed: full at rest, and falling as speed grows so that
// full lock never pulls sideways harder than the vehicle's maxCornering.
float steerLock(const DriveSpec& spec, float speed);

// The steering input -1 to 1 shaped by the sensitivity (0.1 to 1): lower is gentler around
// the centre, and full input stays full.
float shapeSteering(float input, float sensitivity);

// The wheel angle the driver asks for with steering input -1 to 1 at this speed: the
// shaped input times the lock at this speed.
float steerTarget(const DriveSpec& spec, float input, float speed, float sensitivity);

// The player's steering a step later, turned from `held` towards `input` (-1 to 1): keys
// give all or nothing, so the steering comes in at a pace the sensitivity (0.1 to 1) sets,
// full in 1.2 s at the gentlest and 0.25 s at the quickest, and goes across the centre
// three times as fast. Let go, it comes back three times as fast at 30 km/h (`speed`, m/s)
// and more, down to half as fast near a standstill. A tap turns the wheel a little, a held
// key to full lock.
float followSteering(float held, float input, float sensitivity, float speed, float dt);

// Yaw rate (degrees per second) of a vehicle at this speed with its front wheels at this
// angle: v / wheelbase * tan(angle).
float yawRate(const DriveSpec& spec, float speed, float wheelAngle);

// The body roll for this cornering (positive leans to the left: the outside of a right turn).
float bodyRoll(const DriveSpec& spec, float speed, float yawRateDegrees);

// The distance a vehicle rolling at `speed` needs to stop at full brake on the level.
float brakingDistance(const DriveSpec& spec, float speed);

}  // namespace bd
