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
    // Clips are made in the background as they are first asked for (the menu music takes
    // about 0.2 s on a first start), so the frames go on meanwhile.
    desc.clips = [cache](const SoundClip& clip) { return cache->get(clip); };
    desc.ready = [cache](const SoundClip& clip) { return cache->ready(clip); };
    desc.engineClip = kEngineClip;
    desc.scrapeClip = kScrapeClip;
    desc.bumpClip = kBumpClip;
    desc.bumpSeconds = kBumpSeconds;
    auto output = std::make_unique<AudioOutput>(engine, std::move(desc));
    output->open();
    return output;
}

}  // namespace bd

#endif
