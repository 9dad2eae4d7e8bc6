#pragma once

namespace bd {

// What a driver holds: throttle, brake and handbrake 0 to 1, steering -1 (left) to 1
// (right), the horn while held.
struct DriveControls {
    float throttle = 0;
    float brake = 0;
    float handbrake = 0;
    float steer = 0;
    bool horn = false;
    friend bool operator==(const DriveControls&, const DriveControls&) = default;
};

// One-shot driving actions, pressed once per frame at most.
enum class DriveAction { ToggleLights, ToggleView, LookLeft, LookRight, Pause, Count };

// The primary pointer, the horizontal axis and the driving controls, as the host reports
// them. Changes are latched at the start of a frame, so every behaviour sees one state per
// frame. The pointer's position is in screen pixels from the bottom left; hosts without a
// pointer position (the runner's taps by name) leave it where it was.
class Input {
  public:
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    float pointerX() const { return x_; }
    float pointerY() const { return y_; }
    float horizontalAxis() const { return axis_; }
    const DriveControls& drive() const { return drive_; }
    bool actionPressed(DriveAction a) const { return (actions_ & bit(a)) != 0; }

    // Host side.
    void setPointer(bool down) { nextHeld_ = down; }
    void setPointerPosition(float x, float y) { nextX_ = x, nextY_ = y; }
    void setHorizontalAxis(float value) { nextAxis_ = value; }
    void setDrive(const DriveControls& controls) { nextDrive_ = controls; }
    void pressAction(DriveAction a) { nextActions_ |= bit(a); }
    void latch() {
        pressed_ = nextHeld_ && !held_;
        released_ = !nextHeld_ && held_;
        held_ = nextHeld_;
        x_ = nextX_, y_ = nextY_;
        axis_ = nextAxis_;
        drive_ = nextDrive_;
        actions_ = nextActions_;
        nextActions_ = 0;
    }

  private:
    static unsigned bit(DriveAction a) { return 1u << static_cast<unsigned>(a); }

    bool held_ = false, nextHeld_ = false, pressed_ = false, released_ = false;
    float x_ = 0, y_ = 0, nextX_ = 0, nextY_ = 0;
    float axis_ = 0, nextAxis_ = 0;
    DriveControls drive_, nextDrive_;
    unsigned actions_ = 0, nextActions_ = 0;
};

}  // namespace bd
