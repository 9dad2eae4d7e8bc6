#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/kits/MobileControl.h"
#include "platform/physics/Shapes.h"

namespace bd {

class Engine;
class VehicleController;

// One of those things: its id (unique within its source) and its box.
struct VehicleObstacle {
    std::uint64_t id = 0;
    WorldBox box;
};

// Things a driven vehicle must not drive into that are no colliders of the physics world
// (the traffic kit's cars): asked for those whose boxes overlap a vehicle's box.
class VehicleObstacles {
  public:
    virtual ~VehicleObstacles() = default;
    // The obstacles overlapping the box, appended.
    virtual void overlapping(const WorldBox& box, std::vector<VehicleObstacle>& out) const = 0;
};

// Ground that is no collider of the physics world (a level's terrain, drawn as a height
// field): the height of its surface under a point of the ground plan, or none where it
// has no ground. The vehicles' wheels stand on the highest of it and the colliders below.
class VehicleGround {
  public:
    virtual ~VehicleGround() = default;
    virtual std::optional<float> heightAt(float x, float z) const = 0;
};

// Kit-wide state of the vehicle kit: the mobile control mode every vehicle reads its
// input from, and the player vehicle that is active now.
class VehicleKit {
  public:
    explicit VehicleKit(Engine&) {}

    MobileControlMode mobileControl() const { return mobileControl_; }
    void setMobileControl(MobileControlMode mode) { mobileControl_ = mode; }

    // How sharply the player's steering input turns the wheels, 0.1 (gentlest) to 1: lower
    // values soften the input around the centre. Gentle by default; full input is always
    // full lock.
    float steeringSensitivity() const { return steeringSensitivity_; }
    void setSteeringSensitivity(float value);

    // The player vehicle whose object was activated last and is still active, or none.
    VehicleController* activePlayerVehicle() const;

    // Called by the controllers as their objects go on and off.
    void vehicleEnabled(VehicleController& vehicle);
    void vehicleDisabled(VehicleController& vehicle);

    void addObstacles(const VehicleObstacles& source) { obstacles_.push_back(&source); }
    void removeObstacles(const VehicleObstacles& source) { std::erase(obstacles_, &source); }
    const std::vector<const VehicleObstacles*>& obstacles() const { return obstacles_; }

    void addGround(const VehicleGround& source) { grounds_.push_back(&source); }
    void removeGround(const VehicleGround& source) { std::erase(grounds_, &source); }
    const std::vector<const VehicleGround*>& grounds() const { return grounds_; }

  private:
    std::vector<const VehicleObstacles*> obstacles_;
    std::vector<const VehicleGround*> grounds_;
    MobileControlMode mobileControl_ = MobileControlMode::SteeringWheel;
    float steeringSensitivity_ = 0.35f;
    std::vector<Handle<VehicleController>> active_;  // oldest first
};

}  // namespace bd
