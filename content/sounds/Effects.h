#pragma once

#include <optional>
#include <string>

#include "platform/media/Pcm.h"

namespace bd {

inline constexpr int kEffectRate = 44100;

// The game's effects made in code, by clip name: the horns, the door, the stop bell, the
// coins, the camera, the victory jingle, and the loops of the rain and the bus's engine.
// Each one-shot is exactly `seconds` long; nothing for a name that is no effect.
std::optional<Pcm> makeEffect(const std::string& clip, double seconds);
bool effectLoops(const std::string& clip);

// The engine's loop at idle; an output raises its pitch with the speed and the throttle.
inline constexpr const char* kEngineClip = "EngineHum";

}  // namespace bd
