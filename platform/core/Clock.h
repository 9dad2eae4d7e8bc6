#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Time.h"

namespace bd {

// Game time advances by the real step times the time scale; real time by the real step.
// Both are integer ticks, so long runs do not drift.
class Clock {
  public:
    // A real step longer than this (a stall, a debugger) counts as this much.
    static constexpr Ticks kMaxRealStep = kTicksPerSecond / 3;

    void advance(Ticks realStep);

    std::int64_t frame() const { return frame_; }
    Ticks gameTicks() const { return gameTime_; }
    Ticks realTicks() const { return realTime_; }
    Ticks gameStepTicks() const { return gameStep_; }
    Ticks realStepTicks() const { return realStep_; }
    double time() const { return ticksToSeconds(gameTime_); }
    double realtime() const { return ticksToSeconds(realTime_); }
    float deltaTime() const { return static_cast<float>(ticksToSeconds(gameStep_)); }
    float unscaledDeltaTime() const { return static_cast<float>(ticksToSeconds(realStep_)); }

    // Faster than this, a frame's game step is no longer a sensible span of game time.
    static constexpr float kMaxTimeScale = 100.0f;

    float timeScale() const { return timeScale_; }
    // Negative and non-finite scales are taken as 0, those above kMaxTimeScale as that.
    void setTimeScale(float scale);
    void setTimeScaleObserver(std::function<void(float)> observer) {
        onTimeScale_ = std::move(observer);
    }

  private:
    std::int64_t frame_ = 0;
    Ticks gameTime_ = 0;
    Ticks realTime_ = 0;
    Ticks gameStep_ = 0;
    Ticks realStep_ = 0;
    float timeScale_ = 1.0f;
    std::function<void(float)> onTimeScale_;
};

}  // namespace bd
