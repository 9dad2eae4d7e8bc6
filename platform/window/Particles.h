#pragma once

// The particles of the playing particle effects, as instances of small boxes in a frame.
// Each particle's place is a function of the game time and its number alone: it starts at
// a random point of the effect's area with a random speed, flies for its lifetime, and
// starts again elsewhere, so nothing is kept between frames and a paused game shows its
// rain standing still.

#include <vector>

#include "platform/window/RenderFrame.h"

namespace bd {
class Engine;
class ParticleEffect;
}  // namespace bd

namespace bd::gl {

// At most this many particles of one effect are drawn.
inline constexpr int kMostParticles = 4000;

// Where particle `index` of the effect is at `time` seconds, with the effect's area
// centred on `centre`.
Vec3 particlePosition(const ParticleEffect& effect, Vec3 centre, int index, double time);

// Adds the particles of every playing effect on an active object to the frame.
void addParticles(RenderFrame& frame, Engine& engine);
// Adds the particles of these effects (the playing ones) at `time` seconds.
void addParticles(RenderFrame& frame, const std::vector<ParticleEffect*>& effects, double time);

}  // namespace bd::gl
