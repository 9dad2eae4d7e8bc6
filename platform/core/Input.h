#pragma once

namespace bd {

// The primary pointer and the horizontal axis, as the host reports them. Changes are
// latched at the start of a frame, so every behaviour sees one state per frame.
class Input {
  public:
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    float horizontalAxis() const { return axis_; }

    // Host side.
    void setPointer(bool down) { nextHeld_ = down; }
    void setHorizontalAxis(float value) { nextAxis_ = value; }
    void latch() {
        pressed_ = nextHeld_ && !held_;
        released_ = !nextHeld_ && held_;
        held_ = nextHeld_;
        axis_ = nextAxis_;
    }

  private:
    bool held_ = false, nextHeld_ = false, pressed_ = false, released_ = false;
    float axis_ = 0, nextAxis_ = 0;
};

}  // namespace bd
