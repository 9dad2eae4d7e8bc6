#pragma once

// The real-time frame loop's clock: frames start 1/fps apart, the host sleeps what is left
// of a frame after drawing it (a frame limiter for when the swap does not wait for the
// display), and a late frame does not make the following ones rush to catch up. Times are
// seconds of a steady clock, handed in, so the logic is checked without waiting.

namespace bd::window {

class FramePacer {
  public:
    explicit FramePacer(double framesPerSecond);

    double period() const { return period_; }
    // A frame begins at `now`: the real time since the previous frame began (0 for the
    // first), which is the step the engine is given.
    double beginFrame(double now);
    // After the frame was drawn at `now`: how long to sleep before the next one begins.
    double sleepAfter(double now) const;
    // Back from the background: the time away is not a step.
    void resume(double now);

  private:
    double period_;
    double lastStart_ = -1;
    double nextStart_ = 0;
};

}  // namespace bd::window
