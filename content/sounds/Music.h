#pragma once

#include <optional>
#include <string>

#include "platform/media/Pcm.h"

namespace bd {

// The game's music, composed here and rendered by the synthesiser as seamless loops: the
// menu's theme and the city and off-road drives. Nothing for a name that is no music.
std::optional<Pcm> makeMusic(const std::string& clip);
bool isMusic(const std::string& clip);

}  // namespace bd
