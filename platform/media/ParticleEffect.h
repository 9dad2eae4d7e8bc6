#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

// A particle system. To the game only whether it emits matters; the window's renderer
// draws its particles from the numbers below, as a function of game time (so they stand
// still while the game is paused, and nothing of them is kept from frame to frame). The
// headless capture does not draw them.
class ParticleEffect : public Component {
  public:
    // Ready-made sets of the numbers: falling rain and snow (around the camera), a burst
    // of confetti, the sparkle of a goal.
    enum class Look { Sparkle, Rain, Snow, Confetti };

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    // Sets every number below to the look's.
    void setLook(Look look);

    Look look = Look::Sparkle;
    int count = 60;          // particles alive at once (at most 4000 are drawn)
    float lifetime = 1.5f;   // seconds from a particle's start to its end
    Vec3 area{1, 0.2f, 1};   // the box particles start in, centred on the object
    Vec3 velocity{0, 2.5f, 0};
    float spread = 1.5f;     // a random speed of up to this each way is added
    float gravity = 1.5f;    // metres per second squared, downwards
    Vec3 size{0.12f, 0.12f, 0.12f};
    Color color{1, 0.85f, 0.3f, 1};
    bool glow = true;             // lit by itself (sparkles), not by the lights
    bool aroundCamera = false;    // the area follows the camera (weather)
    bool manyColours = false;     // each particle a colour of its own (confetti)

  private:
    bool playing_ = false;
};

}  // namespace bd
