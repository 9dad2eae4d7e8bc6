#pragma once

#include <optional>
#include <string>

#include "platform/media/Pcm.h"

namespace bd {

inline constexpr int kEffectRate = 44100;

// The game's effects made in code, by clip name: the horns, the door, the stop bell, the
// coins, the camera, the victory jingle, the bus's knock on a wall, and the loops of the rain,
// the bus's engine and its scrape along a kerb.
// Each one-shot is exactly `seconds` long; nothing for a name that is no effect.
std::optional<Pcm> makeEffect(const std::string& clip, double seconds);
bool isEffect(const std::string& clip);
bool effectLoops(const std::string& clip);

// The engine's loop at idle; an output raises its pitch with the speed and the throttle.
inline constexpr const char* kEngineClip = "EngineHum";
// The bus's side dragged along a kerb or a wall (a loop), and its knock on meeting one (a
// one-shot of kBumpSeconds).
inline constexpr const char* kScrapeClip = "KerbScrape";
inline constexpr const char* kBumpClip = "Bump";
inline constexpr double kBumpSeconds = 0.45;

}  // namespace bd
