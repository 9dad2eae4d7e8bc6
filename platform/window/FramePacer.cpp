#include "platform/window/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace bd::window {

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::isfinite(framesPerSecond) && framesPerSecond > 0 ? 1.0 / framesPerSecond
                                                                    : 1.0 / 60) {}

double FramePacer::beginFrame(double now) {
    const double step = lastStart_ < 0 ? 0.0 : std::max(now - lastStart_, 0.0);
    lastStart_ = now;
    // On time, the next frame keeps the beat; more than a frame late, the beat starts
    // again from now rather than running frames back to back.
    nextStart_ = nextStart_ + period_ >= now ? nextStart_ + period_ : now + period_;
    if (nextStart_ - now > period_) nextStart_ = now + period_;
    return step;
}

double FramePacer::sleepAfter(double now) const {
    return std::max(nextStart_ - now, 0.0);
}

void FramePacer::resume(double now) {
    lastStart_ = now;
    nextStart_ = now;
}

}  // namespace bd::window
