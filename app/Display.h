#pragma once

namespace bd {

class Engine;

// Where a run of the app is shown besides its headless capture: a window. Each run's
// engine is attached as the run starts and detached before it goes, so one window shows
// the runs of a session one after the other.
class Display {
  public:
    virtual ~Display() = default;
    virtual void attach(Engine& engine) = 0;
    virtual void detach(Engine& engine) = 0;
    // A frame of this much real time is about to run (a recording's `frame-step`): a display
    // that shows recordings at their real speed waits until that time has passed.
    virtual void beforeRealFrame(double /*seconds*/) {}
};

}  // namespace bd
