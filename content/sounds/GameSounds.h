#pragma once

#include <filesystem>
#include <memory>

#include "platform/media/ClipCache.h"

namespace bd {

// Every sound of the game made in code: the voices (spoken from their texts), the music and
// the effects. Clips it does not know play as silence.
std::shared_ptr<const ClipMaker> gameSounds();

class Log;
// The game's sounds as an output plays them: made on first use and kept as WAV files in
// the data folder's cache (cache/sounds/), warnings to the log.
std::shared_ptr<ClipCache> gameSoundCache(const std::filesystem::path& dataFolder, Log& log);

}  // namespace bd
