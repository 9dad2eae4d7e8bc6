#pragma once

#include "platform/core/Component.h"

namespace bd {

// An on-screen driving control, as a phone game draws them over the road: the host's
// pointer held on it feeds the driving controls of platform/core/Input.h, so a vehicle
// reads one input whatever its source (keys, a gamepad or a finger).
//   SteeringWheel  dragged round its centre: steering follows the wheel's turn
//   SteerLeft/Right, Throttle, Brake, Handbrake, Horn   held
//   Tilt           the device tilted: steering follows the pointer's side of the centre
class TouchControl : public Component {
  public:
    enum class Role { SteeringWheel, SteerLeft, SteerRight, Throttle, Brake, Handbrake, Horn, Tilt };

    TouchControl() = default;
    explicit TouchControl(Role r) : role(r) {}

    Role role = Role::Throttle;
};

}  // namespace bd
