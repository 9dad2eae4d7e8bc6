#pragma once

namespace bd {

// How the player steers a vehicle on a phone: arrow buttons on the screen, tilting the
// device, an on-screen steering wheel or an on-screen joystick.
enum class MobileControlMode { TouchScreen, Gyro, SteeringWheel, Joystick };

const char* mobileControlName(MobileControlMode mode);

}  // namespace bd
