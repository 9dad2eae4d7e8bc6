#pragma once

#include <vector>

#include "platform/core/Handle.h"

namespace bd {

class Engine;
class SoundSource;

// The global audio volume every source plays under (0 silent, 1 full), and the sources
// that play now, for an output that turns them into sound. Without an output the list is
// all there is: nothing is mixed.
class AudioMixer {
  public:
    explicit AudioMixer(Engine& engine) : engine_(engine) {}

    float volume() const { return volume_; }
    // Clamped to 0..1; a value that is not a number is refused with a warning. Emits
    // "volume" when the volume changes.
    void setVolume(float volume);

    // Every source started since the list was last read and still playing, oldest start
    // first; sources that ended or went with their objects drop out as it is read.
    const std::vector<Handle<SoundSource>>& playing();
    // Called by a source each time it starts (a restart too).
    void started(SoundSource& source);

  private:
    Engine& engine_;
    float volume_ = 1;
    std::vector<Handle<SoundSource>> playing_;
    std::size_t pruneAt_ = 64;
};

}  // namespace bd
