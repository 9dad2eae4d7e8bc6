#pragma once

#include "platform/core/Engine.h"

namespace bd {

// Drives an engine without a window: fixed frames per second, a frame at a time.
class HeadlessHost {
  public:
    explicit HeadlessHost(Engine& engine, int framesPerSecond = 60);

    int framesPerSecond() const { return fps_; }
    void setFramesPerSecond(int fps);
    Ticks frameStep() const { return kTicksPerSecond / fps_; }

    void runFrames(long long count);
    // Whole frames covering at least this much real time.
    void runSeconds(double seconds);
    long long framesFor(double seconds) const;

    void background() { engine_.queueAppPause(true); }
    void foreground() { engine_.queueAppPause(false); }

  private:
    Engine& engine_;
    int fps_;
};

}  // namespace bd
