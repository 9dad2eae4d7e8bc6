/*
 * Turns raw keyboard and gamepad state into driving controls and one-off actions. Held keys go
 * through heldKeysFrom and controlsFromKeys, a pad through controlsFromPad, and combined merges
 * two such results into one. Lights, view, look and pause travel separately, as actions found from
 * a key code or from two pad snapshots. Nothing is remembered between calls, so the caller
 * supplies hold times and the earlier pad state.
 */
#include "platform/window/KeyMap.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace bd::window {

// Key state is read only through the callback, with context passed back untouched, so this mapping
// needs no window.
HeldKeys heldKeysFrom(bool (*isDown)(int key, void* context), void* context) {
    auto any = [&](int a, int b) { return isDown(a, context) || isDown(b, context); };
    HeldKeys k;
    k.throttle = any(GLFW_KEY_UP, GLFW_KEY_W);
    k.brake = any(GLFW_KEY_DOWN, GLFW_KEY_S);
    k.left = any(GLFW_KEY_LEFT, GLFW_KEY_A);
    k.right = any(GLFW_KEY_RIGHT, GLFW_KEY_D);
    k.handbrake = isDown(GLFW_KEY_SPACE, context);
    k.horn = isDown(GLFW_KEY_H, context);
    return k;
}

DriveControls controlsFromKeys(const HeldKeys& keys) {
    DriveControls c;
    c.throttle = keys.throttle ? 1.0f : 0.0f;
    c.brake = keys.brake ? 1.0f : 0.0f;
    // Both steering keys together cancel out.
    c.steer = (keys.right ? 1.0f : 0.0f) - (keys.left ? 1.0f : 0.0f);
    c.handbrake = keys.handbrake ? 1.0f : 0.0f;
    c.horn = keys.horn;
    return c;
}

std::optional<DriveAction> actionForKey(int key) {
    switch (key) {
        case GLFW_KEY_L:
            return DriveAction::ToggleLights;
        case GLFW_KEY_C:
        case GLFW_KEY_V:
            return DriveAction::ToggleView;
        case GLFW_KEY_Q:
            return DriveAction::LookLeft;
        case GLFW_KEY_E:
            return DriveAction::LookRight;
        case GLFW_KEY_ESCAPE:
            return DriveAction::Pause;
        default:
            return std::nullopt;
    }
}

std::optional<DriveAction> actionOnRelease(int key, double heldSeconds) {
    // Written as a negated >= so that a NaN duration also yields no action; a hold of exactly
    // kGlanceSeconds counts.
    if (!(heldSeconds >= kGlanceSeconds)) return std::nullopt;
    const std::optional<DriveAction> a = actionForKey(key);
    // Only the look keys act again on release. Letting go of L or Escape gives nothing, however
    // long it was held.
    if (a == DriveAction::LookLeft || a == DriveAction::LookRight) return a;
    return std::nullopt;
}

namespace {
float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// A trigger rests at -1 and is pulled fully at 1.
float trigger(float axis) {
    return std::clamp((finite(axis) + 1) / 2, 0.0f, 1.0f);
}

// The stick's position past the dead zone, rescaled so that the edge of the zone is 0.
float stick(float axis) {
    // std::clamp would pass a NaN through, so non-finite input is zeroed first and reads as a
    // centred stick.
    const float v = std::clamp(finite(axis), -1.0f, 1.0f);
    if (std::abs(v) <= kStickDeadZone) return 0;
    // With a zone of 0.2, for example, an axis of -0.6 gives 0.4 / 0.8, and copysign restores the
    // direction: -0.5.
    return std::copysign((std::abs(v) - kStickDeadZone) / (1 - kStickDeadZone), v);
}

bool held(const PadState& pad, int button) {
    return pad.buttons[static_cast<std::size_t>(button)] == GLFW_PRESS;
}
}  // namespace

DriveControls controlsFromPad(const PadState& pad) {
    DriveControls c;
    c.steer = stick(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
    c.throttle = trigger(pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]);
    c.brake = trigger(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER]);
    c.handbrake = held(pad, GLFW_GAMEPAD_BUTTON_A) ? 1.0f : 0.0f;
    c.horn = held(pad, GLFW_GAMEPAD_BUTTON_B);
    return c;
}

std::vector<DriveAction> padActions(const PadState& before, const PadState& now) {
    static constexpr std::pair<int, DriveAction> kButtons[] = {
        {GLFW_GAMEPAD_BUTTON_X, DriveAction::ToggleLights},
        {GLFW_GAMEPAD_BUTTON_Y, DriveAction::ToggleView},
        {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, DriveAction::LookLeft},
        {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, DriveAction::LookRight},
        {GLFW_GAMEPAD_BUTTON_START, DriveAction::Pause}};
    std::vector<DriveAction> out;
    for (const auto& [button, action] : kButtons) {
        // Fires on the press edge alone: a button down in both snapshots adds nothing.
        // Simultaneous presses come out in table order.
        if (held(now, button) && !held(before, button)) out.push_back(action);
    }
    return out;
}

DriveControls combined(const DriveControls& a, const DriveControls& b) {
    DriveControls c;
    c.throttle = std::max(a.throttle, b.throttle);
    c.brake = std::max(a.brake, b.brake);
    c.handbrake = std::max(a.handbrake, b.handbrake);
    // Steering is signed, so it is summed rather than maximised: 1 and -0.25 give 0.75, while 1
    // and 0.5 are held to 1.
    c.steer = std::clamp(a.steer + b.steer, -1.0f, 1.0f);
    c.horn = a.horn || b.horn;
    return c;
}

}  // namespace bd::window
