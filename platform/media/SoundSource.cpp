/*
 * Times a clip against the real-time clock. Starting records the bounds of the pass in ticks,
 * tells the AudioMixer and launches a sequence that sleeps until the pass ends, then rolls on to
 * the next pass or ends the sound. Stopping, disabling and running out all finish in end(), which
 * clears the playing flag.
 */
#include "platform/media/SoundSource.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioMixer.h"

namespace bd {

Ticks SoundSource::now() const {
    return engine().clock().realTicks();
}

// Each warning is given once per source, as its flag is not reset here.
void SoundSource::play() {
    if (!isActiveAndEnabled()) {
        if (!warnedDisabled_) {
            engine().log().warning("Cannot play disabled sound source " + object().path());
            warnedDisabled_ = true;
        }
        return;
    }
    if (clip.name.empty()) {
        if (!warnedNoClip_) {
            engine().log().warning("Sound source " + object().path() + " has no clip");
            warnedNoClip_ = true;
        }
        return;
    }
    // The old wait must go first, or it would run on beside the new one.
    runOut_.stop();
    // Read while playing_ and passEnd_ still describe the earlier start.
    restarted_ = isPlaying();
    playing_ = true;
    ++plays_;
    playingName_ = clip.name;
    lengthTicks_ = secondsToTicks(std::max(clip.length, 0.0));
    passStart_ = now();
    passEnd_ = passStart_ + lengthTicks_;
    engine().service<AudioMixer>().started(*this);
    engine().changes().emit("sound-play", object().path(), playingName_);
    // A looping clip without length never ends: nothing to wait for.
    if (!(loop && lengthTicks_ == 0)) runOut_ = startSequence(RunOut());
}

// Waits out each pass on the real-time heap, so a playing source costs nothing per frame.
Sequence SoundSource::RunOut() {
    while (true) {
        co_await WaitForSecondsRealtime{ticksToSeconds(passEnd_ - now())};
        if (!loop) break;
        if (lengthTicks_ == 0) co_return;  // made to loop while running out: plays on
        // Frames are longer than a very short clip: skip the passes that went by unheard.
        while (passEnd_ <= now()) {
            // With a 0.02 s clip whose pass ended at 1.00 and a wake at 1.05, the bounds step on
            // to 1.04 and 1.06. A zero length would never get past now(), hence the check above.
            passStart_ = passEnd_;
            passEnd_ += lengthTicks_;
        }
    }
    end(true);
}

void SoundSource::stop() {
    runOut_.stop();
    if (playing_) end(true);
}

void SoundSource::end(bool announce) {
    playing_ = false;
    if (announce) engine().changes().emit("sound-stop", object().path(), playingName_);
}

// Once its time is up, a source that does not loop reads as finished, even if RunOut has yet to
// wake and clear playing_.
bool SoundSource::isPlaying() const {
    return playing_ && (loop || now() < passEnd_);
}

double SoundSource::time() const {
    if (!isPlaying() || lengthTicks_ == 0) return 0;
    // The remainder covers a looping pass that is over before RunOut has moved the bounds: 2.5 s
    // into a 2 s clip reads 0.5.
    return ticksToSeconds((now() - passStart_) % lengthTicks_);
}

void SoundSource::setClip(SoundClip next) {
    stop();
    clip = std::move(next);
}

void SoundSource::onEnable() {
    if (playOnAwake) play();
}

void SoundSource::onDisable() {
    runOut_.stop();
    if (playing_) end(!object().destroyRequested());
}

const TypeInfo& SoundSource::typeInfo() const {
    static const TypeInfo info = TypeBuilder<SoundSource>("SoundSource")
                                     .op("Play", &SoundSource::play)
                                     .op("Stop", &SoundSource::stop)
                                     .field("loop", &SoundSource::loop)
                                     .field("volume", &SoundSource::volume)
                                     .field("playOnAwake", &SoundSource::playOnAwake)
                                     .build();
    return info;
}

}  // namespace bd
