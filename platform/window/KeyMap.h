#pragma once

// The keyboard and the gamepad as a driver's controls. Pure functions of the keys and
// buttons held, so they are checked without a window:
//   arrows or W/S/A/D  throttle, brake, steer     space  handbrake     H  horn (held)
//   L lights   C or V view   Q / E look left / right   Esc pause (one press each)
// Gamepads through GLFW's standard mapping: left stick steers, right trigger throttle,
// left trigger brake, A handbrake, B horn, X lights, Y view, bumpers look, Start pause.

#include <array>
#include <optional>
#include <vector>

#include "platform/core/Input.h"

namespace bd::window {

struct HeldKeys {
    bool throttle = false;  // up or W
    bool brake = false;     // down or S
    bool left = false;      // left or A
    bool right = false;     // right or D
    bool handbrake = false;
    bool horn = false;
};

// The keys (GLFW key codes) that hold a control, in the order of HeldKeys.
HeldKeys heldKeysFrom(bool (*isDown)(int key, void* context), void* context);

DriveControls controlsFromKeys(const HeldKeys& keys);

// The one-shot action a key press (a GLFW key code) stands for.
std::optional<DriveAction> actionForKey(int key);

// A look key tapped keeps the look; held this long, its release takes the look back.
inline constexpr double kGlanceSeconds = 0.35;
// The action a key's release stands for after it was held `heldSeconds`: a look's again
// (it ends the glance), none for every other key and for a tap.
std::optional<DriveAction> actionOnRelease(int key, double heldSeconds);

// A gamepad in GLFW's standard layout: six axes, fifteen buttons.
struct PadState {
    std::array<float, 6> axes{};
    std::array<unsigned char, 15> buttons{};
};

// Stick positions within this of the centre count as the centre.
inline constexpr float kStickDeadZone = 0.15f;

DriveControls controlsFromPad(const PadState& pad);
// The actions of the buttons pressed since `before`.
std::vector<DriveAction> padActions(const PadState& before, const PadState& now);

// The stronger of each control (keys and pad together).
DriveControls combined(const DriveControls& a, const DriveControls& b);

}  // namespace bd::window
