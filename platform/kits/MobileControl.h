#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

namespace bd {

// How the player steers a vehicle on a phone: arrow buttons on the screen, tilting the
// device, an on-screen steering wheel or an on-screen joystick.
enum class MobileControlMode { TouchScreen, Gyro, SteeringWheel, Joystick };

template <>
struct EnumNames<MobileControlMode> {
    static constexpr std::pair<MobileControlMode, std::string_view> table[] = {
        {MobileControlMode::TouchScreen, "touch screen"},
        {MobileControlMode::Gyro, "gyro"},
        {MobileControlMode::SteeringWheel, "steering wheel"},
        {MobileControlMode::Joystick, "joystick"},
    };
};
inline std::string_view mobileControlName(MobileControlMode mode) {
    return enumName(mode);
}

}  // namespace bd
