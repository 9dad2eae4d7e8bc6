#pragma once

#if BUSDRIVE_HAS_WINDOW

#include <filesystem>
#include <memory>

#include "platform/window/audio/AudioOutput.h"

namespace bd {

class Engine;

// The game heard in a window: the engine's sources played on the sound card, with the
// game's clips made on first use into the data folder's cache and the driven bus's engine.
// Without a sound card the output stays silent after one warning and the game plays on.
// Call update() after every frame and setPaused() as the app goes to the background.
std::unique_ptr<AudioOutput> openGameSound(Engine& engine, const std::filesystem::path& dataFolder);

}  // namespace bd

#endif
