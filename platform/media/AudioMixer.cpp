#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace bd {

void AudioMixer::setVolume(float volume) {
    if (!std::isfinite(volume)) {
        engine_.log().warning("Global volume must be a number, kept at " + formatFloat(volume_));
        return;
    }
    const float next = std::clamp(volume, 0.0f, 1.0f);
    if (next == volume_) return;
    volume_ = next;
    engine_.changes().emit("volume", "", formatFloat(next));
}

}  // namespace bd
