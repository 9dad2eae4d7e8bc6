#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace bd {

class Body;
class SceneObject;

// The vehicle kit's controller of one drivable vehicle. A simple drive model: the speed is
// a number in km/h that the inputs change (or that a route drive holds), and the vehicle
// moves along its heading through its physics body, so that its colliders meet the trigger
// volumes on the way. Whatever the game does to the body (zeroing its velocity, damping it,
// making it kinematic) is read back as the vehicle's speed at the next frame.
class VehicleController : public Behaviour {
  public:
    // The kit's settings for this vehicle.
    bool isPlayerVehicle = true;
    float maxSpeedKmh = 140;
    float accelerationKmhPerSecond = 25;
    float brakeKmhPerSecond = 45;
    float handbrakeKmhPerSecond = 90;
    float steerDegreesPerSecond = 50;
    // Light objects switched on and off with the headlights; either may be none.
    SceneObject* lowBeamHeadlights = nullptr;
    SceneObject* highBeamHeadlights = nullptr;

    // Inputs, 0 to 1 (steer -1 left to 1 right).
    float throttleInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;
    float steerInput = 0;

    // The engine runs from the start. Stopping it ends any route drive; the vehicle then
    // rolls as its body lets it.
    void startEngine() { engineRunning_ = true; }
    void stopEngine();
    bool engineRunning() const { return engineRunning_; }

    // A switched-off controller takes no input and drives nothing.
    void setControllerEnabled(bool on);
    bool controllerEnabled() const { return controllerOn_; }

    // km/h, as the speedometer shows it.
    float currentSpeed() const { return speedKmh_; }
    // Sets the speed now, along the heading; a route drive goes on at this speed.
    void setSpeed(float kmh);

    // Follows the waypoints (world positions) in order at this speed, then stops. Ends
    // early when the engine is stopped or the controller switched off.
    void driveRoute(std::vector<Vec3> waypoints, float kmh);
    bool driving() const { return !route_.empty(); }
    void stopDriving();

    void setLowBeamHeadlights(bool on);
    void setHighBeamHeadlights(bool on);
    bool lowBeamHeadlightsOn() const { return lowBeam_; }
    bool highBeamHeadlightsOn() const { return highBeam_; }

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    void readBackSpeed(const Body* body);
    void applyInputs(float dt);
    Vec3 steerAlongRoute(float dt, float& stepSpeed);
    void move(Body* body, Vec3 velocity, float dt);

    bool engineRunning_ = true;
    bool controllerOn_ = true;
    bool lowBeam_ = false;
    bool highBeam_ = false;
    float speedKmh_ = 0;
    float cruiseKmh_ = 0;
    Vec3 lastVelocity_;  // what this controller gave the body last
    std::vector<Vec3> route_;
    std::size_t next_ = 0;
};

}  // namespace bd
