#pragma once

#include <cmath>

#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/kits/DriveModel.h"
#include "platform/kits/VehicleKit.h"
#include "platform/physics/Collider.h"

namespace bd {

class Body;
class BoxCollider;
class SceneObject;

// The vehicle kit's controller of one drivable vehicle. Driven by its pedals and wheel it
// handles as the drive model says (a heavy vehicle: slow to pull away, top speed near
// 100 km/h, a steering lock that falls with speed, body roll), follows the ground under
// its axles, and stops against solid colliders it would drive into. A route drive instead
// moves it kinematically along waypoints at an exact speed. Either way it moves through its
// physics body, so that its colliders meet the trigger volumes on the way. Whatever the game
// does to the body (zeroing its velocity, damping it, making it kinematic) is read back as
// the vehicle's speed at the next frame. The active player vehicle also reads the player's
// driving controls (Input::drive()) and the lights key.
class VehicleController final : public Behaviour {
  public:
    // The kit's settings for this vehicle.
    bool isPlayerVehicle = true;
    // The fastest a route drive or a set speed may go; the engine's own top speed is the
    // handling's.
    float maxSpeedKmh = 140;
    DriveSpec handling;
    // Leans with the cornering when set (the bus's body over its wheels); none: nothing leans.
    SceneObject* bodyShell = nullptr;
    // The ground is looked for under each axle from this high above the vehicle's base
    // (the highest step it climbs) down to this far below it; none found: it keeps its height.
    float groundReachUp = 1.0f;
    float groundReachDown = 3.0f;
    LayerMask groundMask = kAllLayers;
    // The lowest part of the solid box that meets obstacles: below it is ground for the axles.
    float groundClearance = 0.4f;
    // Kilograms (a loaded city bus): what the loose things it knocks away weigh against.
    float mass = 12000;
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

    // km/h, as the speedometer shows it and speed cameras measure it (reversing counts too).
    float currentSpeed() const;
    // Metres per second along the heading, negative while reversing.
    float signedSpeed() const { return speed_; }
    bool inReverse() const { return reverse_; }
    // The player's steering as it has come in (-1 to 1), for the on-screen wheel.
    float playerSteering() const { return playerSteer_; }
    float wheelAngle() const { return wheelAngle_; }
    float roll() const { return roll_; }
    // Whether the last step was cut short by a solid collider in the way.
    bool blocked() const { return blocked_; }
    // Sliding along a kerb or a wall it met (within the last quarter of a second), at
    // walking pace or faster: what the scrape is heard for.
    bool scraping() const { return slidFor_ > 0 && std::fabs(speed_) >= 1; }
    // How many times it has run into something at walking pace or faster, and the speed
    // (m/s) of the last of them: what the knock is heard for.
    unsigned hits() const { return hits_; }
    float lastHitSpeed() const { return lastHitSpeed_; }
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
    struct Controls {
        DrivePedals pedals;
        float steer = 0;
    };
    void setSpeedMs(float metresPerSecond);
    void setSpeedKmh(float kmh);
    void readBackSpeed(const Body* body);
    Controls gatherControls(float dt);
    void stepRoute(float dt, Body* body);
    void driveFree(float dt, Body* body);
    void chooseGear(const Controls& controls, float dt);
    BoxCollider* solidBox();
    void gather(Body* body, Vec3 position, Quat rotation);
    bool clearAt(Body* body, Vec3 position, Quat rotation);
    void keepTouching();
    void pushLoose(Vec3& velocity);
    bool slideAlong(Body* body, Vec3& velocity, float& yaw, float pitch, Vec3& next, float dt);
    bool glancePast(Body* body, Vec3& velocity, float yaw, float pitch, Vec3& next, float dt);
    void followGround(Vec3& position, float& pitch, float dt);
    Vec3 steerAlongRoute(float dt, float& stepSpeed);
    void move(Body* body, Vec3 velocity, float dt);

    bool engineRunning_ = true;
    bool controllerOn_ = true;
    bool lowBeam_ = false;
    bool highBeam_ = false;
    float speed_ = 0;  // m/s along the heading
    float speedKmh_ = 0;
    float cruiseKmh_ = 0;
    bool reverse_ = false;
    float standingBraked_ = 0;  // seconds stood still with the brake held
    bool reverseArmed_ = false;
    float wheelAngle_ = 0;
    float playerSteer_ = 0;  // the player's steering, as followSteering brings it in
    float roll_ = 0;
    float pitch_ = 0;
    float slopeSine_ = 0;
    bool blocked_ = false;
    float slidFor_ = 0;  // a slide within this long goes on along the same contact
    unsigned hits_ = 0;
    float lastHitSpeed_ = 0;
    Handle<Body> body_;
    Handle<BoxCollider> solidBox_;  // the box that meets obstacles
    std::vector<Handle<Collider>> touching_;  // solid colliders the box overlaps now
    std::vector<Collider*> scratch_;
    std::vector<Collider*> blockers_;  // what the pose tested last would newly overlap
    bool blockedByObstacle_ = false;
    std::vector<WorldShape> blockingShapes_;  // the faces that would hold it, obstacles' too
    std::vector<std::uint64_t> touchingObstacles_;
    std::vector<VehicleObstacle> obstacleScratch_;
    Vec3 lastVelocity_;  // what this controller gave the body last
    std::vector<Vec3> route_;
    std::size_t next_ = 0;
};

}  // namespace bd
