#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/media/SoundSource.h"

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

const std::vector<Handle<SoundSource>>& AudioMixer::playing() {
    std::erase_if(playing_, [](const Handle<SoundSource>& h) { return !h || !h->isPlaying(); });
    return playing_;
}

void AudioMixer::started(SoundSource& source) {
    // A restart keeps the source's place; the output tells restarts by the play count.
    for (const Handle<SoundSource>& h : playing_) {
        if (h.get() == &source) return;
    }
    // Without an output nobody reads the list: keep it to what still plays.
    if (playing_.size() >= pruneAt_) {
        playing();
        pruneAt_ = std::max<std::size_t>(64, playing_.size() * 2);
    }
    playing_.push_back(source.handleAs<SoundSource>());
}

}  // namespace bd
