/*
 * Runs an engine for a number of frames or a length of time, giving each frame the step that
 * follows from the frame rate.
 */
#include "platform/core/HeadlessHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bd {

HeadlessHost::HeadlessHost(Engine& engine, int framesPerSecond) : engine_(engine), fps_(60) {
    setFramesPerSecond(framesPerSecond);
}

void HeadlessHost::setFramesPerSecond(int fps) {
    // Never below 1, since frameStep() divides by it.
    fps_ = std::clamp(fps, 1, 1000);
}

void HeadlessHost::runFrames(long long count) {
    for (long long i = 0; i < count; ++i) engine_.frame(frameStep());
}

long long HeadlessHost::framesFor(double seconds) const {
    // Written this way round so that NaN gives 0 too.
    if (!(seconds > 0)) return 0;
    // A hair of tolerance so that 8 s at 60 fps is 480 frames, not 481.
    const double frames = std::ceil(seconds * fps_ - 1e-9);
    constexpr long long most = std::numeric_limits<long long>::max();
    // As a double, most rounds up to 2^63, so every value below it can be cast; larger ones,
    // infinity included, give most.
    return frames < static_cast<double>(most) ? static_cast<long long>(frames) : most;
}

void HeadlessHost::runSeconds(double seconds) {
    runFrames(framesFor(seconds));
}

}  // namespace bd
