/*
 * Advances real and game time together, one clamped real step a frame, the game step scaled from
 * it.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace bd {

void Clock::advance(Ticks realStep) {
    realStep_ = std::clamp<Ticks>(realStep, 0, kMaxRealStep);
    // At scale 0.5, 1001 ticks round to 501.
    gameStep_ = timeScale_ == 1.0f
                    ? realStep_
                    : static_cast<Ticks>(std::llround(static_cast<double>(realStep_) *
                                                      static_cast<double>(timeScale_)));
    realTime_ += realStep_;
    gameTime_ += gameStep_;
    ++frame_;
}

void Clock::setTimeScale(float scale) {
    const float next = std::isfinite(scale) ? std::clamp(scale, 0.0f, kMaxTimeScale) : 0.0f;
    const bool changed = next != timeScale_;
    timeScale_ = next;
    // The observer hears the clamped value: 250 set after 100 changes nothing.
    if (changed && onTimeScale_) onTimeScale_(next);
}

}  // namespace bd
