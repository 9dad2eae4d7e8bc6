#pragma once

#include "platform/core/Component.h"

namespace bd {

// A particle system: only whether it emits matters to the game. It is not drawn into
// screen captures.
class ParticleEffect : public Component {
  public:
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

  private:
    bool playing_ = false;
};

}  // namespace bd
