// The keyboard and gamepad as a driver's controls, without a window.
#define GLFW_INCLUDE_NONE
#include "platform/window/KeyMap.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace bd::window {
namespace {

// Which keys are down, for heldKeysFrom.
bool downIn(int key, void* context) {
    // The context must point to a std::set<int>, since the cast back from void* checks nothing.
    // The set travels this way because a plain function has no captures.
    return static_cast<std::set<int>*>(context)->count(key) > 0;
}

TEST(KeyMap, HeldKeysGiveTheDriveControls) {
    struct Case {
        std::set<int> keys;
        DriveControls want;
    };
    // DriveControls lists throttle, brake, handbrake, steer and horn in that order, with steer
    // from -1 at the left to 1 at the right. So {0, 1, 0, -1, false} is full brake on full left
    // lock.
    const Case cases[] = {
        {{}, {}},
        {{GLFW_KEY_UP}, {1, 0, 0, 0, false}},
        {{GLFW_KEY_W}, {1, 0, 0, 0, false}},
        {{GLFW_KEY_S}, {0, 1, 0, 0, false}},
        {{GLFW_KEY_DOWN, GLFW_KEY_LEFT}, {0, 1, 0, -1, false}},
        {{GLFW_KEY_D}, {0, 0, 0, 1, false}},
        // Both ways at once steer straight.
        {{GLFW_KEY_A, GLFW_KEY_RIGHT}, {0, 0, 0, 0, false}},
        {{GLFW_KEY_SPACE, GLFW_KEY_H}, {0, 0, 1, 0, true}},
        // Keys that drive nothing.
        {{GLFW_KEY_L, GLFW_KEY_ESCAPE, GLFW_KEY_X}, {}},
    };
    for (const Case& c : cases) {
        std::set<int> keys = c.keys;
        EXPECT_EQ(controlsFromKeys(heldKeysFrom(downIn, &keys)), c.want)
            << "keys held: " << c.keys.size();
    }
}

TEST(KeyMap, KeyPressesAreOneShotActions) {
    // W and H give no action because they are held controls, read through heldKeysFrom instead.
    // GLFW_KEY_UNKNOWN is -1, so the lookup has to cope with a negative key.
    const std::pair<int, std::optional<DriveAction>> cases[] = {
        {GLFW_KEY_L, DriveAction::ToggleLights}, {GLFW_KEY_C, DriveAction::ToggleView},
        {GLFW_KEY_V, DriveAction::ToggleView},   {GLFW_KEY_Q, DriveAction::LookLeft},
        {GLFW_KEY_E, DriveAction::LookRight},    {GLFW_KEY_ESCAPE, DriveAction::Pause},
        {GLFW_KEY_W, std::nullopt},              {GLFW_KEY_H, std::nullopt},
        {GLFW_KEY_UNKNOWN, std::nullopt}};
    for (const auto& [key, want] : cases) EXPECT_EQ(actionForKey(key), want) << key;
}

// A look key held for a glance takes the look back when let go; tapped, the look stays.
// Other keys do nothing on release.
TEST(KeyMap, ALookKeyHeldTakesItsLookBackWhenReleased) {
    // The release gives the same action as the press, LookLeft for Q. A hold of exactly
    // kGlanceSeconds already counts as a glance, and a NaN time gives no action.
    const struct {
        int key;
        double held;
        std::optional<DriveAction> want;
    } cases[] = {
        {GLFW_KEY_Q, 1.0, DriveAction::LookLeft},  {GLFW_KEY_E, kGlanceSeconds, DriveAction::LookRight},
        {GLFW_KEY_Q, 0.1, std::nullopt},           {GLFW_KEY_E, 0.0, std::nullopt},
        {GLFW_KEY_C, 2.0, std::nullopt},           {GLFW_KEY_L, 2.0, std::nullopt},
        {GLFW_KEY_ESCAPE, 2.0, std::nullopt},      {GLFW_KEY_Q, NAN, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(actionOnRelease(c.key, c.held), c.want) << c.key << " " << c.held;
}

// GLFW reports a released trigger as -1 and a fully pulled one as 1, so an axis left at 0 would
// read as half pulled.
PadState restingPad() {
    PadState p;
    p.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1;
    p.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1;
    return p;
}

TEST(KeyMap, GamepadSticksAndTriggers) {
    struct Case {
        float stickX, rightTrigger, leftTrigger;
        DriveControls want;
    };
    // A trigger maps as (t + 1) / 2, so a reading of 0 gives 0.5. With a linear rescale, a stick
    // at 0.575 giving 0.5 means a dead zone of 0.15: (0.575 - 0.15) / (1 - 0.15) = 0.5.
    const Case cases[] = {
        {0, -1, -1, {}},
        // Inside the dead zone the stick is centred; past it the travel is rescaled.
        {0.1f, -1, -1, {}},
        {-0.1f, -1, -1, {}},
        {1, -1, -1, {0, 0, 0, 1, false}},
        {-1, -1, -1, {0, 0, 0, -1, false}},
        {0.575f, -1, -1, {0, 0, 0, 0.5f, false}},
        {0, 1, -1, {1, 0, 0, 0, false}},
        {0, 0, 1, {0.5f, 1, 0, 0, false}},
        // Out-of-range readings are held to the range.
        {3, 2, -5, {1, 0, 0, 1, false}},
    };
    for (const Case& c : cases) {
        PadState p = restingPad();
        p.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = c.stickX;
        p.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = c.rightTrigger;
        p.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = c.leftTrigger;
        const DriveControls got = controlsFromPad(p);
        EXPECT_NEAR(got.steer, c.want.steer, 1e-5) << c.stickX;
        EXPECT_NEAR(got.throttle, c.want.throttle, 1e-5) << c.rightTrigger;
        EXPECT_NEAR(got.brake, c.want.brake, 1e-5) << c.leftTrigger;
    }
    // A range check alone does not stop a NaN, as comparisons with it are false and std::clamp
    // hands it back. It has to come out as a centred stick.
    PadState nan = restingPad();
    nan.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = std::nanf("");
    EXPECT_EQ(controlsFromPad(nan).steer, 0);
}

TEST(KeyMap, GamepadButtonsActOnThePressOnly) {
    PadState before = restingPad(), now = restingPad();
    now.buttons[GLFW_GAMEPAD_BUTTON_X] = GLFW_PRESS;
    now.buttons[GLFW_GAMEPAD_BUTTON_START] = GLFW_PRESS;
    now.buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_PRESS;
    now.buttons[GLFW_GAMEPAD_BUTTON_B] = GLFW_PRESS;
    // The vector comparison fixes the order too, lights before pause. A and B are also newly
    // pressed but add no action.
    EXPECT_EQ(padActions(before, now),
              (std::vector<DriveAction>{DriveAction::ToggleLights, DriveAction::Pause}));
    // Still held in the next poll: no second press.
    EXPECT_TRUE(padActions(now, now).empty());
    // Held controls come from one poll with no regard to the one before, so they last as long as
    // the buttons are down.
    const DriveControls held = controlsFromPad(now);
    EXPECT_EQ(held.handbrake, 1);
    EXPECT_TRUE(held.horn);
}

TEST(KeyMap, KeysAndPadTogetherTakeTheStrongerOfEach) {
    // A plain sum of the two steers would be -1.5, past full lock.
    const DriveControls keys{1, 0, 0, -1, false};
    const DriveControls pad{0.3f, 0.6f, 1, -0.5f, true};
    const DriveControls both = combined(keys, pad);
    EXPECT_EQ(both.throttle, 1);
    EXPECT_EQ(both.brake, 0.6f);
    EXPECT_EQ(both.handbrake, 1);
    EXPECT_EQ(both.steer, -1);  // held to full lock, not beyond
    EXPECT_TRUE(both.horn);
}

}  // namespace
}  // namespace bd::window
