#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/media/SoundClip.h"

namespace bd {

// Plays one clip at a time, in real time: the time scale does not slow it, so a sound
// started under a paused game still ends after its length. A source is a behaviour so
// that it hears its object go on and off: it starts by itself when enabled if
// playOnAwake is set, and falls silent when disabled.
//
// Emits "sound-play" (object path, clip name) when it starts or restarts, and
// "sound-stop" when it is stopped, when its clip runs out, and when its object is
// deactivated while it plays. A source that goes with its destroyed object ends silently.
class SoundSource final : public Behaviour {
  public:
    SoundSource() = default;
    explicit SoundSource(SoundClip clipToPlay, bool looping = false)
        : clip(std::move(clipToPlay)), loop(looping) {}

    SoundClip clip;
    bool loop = false;  // read at the end of each pass: clearing it lets the pass finish
    float volume = 1;
    bool playOnAwake = false;

    // Starts the clip from its beginning, also when it is already playing. Does nothing,
    // with a warning, on a disabled or inactive source or one without a clip.
    void play();
    void stop();
    bool isPlaying() const;
    // Playing, and the pass now playing was started over one that was still playing (a
    // horn pressed again, music started anew), not carried on from the first start.
    bool restartedWhilePlaying() const { return isPlaying() && restarted_; }
    // Changing the clip stops what is playing, as on a real mixer channel.
    void setClip(SoundClip next);
    // Seconds into the current pass; 0 when not playing.
    double time() const;
    // How many times the source has started: a restart changes it, so an output that
    // watches the source hears the clip begin again.
    unsigned long long plays() const { return plays_; }

    void onEnable() override;
    void onDisable() override;
    const TypeInfo& typeInfo() const override;

  private:
    Sequence RunOut();
    void end(bool announce);
    Ticks now() const;

    bool playing_ = false;
    bool restarted_ = false;
    unsigned long long plays_ = 0;
    std::string playingName_;  // the clip that is playing, for the stop event
    Ticks lengthTicks_ = 0;
    Ticks passStart_ = 0;
    Ticks passEnd_ = 0;
    SequenceHandle runOut_;
    bool warnedNoClip_ = false;
    bool warnedDisabled_ = false;
};

}  // namespace bd
