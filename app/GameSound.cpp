#include "app/GameSound.h"

#if BUSDRIVE_HAS_WINDOW

#include "content/sounds/Effects.h"
#include "content/sounds/GameSounds.h"
#include "platform/core/Engine.h"

namespace bd {

std::unique_ptr<AudioOutput> openGameSound(Engine& engine,
                                           const std::filesystem::path& dataFolder) {
    AudioOutputDesc desc;
    auto cache = gameSoundCache(dataFolder, engine.log());
    desc.clips = [cache](const SoundClip& clip) { return cache->get(clip); };
    desc.engineClip = kEngineClip;
    auto output = std::make_unique<AudioOutput>(engine, std::move(desc));
    output->open();
    return output;
}

}  // namespace bd

#endif
