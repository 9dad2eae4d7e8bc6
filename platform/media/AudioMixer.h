#pragma once

namespace bd {

class Engine;

// The global audio volume every source plays under (0 silent, 1 full).
class AudioMixer {
  public:
    explicit AudioMixer(Engine& engine) : engine_(engine) {}

    float volume() const { return volume_; }
    // Clamped to 0..1; a value that is not a number is refused with a warning. Emits
    // "volume" when the volume changes.
    void setVolume(float volume);

  private:
    Engine& engine_;
    float volume_ = 1;
};

}  // namespace bd
